// The code table, the lookup with each kind of code, the new-game set-up and the password file.
#include "screens/passwords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/cheats.h"
#include "gameplay/contacts.h"
#include "gameplay/player.h"
#include "scratch_folder.h"
#include "screens/game_flow.h"

namespace {

// A relative name, so the file is read and written in the current directory, the one the
// failed-write test lists with "." to count regular files.
const char* const FILE_NAME = "passwd.dat";

// Returns the text's bytes without its terminating zero, the form in which the password file is
// written and compared; an empty text gives an empty vector.
std::vector<uint8_t> bytes_of(const char* text) {
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

// Zeroing the whole buffer first erases every byte of an earlier, longer entry and leaves a
// terminator after the new text. The short-file test depends on this. The text must be shorter
// than password_entry, or no zero byte remains after it.
void type_code(const char* text) {
    std::memset(password_entry, 0, sizeof password_entry);
    std::memcpy(password_entry, text, std::strlen(text));
}

// Game state that a stage password resets; set to leftovers of an earlier game.
void dirty_game_state() {
    // Each value is nonzero and differs from what a stage password sets, so each expectation can
    // tell a reset from a leftover; for example, lives 7 against the expected 3.
    level_position = 50;
    lives = 7;
    rubies = 42;
    powerup_flash = 9;
    power_level = 3;
    bonus_entries_before = 4;
    player_shield = 1;
    player_powered = 1;
    player_weapon = 3;
    next_powerup_kind = 5;
}

// Inserting into a set drops duplicates. The final count therefore fails if two entries of `codes`
// match or if the table does not hold exactly CODE_COUNT distinct codes. Every symbol must be an
// upper-case letter or a digit.
TEST(Codes, SeventyThreeDistinctSixSymbolCodes) {
    std::set<std::string> seen;
    for (const char* code : codes) {
        ASSERT_EQ(std::strlen(code), size_t(CODE_LENGTH)) << code;
        for (int i = 0; i < CODE_LENGTH; i++) {
            const char c = code[i];
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << code;
        }
        seen.insert(code);
    }
    EXPECT_EQ(seen.size(), size_t(CODE_COUNT));
}

// Stage 40's code returns 1, moves the position to 40, gives 3 lives and zeroes every other
// dirtied value. It leaves the typed code in the entry.
TEST(Codes, AStagePasswordStartsAGameAtItsStage) {
    dirty_game_state();
    type_code(codes[40]);
    EXPECT_EQ(apply_code(), 1);
    EXPECT_EQ(level_position, 40);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(rubies, 0);
    EXPECT_EQ(powerup_flash, 0);
    EXPECT_EQ(power_level, 0);
    EXPECT_EQ(bonus_entries_before, 0);
    EXPECT_EQ(player_shield, 0);
    EXPECT_EQ(player_powered, 0);
    EXPECT_EQ(player_weapon, 0);
    EXPECT_EQ(next_powerup_kind, 0);
    EXPECT_STREQ(password_entry, codes[40]);
}

// Unlike a stage code, the ending code keeps the earlier game's rubies and weapon; only the
// position (63) and the lives (3) change.
TEST(Codes, TheEndingCodeSetsOnlyThePositionAndLives) {
    dirty_game_state();
    type_code(codes[CODE_ENDING]);
    EXPECT_EQ(apply_code(), 1);
    EXPECT_EQ(level_position, 63);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(rubies, 42);
    EXPECT_EQ(player_weapon, 3);
}

// Six ints have no padding between them, so the memcmp in the cheat test compares exactly these
// values, in the order cheat_words fills them.
struct CheatWords {
    int extra_lives, extra_time, powered, weapon, shield, mirror;
};

CheatWords cheat_words() {
    return {extra_lives_cheat, extra_time_cheat, trainer_powered,
            trainer_weapon,    trainer_shield,   mirror_controls};
}

// The trainer words start at -1. The first case of the new-game test shows that -1 gives the
// heroine no power, no weapon and no shield.
void clear_cheat_words() {
    extra_lives_cheat = extra_time_cheat = mirror_controls = 0;
    trainer_powered = trainer_weapon = trainer_shield = -1;
}

// Each case starts from cleared words with position 11 and 2 lives, so a code that started a game
// would show as a changed position or life count. Every cheat or unknown code returns 0 and stays
// in the entry.
TEST(Codes, CheatAndUnknownCodesSetTheirOptionAndStartNothing) {
    struct Case {
        const char* code;
        CheatWords want;
    };
    // Expected words follow CheatWords' field order. For example, CODE_ARMED sets both powered and
    // weapon to 1, and CODE_LESS_TIME sets the extra time to -60.
    const Case cases[] = {
        {codes[CODE_EXTRA_LIVES], {5, 0, -1, -1, -1, 0}},
        {codes[CODE_EXTRA_TIME], {0, 20, -1, -1, -1, 0}},
        {codes[CODE_POWERED], {0, 0, 1, -1, -1, 0}},
        {codes[CODE_ARMED], {0, 0, 1, 1, -1, 0}},
        {codes[CODE_SHIELD], {0, 0, -1, -1, 1, 0}},
        {codes[69], {0, 0, -1, -1, -1, 0}},
        {codes[70], {0, 0, -1, -1, -1, 0}},
        {codes[CODE_MIRROR], {0, 0, -1, -1, -1, 1}},
        {codes[CODE_LESS_TIME], {0, -60, -1, -1, -1, 0}},
        {"ZZZZZZ", {0, 0, -1, -1, -1, 0}},
    };
    // Guards the last case: if "ZZZZZZ" were in the table, the case would no longer test unknown
    // text.
    ASSERT_EQ(find_code("ZZZZZZ"), -1);
    for (const Case& c : cases) {
        clear_cheat_words();
        level_position = 11;
        lives = 2;
        type_code(c.code);
        EXPECT_EQ(apply_code(), 0) << c.code;
        const CheatWords got = cheat_words();
        EXPECT_EQ(std::memcmp(&got, &c.want, sizeof got), 0) << c.code;
        EXPECT_EQ(level_position, 11) << c.code;
        EXPECT_EQ(lives, 2) << c.code;
        EXPECT_STREQ(password_entry, c.code);
    }
}

// A second apply of the same entry flips the option back. The first expectation assumes
// mirror_controls is 0 when the test starts.
TEST(Codes, TheMirrorCodeToggles) {
    type_code(codes[CODE_MIRROR]);
    apply_code();
    EXPECT_EQ(mirror_controls, 1);
    apply_code();
    EXPECT_EQ(mirror_controls, 0);
}

// Neither the lower-cased copy nor the five-symbol copy of codes[3] may match. An unchanged
// position of 30 shows that no stage was started.
TEST(Codes, TheComparisonIsExactAndCaseSensitive) {
    std::string lower = codes[3];
    for (char& c : lower) c = char(std::tolower(c));
    const std::string shorter = std::string(codes[3]).substr(0, 5);
    for (const std::string& text : {lower, shorter}) {
        if (text == codes[3]) continue;  // a code of digits only has no lower case
        level_position = 30;
        type_code(text.c_str());
        EXPECT_EQ(apply_code(), 0) << text;
        EXPECT_EQ(level_position, 30) << text;
    }
}

// prepare_new_game takes the position and the lives from its arguments (27, 8). The cases trace
// the trainer words: all -1 give zeros; powered 1, weapon 2, shield 0 are copied, with next kind
// 3; all three at 1 give next kind -1.
TEST(NewGame, ThePowersComeFromTheTrainerWords) {
    struct Case {
        int powered, weapon, shield;
        int want_powered, want_weapon, want_shield, want_next_kind;
    };
    const Case cases[] = {
        {-1, -1, -1, 0, 0, 0, 0},
        {1, 2, 0, 1, 2, 0, 3},
        {1, 1, 1, 1, 1, 1, -1},
    };
    for (const Case& c : cases) {
        trainer_powered = c.powered;
        trainer_weapon = c.weapon;
        trainer_shield = c.shield;
        prepare_new_game(27, 8);
        EXPECT_EQ(level_position, 27);
        EXPECT_EQ(lives, 8);
        EXPECT_EQ(player_powered, c.want_powered);
        EXPECT_EQ(player_weapon, c.want_weapon);
        EXPECT_EQ(player_shield, c.want_shield);
        EXPECT_EQ(next_powerup_kind, c.want_next_kind);
    }
}

// Each test constructs its own ScratchFolder. The no-file test expects FILE_NAME to be absent when
// it starts.
class PasswordFile : public ::testing::Test {
   protected:
    ScratchFolder folder;
};

// The file holds exactly the six bytes of codes[14], with no terminator or newline. Saving at
// position 63 leaves that file unchanged.
TEST_F(PasswordFile, HoldsTheSixSymbolsOfTheStageReached) {
    level_position = 14;
    save_level_password();
    EXPECT_STREQ(password_entry, codes[14]);
    EXPECT_EQ(read_bytes(FILE_NAME), bytes_of(codes[14]));
    // Beyond the last boss there is nothing to save.
    level_position = 63;
    save_level_password();
    EXPECT_EQ(read_bytes(FILE_NAME), bytes_of(codes[14]));
}

// Cases: a stage code and the ending code are restored with 3 lives. A cheat code (CODE_POWERED),
// a non-code, and an empty file each leave the entry empty and the position at 5. A longer file is
// read by its first six bytes only.
TEST_F(PasswordFile, LoadingRestoresStagePasswordsAndTheEndingAndDropsTheRest) {
    struct Case {
        std::vector<uint8_t> file;
        const char* want_entry;
        int want_position;  // -1: unchanged
    };
    // Ten bytes: codes[12] followed by "XYZ" and a newline, which must be ignored.
    std::vector<uint8_t> long_file = bytes_of(codes[12]);
    long_file.insert(long_file.end(), {'X', 'Y', 'Z', '\n'});
    const Case cases[] = {
        {bytes_of(codes[22]), codes[22], 22},
        {bytes_of(codes[CODE_ENDING]), codes[CODE_ENDING], 63},
        {bytes_of(codes[CODE_POWERED]), "", -1},
        {bytes_of("HELLO!"), "", -1},
        {long_file, codes[12], 12},
        {{}, "", -1},
    };
    for (const Case& c : cases) {
        write_bytes(FILE_NAME, c.file);
        level_position = 5;
        load_saved_password();
        EXPECT_STREQ(password_entry, c.want_entry);
        EXPECT_EQ(level_position, c.want_position < 0 ? 5 : c.want_position);
        if (c.want_position >= 0) {
            EXPECT_EQ(lives, 3);
        }
    }
}

// A cheat read from the file is applied on each load but not kept in the entry, so two loads turn
// the mirror on and then off again.
TEST_F(PasswordFile, ACheatInTheFileIsAppliedAtEachLoad) {
    clear_cheat_words();
    write_bytes(FILE_NAME, bytes_of(codes[CODE_MIRROR]));
    load_saved_password();
    EXPECT_EQ(mirror_controls, 1);
    EXPECT_STREQ(password_entry, "");
    load_saved_password();
    EXPECT_EQ(mirror_controls, 0);
}

// Loading must clear the entry rather than write the file's five bytes over it; overlaying them
// would leave codes[30] whole in the entry.
TEST_F(PasswordFile, AShortFileNeverCompletesWhatTheEntryHeldBefore) {
    // The entry holds a code whose first five symbols are all the file has.
    type_code(codes[30]);
    write_bytes(FILE_NAME, std::vector<uint8_t>(codes[30], codes[30] + 5));
    level_position = 0;
    load_saved_password();
    EXPECT_STREQ(password_entry, "");
    EXPECT_EQ(level_position, 0);
}

// With no file, the entry that held codes[7] is cleared.
TEST_F(PasswordFile, NoFileMeansNoSavedCode) {
    type_code(codes[7]);
    load_saved_password();
    EXPECT_STREQ(password_entry, "");
}

// A directory named FILE_NAME makes the write fail. The save still sets the entry to codes[3],
// raises nothing the test sees, leaves the directory in place, and leaves no regular file in the
// working directory.
TEST_F(PasswordFile, AFailedWriteIsSilentAndLeavesNoTemporaryFile) {
    std::filesystem::create_directory(FILE_NAME);
    level_position = 3;
    save_level_password();
    EXPECT_STREQ(password_entry, codes[3]);
    EXPECT_TRUE(std::filesystem::is_directory(FILE_NAME));
    int files = 0;
    for (const auto& item : std::filesystem::directory_iterator("."))
        files += item.is_regular_file();
    EXPECT_EQ(files, 0);
}

}  // namespace
