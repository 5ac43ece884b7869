// Damaged files for every reader of the game's own small files and of the pictures: random,
// truncated and bit-flipped variants of a good file, from a fixed-seed generator, must give the
// reader's documented outcome and nothing else (the sanitizer build catches the rest).
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/archive.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/picture_fixture.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "scratch_folder.h"
#include "screens/hiscores.h"
#include "screens/passwords.h"
#include "support/sdl_start.h"
#include "zda_writer.h"

namespace {

// The number of damaged variants each test tries; the sound-effect test uses half.
constexpr int VARIANTS = 300;

// Variant i of good: random bytes, a cut, or a few flipped bits (now and then also cut).
// Flips land in the first header_bytes half of the time, where the reader decides most.
std::vector<uint8_t> damaged(const std::vector<uint8_t>& good, int i, std::mt19937& rng,
                             size_t header_bytes = 0) {
    // A value below n, or 0 when n is 0, so an empty file never causes a modulo by zero. Every
    // call advances the fixed-seed generator, so changing the order of calls changes every later
    // variant.
    auto below = [&rng](size_t n) { return n == 0 ? 0 : size_t(rng() % n); };
    std::vector<uint8_t> bytes;
    // i modulo 3 cycles the variants through random bytes, a cut, and flipped bits, in that order.
    switch (i % 3) {
        case 0:
            // Random bytes of any length from 0 up to twice the good file's size.
            bytes.resize(below(good.size() * 2 + 1));
            for (uint8_t& b : bytes) b = uint8_t(rng());
            break;
        case 1:
            // A prefix that is always shorter than the good file, from 0 bytes up to size - 1.
            bytes.assign(good.begin(), good.begin() + long(below(good.size())));
            break;
        default: {
            bytes = good;
            const int flips = 1 + int(below(8));
            for (int f = 0; f < flips && !bytes.empty(); f++) {
                const size_t span = header_bytes && rng() % 2 ? header_bytes : bytes.size();
                const size_t at = below(std::min(span, bytes.size()));
                // Toggles one bit of the chosen byte.
                bytes[at] ^= uint8_t(1u << below(8));
            }
            // One flipped variant in four is also cut, to any length from 0 up to its full size.
            if (rng() % 4 == 0) bytes.resize(below(bytes.size() + 1));
        }
    }
    return bytes;
}

// ---- the hiscore file ----

class FuzzHiscores : public ::testing::Test {
   protected:
    ScratchFolder folder;
};

// True only when every entry holds the name "CHEATER" with CHEATER_SCORE, which is the table the
// loader leaves when it refuses a file.
bool all_cheaters() {
    for (const HiscoreEntry& e : hiscore_table) {
        if (std::strcmp(e.name, "CHEATER") != 0 || e.score != CHEATER_SCORE) return false;
    }
    return true;
}

TEST_F(FuzzHiscores, DamagedFilesGiveTheReadTableOrTheCheaterTable) {
    // One typed name per entry, so HISCORE_COUNT must not exceed these 10.
    const char* typed[] = {"ALPHA", "BRAVO", "CHARLIE8", "D", "ECHO", "F", "GOLF", "H", "I", "J"};
    for (int i = 0; i < HISCORE_COUNT; i++) {
        // Zeroing the whole buffer fixes the bytes past each name's terminator, so the saved file
        // is the same on every run.
        std::memset(hiscore_table[i].name, 0, HISCORE_NAME_SIZE);
        std::strcpy(hiscore_table[i].name, typed[i]);
        hiscore_table[i].generated = 0;
        // Scores fall from 9,000,000 for entry 0 down to 900,000 for entry 9.
        hiscore_table[i].score = 9000000 - 900000 * i;
    }
    ASSERT_EQ(save_hiscores(), 0);
    const std::vector<uint8_t> good = read_bytes("hiscores.dat");
    ASSERT_EQ(good.size(), size_t(HISCORE_FILE_SIZE));

    std::mt19937 rng(1234);
    int cheater_tables = 0, read_tables = 0;
    for (int i = 0; i < VARIANTS; i++) {
        SCOPED_TRACE(i);
        const std::vector<uint8_t> bytes = damaged(good, i, rng);
        write_bytes("hiscores.dat", bytes);
        load_hiscores();
        for (const HiscoreEntry& e : hiscore_table) {
            // Whatever the file held, every name must end inside its buffer, and every score must
            // lie between 0 and HISCORE_MAX_SCORE.
            ASSERT_NE(std::memchr(e.name, 0, HISCORE_NAME_SIZE), nullptr);
            ASSERT_GE(e.score, 0);
            ASSERT_LE(e.score, HISCORE_MAX_SCORE);
        }
        if (all_cheaters()) {
            cheater_tables++;
            continue;
        }
        read_tables++;
        // Otherwise every score is the file's and every typed name too; past a short file's
        // end the built-in table's plain bytes stand in (and are unscrambled with the rest).
        uint8_t image[HISCORE_FILE_SIZE];
        // The expected table is rebuilt in three steps. The built-in table is packed, the file's
        // bytes overwrite its start, and the whole image is unscrambled and unpacked. A file
        // longer than HISCORE_FILE_SIZE counts only for its first HISCORE_FILE_SIZE bytes.
        reset_hiscore_table();
        std::array<HiscoreEntry, HISCORE_COUNT> built_in = hiscore_table;
        pack_hiscores(built_in, image);
        std::memcpy(image, bytes.data(), std::min(bytes.size(), size_t(HISCORE_FILE_SIZE)));
        unscramble_bytes(image, HISCORE_FILE_SIZE, SCRAMBLE_SEED);
        std::array<HiscoreEntry, HISCORE_COUNT> file_table;
        unpack_hiscores(image, file_table);
        // The table is loaded again because reset_hiscore_table overwrote the one under test.
        load_hiscores();
        for (int k = 0; k < HISCORE_COUNT; k++) {
            EXPECT_EQ(hiscore_table[k].score, file_table[k].score) << k;
            // Scores are compared for every entry. Names are compared only for entries the file
            // does not mark as generated and whose name is not empty.
            if (file_table[k].generated != 1 && file_table[k].name[0] != 0) {
                EXPECT_STREQ(hiscore_table[k].name, file_table[k].name) << k;
            }
        }
    }
    // The variants reach both outcomes.
    EXPECT_GT(cheater_tables, 0);
    EXPECT_GT(read_tables, 0);
}

// ---- the password file ----

class FuzzPasswords : public ::testing::Test {
   protected:
    ScratchFolder folder;
};

TEST_F(FuzzPasswords, DamagedFilesLeaveAStageCodeOrNothing) {
    std::mt19937 rng(99);
    for (int i = 0; i < VARIANTS; i++) {
        SCOPED_TRACE(i);
        // Good files: the stage passwords and the ending code as the game saves them.
        std::memcpy(password_entry, codes[i % (CODE_ENDING + 1)], CODE_LENGTH + 1);
        save_password();
        const std::vector<uint8_t> good = read_bytes("passwd.dat");
        // The saved file holds exactly CODE_LENGTH bytes, with no terminator.
        ASSERT_EQ(good.size(), size_t(CODE_LENGTH));
        write_bytes("passwd.dat", damaged(good, i, rng));
        std::memset(password_entry, 'X', sizeof password_entry);  // leftovers of a typed code
        load_saved_password();
        // strnlen stops at the buffer's end, so an entry left without a terminator reads as too
        // long and fails the next check.
        const size_t length = strnlen(password_entry, sizeof password_entry);
        ASSERT_LE(length, size_t(CODE_LENGTH));
        // An empty entry means nothing was loaded. Anything else must be a known code, from 0 to
        // CODE_ENDING.
        if (length > 0) {
            const int index = find_code(password_entry);
            EXPECT_GE(index, 0) << password_entry;
            EXPECT_LE(index, int(CODE_ENDING)) << password_entry;
        }
    }
}

// ---- the settings file ----

class FuzzSettings : public ::testing::Test {
   protected:
    ScratchFolder folder;
};

TEST_F(FuzzSettings, DamagedFilesKeepEveryValueInItsRange) {
    // Values differ from the ones set before each read below, so a key the loader actually read
    // can be told apart from one it skipped.
    music_volume_pct = 40;
    sound_volume_pct = 70;
    fast_start = 3;
    joy_jump = 5;
    joy_right = 11;
    write_settings_file();
    std::vector<uint8_t> good = read_bytes("vessa.cfg");
    ASSERT_FALSE(good.empty());
    const char extra[] = "vscroll=0\nk_jump=z\n";
    // Adds the vscroll and k_jump keys to the good file. The "- 1" leaves out the array's
    // terminating NUL.
    good.insert(good.end(), extra, extra + sizeof extra - 1);

    std::mt19937 rng(7);
    for (int i = 0; i < VARIANTS; i++) {
        SCOPED_TRACE(i);
        write_bytes("vessa.cfg", damaged(good, i, rng));
        // Every value gets a known starting point before each read, so a key missing from the file
        // leaves that value as set here.
        music_volume_pct = 50, music_volume = 64, sound_volume_pct = 50, sound_volume = 64;
        fast_start = 0, vscroll = 1;
        int* const bindings[] = {&joy_jump, &joy_fire, &joy_start, &joy_up,
                                 &joy_down, &joy_left, &joy_right};
        // Every binding starts at 1, so a value below 0 can only come from the file.
        for (int* b : bindings) *b = 1;
        read_settings_file();
        EXPECT_GE(music_volume_pct, 0);
        EXPECT_LE(music_volume_pct, 100);
        // The volume must follow its percentage exactly. For example, 40% gives 40 * 128 / 100 =
        // 51.
        EXPECT_EQ(music_volume, music_volume_pct * 128 / 100);
        EXPECT_GE(sound_volume_pct, 0);
        EXPECT_LE(sound_volume_pct, 100);
        EXPECT_EQ(sound_volume, sound_volume_pct * 128 / 100);
        EXPECT_GE(fast_start, 0);
        EXPECT_LE(fast_start, 4);
        EXPECT_TRUE(vscroll == 0 || vscroll == 1);
        // A binding is a button number; a missing or unreadable one keeps what it was.
        for (int* b : bindings) EXPECT_GE(*b, 0);
    }
}

// ---- BMP pictures ----

// Runs body in a child process; returns what it printed and how it ended (the exit status,
// or -1 for a signal).
template <typename Body>
std::pair<std::string, int> run_in_child(Body body) {
    // Flushed before fork, so output still buffered in the parent is not written again by the
    // child.
    std::fflush(stdout);
    int fds[2];
    // A pipe that cannot be made gives -2, a status the callers' checks reject.
    if (pipe(fds) != 0) return {"", -2};
    const pid_t child = fork();
    if (child == 0) {
        // The child writes its stdout into the pipe, and the parent collects it as out.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        body();
        std::fflush(stdout);
        // _exit skips atexit handlers and the test framework's teardown inside the child.
        _exit(0);
    }
    // The parent closes its copy of the write end, so read returns 0 once the child has exited.
    close(fds[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // An exit gives its status. A death by signal, such as an abort, gives -1.
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

class FuzzPictures : public pictest::PictureTest {};
INSTANTIATE_TEST_SUITE_P(Depth, FuzzPictures, ::testing::Values(16));

TEST_P(FuzzPictures, DamagedPicturesLoadOrEndTheGameWithItsMessage) {
    // Good pictures from the generated data set, straight out of their archives.
    ASSERT_EQ(chdir(KESTRUNE_RUN_DIR), 0);
    ASSERT_EQ(open_archive(nullptr, SLOT_SPRITES), 0);
    ASSERT_EQ(open_archive(nullptr, SLOT_TITLE), 0);
    const std::pair<int, const char*> sources[] = {{SLOT_SPRITES, "star"},
                                                   {SLOT_TITLE, "goverimg"}};
    std::vector<std::vector<uint8_t>> goods;
    for (const auto& [slot, name] : sources) {
        int size = 0;
        uint8_t* bytes = load_resource(slot, name, "bmp", &size);
        ASSERT_NE(bytes, nullptr) << name;
        goods.emplace_back(bytes, bytes + size);
        std::free(bytes);
    }
    close_all_archives();
    ASSERT_EQ(chdir(scratch_dir.c_str()), 0);
    // The data set's pictures are all 24-bit; a small paletted one takes the other path.
    std::vector<pictest::Rgb> palette;
    std::vector<uint8_t> indexes;
    // 16 colours, and 120 indexes cycling 0 to 15 over a 12-by-10 picture, give an 8-bit paletted
    // BMP.
    for (int c = 0; c < 16; c++) palette.push_back({uint8_t(c * 16), uint8_t(255 - c), 40});
    for (int p = 0; p < 12 * 10; p++) indexes.push_back(uint8_t(p % 16));
    goods.push_back(pictest::make_bmp8(12, 10, palette, indexes));

    std::mt19937 rng(2024);
    int loaded = 0, refused = 0;
    for (int i = 0; i < VARIANTS; i++) {
        SCOPED_TRACE(i);
        // Variants take the three good pictures in turn.
        const std::vector<uint8_t>& good = goods[size_t(i) % goods.size()];
        // Header, info block and a 256-colour palette.
        const std::vector<uint8_t> bytes = damaged(good, i, rng, 54 + 1024);
        write_bytes("f.bmp", bytes);
        // Each load runs in its own child, because a refused picture ends the process with status
        // 1.
        auto [out, status] = run_in_child([] {
            SDL_Surface* picture = load_bitmap(-1, "f.bmp", 1);
            // Any picture that loads must be whole: read its every pixel.
            if (picture) {
                SDL_LockSurface(picture);
                uint32_t sum = 0;
                const auto* pixels = static_cast<const uint8_t*>(picture->pixels);
                // Reads every byte of each row's pixels and steps from row to row by pitch. The
                // sum is printed so the reads are kept.
                for (int y = 0; y < picture->h; y++)
                    for (int x = 0; x < picture->w * picture->format->BytesPerPixel; x++)
                        sum += pixels[y * picture->pitch + x];
                SDL_UnlockSurface(picture);
                std::printf("loaded %u\n", sum);
                SDL_FreeSurface(picture);
            } else {
                std::printf("none\n");
            }
        });
        if (status == 0) {
            // An empty file is a missing picture; any other file decodes or is fatal.
            EXPECT_EQ(out.rfind(bytes.empty() ? "none" : "loaded ", 0), 0u) << out;
            loaded++;
        } else {
            // The only other allowed ending is status 1, with output that starts with the game's
            // bitmap message.
            EXPECT_EQ(status, 1) << out;
            EXPECT_EQ(out.rfind("Unable to load bitmap: ", 0), 0u) << out;
            refused++;
        }
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// ---- effects and songs ----

// Every entry of an archive of the generated data set, by entry name.
std::vector<ZdaEntry> dataset_entries(int slot, const char* const* names, int count,
                                      const char* ext) {
    // Returns to the starting folder at the end. If it cannot get back, the list is cleared, so
    // the callers' size checks fail.
    std::vector<ZdaEntry> entries;
    const std::string here = std::filesystem::current_path().string();
    // A run folder that cannot be entered gives an empty list.
    if (chdir(KESTRUNE_RUN_DIR) != 0) return entries;
    if (open_archive(nullptr, slot) == 0) {
        for (int i = 0; i < count; i++) {
            int size = 0;
            uint8_t* bytes = load_resource(slot, names[i], ext, &size);
            // A resource that fails to load is left out, so a list shorter than count shows that
            // an entry was missing.
            if (bytes)
                entries.push_back(
                    {std::string(names[i]) + "." + ext, std::vector<uint8_t>(bytes, bytes + size)});
            std::free(bytes);
        }
        close_archive(slot);
    }
    if (chdir(here.c_str()) != 0) entries.clear();
    return entries;
}

class FuzzSounds : public ::testing::Test {
   protected:
    ScratchFolder folder;
    // Closes the slot, rewrites data/<archive name>.zda with the given entries, and opens it
    // again, so the next load reads the new bytes.
    static void install(int slot, const std::vector<ZdaEntry>& entries) {
        close_archive(slot);
        std::string error;
        const std::string path = std::string("data/") + archive_names[slot] + ".zda";
        ASSERT_EQ(write_zda(path, entries, &error), 0) << error;
        ASSERT_EQ(open_archive(nullptr, slot), 0);
    }
    // Closes every archive, so the next test starts with no slot open.
    void TearDown() override { close_all_archives(); }
};

// VARIANTS / 2 gives 150 variants. Each one damages a single effect, taking the effects in turn;
// the 44 header bytes match a plain WAV header.
TEST_F(FuzzSounds, DamagedEffectsLoadOrEndTheGameWithItsMessage) {
    const std::vector<ZdaEntry> good =
        dataset_entries(SLOT_SOUND, sound_names.data(), SOUND_COUNT, "wav");
    ASSERT_EQ(good.size(), size_t(SOUND_COUNT));
    std::mt19937 rng(555);
    int loaded = 0, refused = 0;
    for (int i = 0; i < VARIANTS / 2; i++) {
        SCOPED_TRACE(i);
        std::vector<ZdaEntry> entries = good;
        ZdaEntry& victim = entries[size_t(i) % entries.size()];
        victim.bytes = damaged(victim.bytes, i, rng, 44);
        install(SLOT_SOUND, entries);
        // The child starts audio itself. If audio cannot start, it ends with status 3, which fails
        // the status check.
        auto [out, status] = run_in_child([] {
            if (start_sdl_as_the_game_does(SDL_INIT_AUDIO) != 0 ||
                Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 256) != 0) {
                _exit(3);
            }
            load_sounds();
            for (int k = 0; k < SOUND_COUNT; k++) free_sound(k);
            Mix_CloseAudio();
            SDL_Quit();
            std::printf("loaded\n");
        });
        if (status == 0) {
            EXPECT_EQ(out, "loaded\n");
            loaded++;
        } else {
            EXPECT_EQ(status, 1) << out;
            EXPECT_EQ(out.rfind("Unable to load sound: ", 0), 0u) << out;
            refused++;
        }
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// Only songs stored in the same slot as MUS_GETREADY go into the archive, and variants damage
// three of them in turn. A damaged song must either decode or give null, and never end the
// process.
TEST_F(FuzzSounds, DamagedSongsLoadOrAreNoSong) {
    const int songs[] = {MUS_GETREADY, MUS_LEVELDONE, MUS_DEATH};
    const int slot = song_slot(MUS_GETREADY);
    std::vector<const char*> names;
    for (int song = 0; song < SONG_COUNT; song++) {
        if (song_slot(song) == slot) names.push_back(song_names[song]);
    }
    const std::vector<ZdaEntry> good = dataset_entries(slot, names.data(), int(names.size()), "xm");
    ASSERT_EQ(good.size(), names.size());
    // Songs load in this process, without a child, so audio is started once here.
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 256), 0) << Mix_GetError();
    std::mt19937 rng(31337);
    int decoded = 0;
    for (int i = 0; i < VARIANTS; i++) {
        SCOPED_TRACE(i);
        const int song = songs[i % 3];
        std::vector<ZdaEntry> entries = good;
        for (ZdaEntry& e : entries) {
            if (e.name == std::string(song_names[song]) + ".xm") {
                e.bytes = damaged(e.bytes, i, rng, 336);
            }
        }
        // Each variant rewrites the archive with one song damaged and all the others intact.
        install(slot, entries);
        Mix_Music* music = load_song(song);
        if (music) {
            decoded++;
            stop_song(music);
        }
    }
    // At least one damaged song must still decode.
    EXPECT_GT(decoded, 0);
    Mix_CloseAudio();
    SDL_Quit();
}

}  // namespace
