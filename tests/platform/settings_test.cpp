// The settings file: the tolerant reader on hand-made files and the writer's exact bytes.
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/input.h"
#include "platform/sound.h"
#include "scratch_folder.h"

namespace {

// Each test works in a scratch folder of its own, where the game keeps "vessa.cfg".
class SettingsTest : public ::testing::Test {
   protected:
    // Declared as a member, so it exists for every test; the helpers below use the relative name
    // "vessa.cfg" and so act on the file in the current folder.
    ScratchFolder folder;
    // Binary mode writes the text byte for byte, so the case with embedded NUL and 0xFF bytes
    // reaches the reader unchanged; each call truncates the previous case's file.
    static void write_file(const std::string& text) {
        std::ofstream out("vessa.cfg", std::ios::binary);
        out << text;
    }
    // Returns the whole file so the writer's output can be compared exactly, trailing newline
    // included.
    static std::string read_back() {
        std::ifstream in("vessa.cfg", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Defaults the reader is expected to leave alone when a key is absent or rejected; the designated
// initialisers in the cases must name fields in this declaration order, and current_settings fills
// them positionally in the same order.
struct Settings {
    int music_pct = 100, music = 128, sound_pct = 15, sound = 21, fast = 0, vscroll = 1;
    int jump = PAD_JUMP, fire = PAD_FIRE, start = PAD_START, up = 0, down = 4, left = 2, right = 6;
};

// Positional aggregate initialisation: a field added to Settings must be added here at the same
// position, or values shift into the wrong fields.
Settings current_settings() {
    return {music_volume_pct, music_volume, sound_volume_pct, sound_volume, fast_start,
            vscroll,          joy_jump,     joy_fire,         joy_start,    joy_up,
            joy_down,         joy_left,     joy_right};
}

// Compares field by field so a failure names the field as well as the case.
void expect_settings(const Settings& want, const char* name) {
    const Settings got = current_settings();
    EXPECT_EQ(got.music_pct, want.music_pct) << name;
    EXPECT_EQ(got.music, want.music) << name;
    EXPECT_EQ(got.sound_pct, want.sound_pct) << name;
    EXPECT_EQ(got.sound, want.sound) << name;
    EXPECT_EQ(got.fast, want.fast) << name;
    EXPECT_EQ(got.vscroll, want.vscroll) << name;
    EXPECT_EQ(got.jump, want.jump) << name;
    EXPECT_EQ(got.fire, want.fire) << name;
    EXPECT_EQ(got.start, want.start) << name;
    EXPECT_EQ(got.up, want.up) << name;
    EXPECT_EQ(got.down, want.down) << name;
    EXPECT_EQ(got.left, want.left) << name;
    EXPECT_EQ(got.right, want.right) << name;
}

// The reader only overwrites values it accepts, so the globals are reset before each case;
// otherwise a value from one case would leak into the next case's expectations.
void restore_defaults() {
    const Settings d;
    music_volume_pct = d.music_pct;
    music_volume = d.music;
    sound_volume_pct = d.sound_pct;
    sound_volume = d.sound;
    fast_start = d.fast;
    vscroll = d.vscroll;
    joy_jump = d.jump;
    joy_fire = d.fire;
    joy_start = d.start;
    joy_up = d.up;
    joy_down = d.down;
    joy_left = d.left;
    joy_right = d.right;
}

// Volumes are stored as percentages and scaled to 0..128 with truncation, e.g. 50 gives 50 * 128 /
// 100 = 64 and 42 gives 5376 / 100 = 53.
TEST_F(SettingsTest, ReaderFindsKeysAnywhereAndKeepsDefaultsForBadValues) {
    const struct {
        const char* name;
        std::string text;
        Settings want;
    } cases[] = {
        {"own file",
         "vol_music=50\nvol_sound=40\nfast=2\nj_jump=1\nj_fire=3\nj_start=5\nj_up=7\n"
         "j_down=13\nj_left=10\nj_right=11\n",
         {.music_pct = 50,
          .music = 64,
          .sound_pct = 40,
          .sound = 51,
          .fast = 2,
          .jump = 1,
          .fire = 3,
          .start = 5,
          .up = 7,
          .down = 13,
          .left = 10,
          .right = 11}},
        {"music above 100", "vol_music=40\nvol_music=150\n", {}},
        {"music negative", "vol_music=40\nvol_music=-3\n", {}},
        {"sound 50", "vol_sound=50\n", {.sound_pct = 50, .sound = 64}},
        {"sound without digits", "vol_sound=abc\n", {.sound_pct = 0, .sound = 0}},
        {"sign and white space", "vol_music= +25\n", {.music_pct = 25, .music = 32}},
        {"fast out of range", "fast=3\nfast=7\n", {}},
        {"fast as the last bytes",
         "vol_music=20\nfast=3\n",
         {.music_pct = 20, .music = 25, .fast = 3}},
        {"one digit after the last key, no newline", "fast=3", {.fast = 3}},
        {"last binding with one digit", "j_jump=5\nj_up=7", {.jump = 5, .up = 7}},
        {"vscroll as the last byte", "vscroll=0", {.vscroll = 0}},
        {"nothing after the last key", "fast=2\nfast=", {.fast = 2}},
        {"last number without newline",
         "vol_sound=50\nvol_music=42",
         {.music_pct = 42, .music = 53, .sound_pct = 50, .sound = 64}},
        {"binding at the very end", "j_up=77", {.up = 77}},
        {"later pad key wins", "j_jump=5\nj_jump=21\n", {.jump = 21}},
        {"keyboard key ends the scan", "j_jump=5\nk_jump=a\nj_jump=9\n", {.jump = 5}},
        {"keyboard number ends the scan too", "k_start=5\nj_start=23\nj_start=3\n", {.start = 23}},
        {"negative binding keeps the default", "j_fire=-1\n", {}},
        // The keyboard's START, SELECT, jump and fire had other numbers before the game pad's
        // buttons came; a file of that time keeps its meaning.
        {"file from before the game pad, as written",
         "j_jump=12\nj_fire=14\nj_start=8\nj_up=0\nj_down=4\nj_left=2\nj_right=6\n",
         {}},
        {"file from before the game pad, rebound",
         "j_jump=14\nj_fire=9\nj_start=12\nj_up=8\nj_down=15\n",
         {.jump = PAD_FIRE, .fire = PAD_SELECT, .start = PAD_JUMP, .up = PAD_START, .down = 15}},
        {"binding without digits is button 0", "j_down=x\n", {.down = 0}},
        {"vscroll off", "vscroll=0\n", {.vscroll = 0}},
        {"vscroll 2 is off", "vscroll=2\n", {.vscroll = 0}},
        {"vscroll on", "vscroll=1\n", {.vscroll = 1}},
        {"key inside other text",
         "xxvol_music=30 yyj_right=13\n",
         {.music_pct = 30, .music = 38, .right = 13}},
        {"volume beyond int", "vol_music=20\nvol_music=4294967346\n", {}},
        {"binding beyond int", "j_left=4294967299\n", {}},
        {"binding beyond int overwrites", "j_left=5\nj_left=4294967299\n", {}},
        {"fast beyond int", "fast=4294967298\n", {}},
        {"too short for any key", "fast", {}},
        {"not a settings file at all", std::string("\0\xff=\0vol", 7), {}},
    };
    // Each case starts from the defaults, replaces the file and reads it once.
    for (const auto& c : cases) {
        restore_defaults();
        write_file(c.text);
        read_settings_file();
        expect_settings(c.want, c.name);
    }
}

// Covers both a missing file (the first read, before anything is written in the fresh folder) and
// an empty one; neither may touch the globals.
TEST_F(SettingsTest, MissingOrEmptyFileKeepsEveryValue) {
    music_volume_pct = 7;
    joy_jump = 3;
    vscroll = 0;
    // No vessa.cfg exists yet at this point.
    read_settings_file();
    write_file("");
    read_settings_file();
    EXPECT_EQ(music_volume_pct, 7);
    EXPECT_EQ(joy_jump, 3);
    EXPECT_EQ(vscroll, 0);
}

TEST_F(SettingsTest, WriterStoresTheTenLinesAndReadsBackTheSame) {
    music_volume_pct = 100;
    sound_volume = 21;
    sound_volume_pct = 15;
    fast_start = 4;
    joy_jump = 22;
    joy_fire = 24;
    joy_start = 26;
    joy_up = 1;
    joy_right = 40;
    // The writer stores the percentages, not the 0..128 volumes, so sound_volume = 21 never
    // appears in the file.
    write_settings_file();
    EXPECT_EQ(read_back(),
              "vol_music=100\nvol_sound=15\nfast=4\nj_jump=22\nj_fire=24\nj_start=26\nj_up=1\n"
              "j_down=4\nj_left=2\nj_right=40\n");

    // Reset first so the round-trip values can only come from the file just written.
    restore_defaults();
    // vol_sound=15 scales to 15 * 128 / 100 = 19.2, truncated to 19, not the 21 held before the
    // write.
    read_settings_file();
    // 21 was stored as 15 %, which reads back as 19.
    expect_settings({.music_pct = 100,
                     .music = 128,
                     .sound_pct = 15,
                     .sound = 19,
                     .fast = 4,
                     .jump = 22,
                     .fire = 24,
                     .start = 26,
                     .up = 1,
                     .right = 40},
                    "round trip");
}

// The old file is longer than anything the writer produces, so any bytes left past the new text
// would show in read_back; its vol_music=3 must not affect what is written.
TEST_F(SettingsTest, WriterReplacesALongerOldFileWhole) {
    write_file(std::string(4000, '#') + "\nvol_music=3\n");
    write_settings_file();
    EXPECT_EQ(read_back(),
              "vol_music=100\nvol_sound=15\nfast=0\nj_jump=20\nj_fire=22\nj_start=27\nj_up=0\n"
              "j_down=4\nj_left=2\nj_right=6\n");
}

// The writer may not end the program or crash when it cannot open the file for writing.
TEST_F(SettingsTest, WriteFailureIsSilent) {
    // A directory where the file should be: nothing can be written over it.
    ASSERT_EQ(mkdir("vessa.cfg", 0755), 0);
    write_settings_file();
    // The directory standing in the file's place is still there after the failed write.
    EXPECT_TRUE(std::filesystem::is_directory("vessa.cfg"));
}

}  // namespace
