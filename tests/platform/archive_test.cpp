// Resource archives through the game's reader, written by our own archive writer.
#include "platform/archive.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#include "platform/archive_fixtures.h"
#include "scratch_folder.h"
#include "zda_writer.h"

namespace {

using archive_fixture::load;
using archive_fixture::noise;

// Turns a string into its bytes with no terminator, so the bytes compare directly with what load
// returns.
std::vector<uint8_t> text(const std::string& s) {
    return {s.begin(), s.end()};
}

// Writes value little-endian into four bytes that must already exist; it does not grow the vector.
void put_u32(std::vector<uint8_t>* bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; i++) (*bytes)[at + i] = uint8_t(value >> (8 * i));
}

// Reads back the little-endian 32-bit value that put_u32 writes.
uint32_t get_u32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// Byte position of a field of directory entry i.
size_t field(int entry, int offset_in_entry) {
    // The header takes 12 bytes and each directory entry 52, so entry 1's size field sits at 12 +
    // 52 + 40 = 104.
    return 12 + 52 * entry + offset_in_entry;
}
// Offsets of the three 32-bit fields inside an entry; the 40 bytes before SIZE hold the name.
constexpr int SIZE = 40, PACKED = 44, OFFSET = 48;

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a function returning void; an
// empty result then fails the test and shows the writer's error.
std::vector<uint8_t> build(const std::vector<ZdaEntry>& entries) {
    std::string error;
    std::vector<uint8_t> bytes = build_zda(entries, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

class ArchiveTest : public ::testing::Test {
   protected:
    ScratchFolder folder;
    // Closes every slot before the folder member is destroyed, so no archive stays open into the
    // next test.
    void TearDown() override {
        for (int slot = 0; slot < ARCHIVE_SLOT_COUNT; slot++) close_archive(slot);
    }
};

TEST_F(ArchiveTest, WrittenEntriesReadBackByteIdentical) {
    // The entries cover bytes that do not compress, highly repetitive text, a single byte and all
    // zeros, each compressing differently.
    std::vector<ZdaEntry> entries = {
        {"sprites.bmp", noise(70000, 1)},
        {"font.bmp", text(std::string(3000, 'a') + "the quick brown fox")},
        {"one.dat", {0x00}},
        {"zeros.raw", std::vector<uint8_t>(5000, 0)},
    };
    std::string error;
    ASSERT_EQ(write_zda("data/sprites.zda", entries, &error), 0) << error;
    ASSERT_EQ(open_archive(nullptr, SLOT_SPRITES), 0);
    // A second open of a slot whose directory is already read returns 1 and leaves the first
    // archive in place.
    EXPECT_EQ(open_archive(nullptr, SLOT_SPRITES), 1) << "a slot holding a directory is kept";

    for (const ZdaEntry& entry : entries) {
        // Splits "sprites.bmp" into the stem and extension that load_resource takes as separate
        // arguments.
        std::string name = entry.name.substr(0, entry.name.find('.'));
        std::string ext = entry.name.substr(entry.name.find('.') + 1);
        EXPECT_EQ(load(SLOT_SPRITES, name.c_str(), ext.c_str()), entry.bytes) << entry.name;
        // A null size pointer is accepted; the bytes still come back in full.
        uint8_t* again = load_resource(SLOT_SPRITES, name.c_str(), ext.c_str(), nullptr);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(std::memcmp(again, entry.bytes.data(), entry.bytes.size()), 0);
        std::free(again);
    }
    EXPECT_FALSE(load(SLOT_SPRITES, "missing", "bmp"));
    // The extension is part of the match, so the stored sprites.bmp is not found as sprites.wav.
    EXPECT_FALSE(load(SLOT_SPRITES, "sprites", "wav"));

    std::vector<ZdaEntry> back;
    // read_zda returns the entries in the order they were written, with the same names and bytes.
    ASSERT_EQ(read_zda("data/sprites.zda", &back, &error), 0) << error;
    ASSERT_EQ(back.size(), entries.size());
    for (size_t i = 0; i < entries.size(); i++) {
        EXPECT_EQ(back[i].name, entries[i].name);
        EXPECT_EQ(back[i].bytes, entries[i].bytes);
    }
}

TEST_F(ArchiveTest, LookupTakesTheFirstExactNameAndSkipsEmptyEntries) {
    std::string error;
    ASSERT_EQ(
        write_zda(
            "data/story.zda",
            {{"dup.bmp", {1, 1}}, {"dup.bmp", {2, 2, 2}}, {"Case.bmp", {3}}, {"empty.bmp", {}}},
            &error),
        0)
        << error;
    ASSERT_EQ(open_archive(nullptr, SLOT_STORY), 0);
    // The directory pointer feeds the find_entry_* lookups, which work on the raw directory rather
    // than on a slot.
    const uint8_t* dir = archive_dirs[SLOT_STORY];

    EXPECT_EQ(load(SLOT_STORY, "dup", "bmp"), (std::vector<uint8_t>{1, 1}));
    // The size reported for a duplicated name is the first entry's, 2, not the second's 3.
    EXPECT_EQ(find_entry_size(dir, "dup.bmp"), 2);
    EXPECT_EQ(load(SLOT_STORY, "Case", "bmp"), (std::vector<uint8_t>{3}));
    // Names match case-sensitively, in the stem and the extension alike.
    EXPECT_FALSE(load(SLOT_STORY, "case", "bmp"));
    EXPECT_FALSE(load(SLOT_STORY, "CASE", "BMP"));
    // An entry of size zero reads as absent, although the lookup still reports size 0 for it.
    EXPECT_FALSE(load(SLOT_STORY, "empty", "bmp"));
    EXPECT_EQ(find_entry_size(dir, "empty.bmp"), 0);
    // A name not in the directory gives offset and packed size 0.
    EXPECT_EQ(find_entry_offset(dir, "nothere.bmp"), 0);
    EXPECT_EQ(find_entry_packed_size(dir, "nothere.bmp"), 0);
    // With four entries the data starts right after the directory, at 12 + 4 * 52 = 220, and the
    // first dup.bmp entry is stored there.
    EXPECT_EQ(find_entry_offset(dir, "dup.bmp"), 12 + 4 * 52);
}

TEST_F(ArchiveTest, StoredSizeBoundsTheInflatedLength) {
    std::vector<uint8_t> plain = noise(100, 7);
    struct Case {
        uint32_t stored_size;
        std::optional<std::vector<uint8_t>> expected;
    };
    // The stored size is an upper bound on the inflated bytes, not an exact length the stream must
    // meet.
    const Case cases[] = {
        {100, plain},        // exact
        {150, plain},        // stream shorter than stored: the shorter length is reported
        {99, std::nullopt},  // stream longer than stored: refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored_size);
        std::vector<uint8_t> bytes = build({{"blob.dat", plain}});
        // The stored size is overwritten after the writer has filled in the true 100.
        put_u32(&bytes, field(0, SIZE), c.stored_size);
        write_bytes("data/back1.zda", bytes);
        ASSERT_EQ(open_archive(nullptr, SLOT_BACK1), 0);
        EXPECT_EQ(load(SLOT_BACK1, "blob", "dat"), c.expected);
        // Closing between cases lets the next open read the rewritten file instead of returning 1
        // for a slot already in use.
        close_archive(SLOT_BACK1);
    }
}

// Damaged archives never crash the reader; what they hold becomes absent.
TEST_F(ArchiveTest, DamagedArchivesYieldNone) {
    const std::vector<uint8_t> first = noise(300, 3), second = noise(200, 4);
    const std::vector<uint8_t> good = build({{"first.bmp", first}, {"second.bmp", second}});
    // The first entry's true packed size is kept so that damage can cut its stream in half or hit
    // its middle.
    const uint32_t first_packed = get_u32(good, field(0, PACKED));

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>*)> damage;
        bool first_found, second_found;
    };
    // Each case damages one field of a good two-entry archive and says which entries still load;
    // header damage loses both, entry damage loses only the entry it touches.
    const Case cases[] = {
        {"intact", [](auto*) {}, true, true},
        {"wrong magic", [](auto* b) { (*b)[2] = 'B'; }, false, false},
        {"count larger than the directory", [](auto* b) { put_u32(b, 4, 3); }, false, false},
        {"count far past the file", [](auto* b) { put_u32(b, 4, 0x7FFFFFFF); }, false, false},
        {"count with its top bit set", [](auto* b) { put_u32(b, 4, 0x80000001); }, false, false},
        {"count zero", [](auto* b) { put_u32(b, 4, 0); }, false, false},
        {"directory size past the file", [](auto* b) { put_u32(b, 8, uint32_t(b->size() + 1)); },
         false, false},
        {"directory size inside the header", [](auto* b) { put_u32(b, 8, 4); }, false, false},
        {"directory size with its top bit set", [](auto* b) { put_u32(b, 8, 0xFFFFFFF0); }, false,
         false},
        {"file shorter than the header", [](auto* b) { b->resize(7); }, false, false},
        {"file cut inside the directory", [](auto* b) { b->resize(40); }, false, false},
        {"offset past the end", [](auto* b) { put_u32(b, field(1, OFFSET), uint32_t(b->size())); },
         true, false},
        {"offset wrapping 32 bits into the directory",
         [](auto* b) { put_u32(b, field(1, OFFSET), 0xFFFFFFF0); }, true, false},
        {"packed size past the end",
         [&](auto* b) { put_u32(b, field(1, PACKED), uint32_t(b->size()) - 12 - 2 * 52); }, true,
         false},
        {"packed size with its top bit set",
         [](auto* b) { put_u32(b, field(0, PACKED), 0x80000000); }, false, true},
        {"size beyond the cap",
         [](auto* b) { put_u32(b, field(0, SIZE), uint32_t(ARCHIVE_MAX_ENTRY_SIZE + 1)); }, false,
         true},
        {"size with its top bit set", [](auto* b) { put_u32(b, field(0, SIZE), 0xFFFFFFFF); },
         false, true},
        {"stream cut short by its packed size",
         [&](auto* b) { put_u32(b, field(0, PACKED), first_packed / 2); }, false, true},
        {"stream cut short by the end of the file", [](auto* b) { b->resize(b->size() - 9); }, true,
         false},
        {"stream bytes corrupted", [&](auto* b) { (*b)[12 + 2 * 52 + first_packed / 2] ^= 0x55; },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the intact bytes, so the damage never adds up.
        std::vector<uint8_t> bytes = good;
        c.damage(&bytes);
        write_bytes("data/bonus.zda", bytes);
        // The return value is ignored because a damaged archive may fail to open; the loads below
        // must then still yield nothing without crashing.
        open_archive(nullptr, SLOT_BONUS);
        auto a = load(SLOT_BONUS, "first", "bmp");
        auto b = load(SLOT_BONUS, "second", "bmp");
        EXPECT_EQ(a.has_value(), c.first_found);
        EXPECT_EQ(b.has_value(), c.second_found);
        // Whatever is still found must be the original bytes, never a partly damaged copy.
        if (a) {
            EXPECT_EQ(*a, first);
        }
        if (b) {
            EXPECT_EQ(*b, second);
        }
        close_archive(SLOT_BONUS);
    }
}

// The name field is 40 bytes; one filling all of them runs into the size field after it.
TEST_F(ArchiveTest, UnterminatedNameNeverMatches) {
    // 36 letters plus ".bm" fill 39 of the 40 name bytes, leaving only byte 39 for the terminator.
    const std::string stored = std::string(36, 'x') + ".bm";  // 39 characters
    std::vector<uint8_t> bytes = build({{stored, noise(65, 9)}, {"ok.bmp", {5}}});
    // Read as a C string, the name now runs through the size field and would spell the stem
    // followed by ".bmpA".
    bytes[field(0, 39)] = 'p';  // the terminator becomes a letter; the size 65 is 'A', 0, 0, 0
    write_bytes("data/boss.zda", bytes);
    ASSERT_EQ(open_archive(nullptr, SLOT_BOSS), 0);
    const std::string stem(36, 'x');
    EXPECT_FALSE(load(SLOT_BOSS, stem.c_str(), "bmp"));
    // Even the request that spells the run-on string fails, because a name with no terminator
    // inside its 40 bytes never matches.
    EXPECT_FALSE(load(SLOT_BOSS, stem.c_str(), "bmpA"));
    EXPECT_EQ(find_entry_size(archive_dirs[SLOT_BOSS], (stem + ".bmpA").c_str()), 0);
    // The damaged entry does not stop the lookup of the entry after it.
    EXPECT_EQ(load(SLOT_BOSS, "ok", "bmp"), (std::vector<uint8_t>{5}));
}

TEST_F(ArchiveTest, OverlongRequestedNameIsAbsent) {
    std::string error;
    // 35 letters plus ".bmp" make 39 characters, the longest name that still fits its terminator
    // in 40 bytes.
    ASSERT_EQ(write_zda("data/tiles.zda", {{std::string(35, 'n') + ".bmp", {1}}}, &error), 0);
    ASSERT_EQ(open_archive(nullptr, SLOT_TILES), 0);
    EXPECT_TRUE(load(SLOT_TILES, std::string(35, 'n').c_str(), "bmp"));
    EXPECT_FALSE(load(SLOT_TILES, std::string(35, 'n').c_str(), "bmpx"));
    // A request far longer than any stored name reads as absent.
    EXPECT_FALSE(load(SLOT_TILES, std::string(300, 'n').c_str(), "bmp"));
}

TEST_F(ArchiveTest, WorldSlotKeepsItsArchiveUntilClosed) {
    std::string error;
    ASSERT_EQ(write_zda("data/w2.zda", {{"world2_level1.lev", text("two")}}, &error), 0);
    ASSERT_EQ(write_zda("data/w3.zda", {{"world3_level1.lev", text("three")}}, &error), 0);

    // Opening a world archive records its name in world_archive_name.
    ASSERT_EQ(open_archive("w2", SLOT_WORLD), 0);
    EXPECT_STREQ(world_archive_name, "w2");
    // While the slot is occupied, a different world archive is refused with 1 and the slot keeps
    // w2's name and contents.
    EXPECT_EQ(open_archive("w3", SLOT_WORLD), 1);
    EXPECT_STREQ(world_archive_name, "w2");
    EXPECT_EQ(load(SLOT_WORLD, "world2_level1", "lev"), text("two"));
    EXPECT_FALSE(load(SLOT_WORLD, "world3_level1", "lev"));

    close_archive(SLOT_WORLD);
    // close_archive clears both the file and the directory pointer of the slot.
    EXPECT_EQ(archive_files[SLOT_WORLD], nullptr);
    EXPECT_EQ(archive_dirs[SLOT_WORLD], nullptr);
    ASSERT_EQ(open_archive("w3", SLOT_WORLD), 0);
    EXPECT_STREQ(world_archive_name, "w3");
    EXPECT_EQ(load(SLOT_WORLD, "world3_level1", "lev"), text("three"));

    EXPECT_EQ(open_archive("w9", SLOT_WORLD), 1);
    close_archive(SLOT_WORLD);
    // A missing archive also returns 1 and leaves the directory pointer null.
    EXPECT_EQ(open_archive("w9", SLOT_WORLD), 1) << "missing archive";
    EXPECT_EQ(archive_dirs[SLOT_WORLD], nullptr);
}

TEST_F(ArchiveTest, OpenAllAndCloseAllLeaveTheWorldSlot) {
    std::string error;
    ASSERT_EQ(write_zda("data/title.zda", {{"title.bmp", {1}}}, &error), 0);
    ASSERT_EQ(write_zda("data/sound.zda", {{"jump.wav", {2}}}, &error), 0);
    ASSERT_EQ(write_zda("data/w1.zda", {{"world1_level1.lev", {3}}}, &error), 0);
    ASSERT_EQ(open_archive("w1", SLOT_WORLD), 0);
    // Only title.zda and sound.zda exist in the folder, so the slots below WORLD_ARCHIVE_SLOT end
    // up open for those two alone.
    open_all_archives();
    for (int slot = 0; slot < WORLD_ARCHIVE_SLOT; slot++) {
        bool present = slot == SLOT_TITLE || slot == SLOT_SOUND;
        EXPECT_EQ(archive_dirs[slot] != nullptr, present) << slot;
        EXPECT_EQ(archive_files[slot] != nullptr, present) << slot;
    }
    EXPECT_EQ(load(SLOT_SOUND, "jump", "wav"), (std::vector<uint8_t>{2}));
    // A slot whose archive is missing simply yields nothing.
    EXPECT_FALSE(load(SLOT_MUSIC0, "song0", "xm"));

    close_all_archives();
    for (int slot = 0; slot < WORLD_ARCHIVE_SLOT; slot++) {
        EXPECT_EQ(archive_dirs[slot], nullptr) << slot;
        EXPECT_EQ(archive_files[slot], nullptr) << slot;
    }
    // close_all_archives leaves the world archive open and still readable.
    EXPECT_NE(archive_files[SLOT_WORLD], nullptr);
    EXPECT_EQ(load(SLOT_WORLD, "world1_level1", "lev"), (std::vector<uint8_t>{3}));
}

TEST_F(ArchiveTest, SlotWhoseDirectoryWasNeverReadHoldsNothing) {
    std::string error;
    ASSERT_EQ(write_zda("data/back0.zda", {{"back.bmp", {1, 2}}}, &error), 0);
    // Loading from a slot whose directory was never read opens the file yet finds nothing.
    EXPECT_FALSE(load(SLOT_BACK0, "back", "bmp"));
    EXPECT_NE(archive_files[SLOT_BACK0], nullptr) << "loading opens the file";
    // open_archive then reads the directory from the file already open and returns 0.
    EXPECT_EQ(open_archive(nullptr, SLOT_BACK0), 0) << "the open file is used";
    EXPECT_EQ(load(SLOT_BACK0, "back", "bmp"), (std::vector<uint8_t>{1, 2}));
    // close_archive_file closes only the file; the directory stays, and the next load opens the
    // file again.
    close_archive_file(SLOT_BACK0);
    EXPECT_NE(archive_dirs[SLOT_BACK0], nullptr);
    EXPECT_EQ(load(SLOT_BACK0, "back", "bmp"), (std::vector<uint8_t>{1, 2})) << "reopened";
}

TEST(Scramble, RunningXorAndItsInverse) {
    // out[i] = in[i] ^ out[i-1] from the seed; the inverse XORs each byte with the one before.
    std::vector<uint8_t> plain = {0x00, 0x01, 0xFF, 0x6B, 0x10};
    std::vector<uint8_t> scrambled = plain;
    scramble_bytes(scrambled.data(), 5, 0x6B);
    // Traced from the seed 0x6B: 0x00 ^ 0x6B = 0x6B, 0x01 ^ 0x6B = 0x6A, 0xFF ^ 0x6A = 0x95, 0x6B
    // ^ 0x95 = 0xFE, 0x10 ^ 0xFE = 0xEE.
    EXPECT_EQ(scrambled, (std::vector<uint8_t>{0x6B, 0x6A, 0x95, 0xFE, 0xEE}));
    unscramble_bytes(scrambled.data(), 5, 0x6B);
    EXPECT_EQ(scrambled, plain);

    std::vector<uint8_t> unscrambled = plain;
    unscramble_bytes(unscrambled.data(), 5, 0x6B);
    // Unscrambling the plain bytes directly: 0x00 ^ 0x6B = 0x6B, 0x01 ^ 0x00 = 0x01, 0xFF ^ 0x01 =
    // 0xFE, 0x6B ^ 0xFF = 0x94, 0x10 ^ 0x6B = 0x7B.
    EXPECT_EQ(unscrambled, (std::vector<uint8_t>{0x6B, 0x01, 0xFE, 0x94, 0x7B}));

    for (uint8_t seed : {uint8_t(0), uint8_t(SCRAMBLE_SEED), uint8_t(0xFF)}) {
        std::vector<uint8_t> bytes = noise(1000, seed), original = bytes;
        scramble_bytes(bytes.data(), int(bytes.size()), seed);
        EXPECT_NE(bytes, original);
        unscramble_bytes(bytes.data(), int(bytes.size()), seed);
        EXPECT_EQ(bytes, original);
        // The two also cancel in the other order, unscramble first and scramble second.
        unscramble_bytes(bytes.data(), int(bytes.size()), seed);
        scramble_bytes(bytes.data(), int(bytes.size()), seed);
        EXPECT_EQ(bytes, original);
    }
    uint8_t untouched = 0x42;
    // A length of zero touches no byte.
    scramble_bytes(&untouched, 0, 0x6B);
    unscramble_bytes(&untouched, 0, 0x6B);
    EXPECT_EQ(untouched, 0x42);
}

TEST(PlainFiles, LoadFileReturnsExactlyTheFileOrNone) {
    ScratchFolder folder;
    write_bytes("empty.dat", {});
    const std::vector<uint8_t> some = {'a', 0, 'b', 0xFF, 'c'};
    write_bytes("some.dat", some);
    // A sparse file just past the cap.
    FILE* big = std::fopen("big.dat", "wb");
    ASSERT_NE(big, nullptr);
    // ftruncate makes a sparse file one byte over the cap without writing its contents.
    ASSERT_EQ(ftruncate(fileno(big), ARCHIVE_MAX_ENTRY_SIZE + 1), 0);
    std::fclose(big);

    int size = -1;
    EXPECT_EQ(load_file("missing.dat", &size), nullptr);
    // load_file yields null for a missing file, an empty file, one over the cap and a folder.
    EXPECT_EQ(load_file("empty.dat", &size), nullptr);
    EXPECT_EQ(load_file("big.dat", &size), nullptr);
    EXPECT_EQ(load_file(".", &size), nullptr) << "a folder";
    uint8_t* bytes = load_file("some.dat", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), some);
    std::free(bytes);
    bytes = load_file("some.dat", nullptr);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, some.data(), some.size()), 0);
    std::free(bytes);

    FILE* file = std::fopen("some.dat", "rb");
    std::fgetc(file);
    // The length counts the whole file while the read position, moved one byte in, stays where it
    // was.
    EXPECT_EQ(get_file_length(file), 5);
    EXPECT_EQ(std::fgetc(file), 0) << "the position is kept";
    std::fclose(file);
    EXPECT_EQ(get_file_length(nullptr), 0);
}

TEST(PlainFiles, DataPathIsBoundedAndRelative) {
    EXPECT_STREQ(build_data_path("vessa", "cfg"), "./vessa.cfg");
    EXPECT_STREQ(build_data_path("hiscores", "dat"), "./hiscores.dat");
    // A 2000-character stem gives an empty path rather than a truncated one.
    EXPECT_STREQ(build_data_path(std::string(2000, 'a').c_str(), "cfg"), "");
}

TEST(PlainFiles, AtomicWriteReplacesTheWholeFile) {
    ScratchFolder folder;
    write_bytes("save.dat", std::vector<uint8_t>(100, 'o'));
    const std::vector<uint8_t> fresh = {'n', 'e', 'w'};
    ASSERT_EQ(write_file_atomic("save.dat", fresh.data(), 3), 0);
    EXPECT_EQ(read_bytes("save.dat"), fresh);
    ASSERT_EQ(write_file_atomic("made.dat", fresh.data(), 3), 0);
    EXPECT_EQ(read_bytes("made.dat"), fresh);
    // A null buffer with length zero still creates an empty file.
    ASSERT_EQ(write_file_atomic("nothing.dat", nullptr, 0), 0);
    EXPECT_TRUE(std::filesystem::exists("nothing.dat"));
    EXPECT_EQ(std::filesystem::file_size("nothing.dat"), 0u);

    EXPECT_NE(write_file_atomic("no-such-folder/save.dat", fresh.data(), 3), 0);
    std::filesystem::create_directory("taken");
    // The write refuses to replace a folder.
    EXPECT_NE(write_file_atomic("taken", fresh.data(), 3), 0) << "a folder is not replaced";

    int files = 0;
    // Only save.dat, made.dat and nothing.dat may remain; the folder "taken" is not a regular
    // file.
    for (auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
    EXPECT_EQ(files, 3) << "no temporary file is left behind";
}

// A full disk in a child process (a file size limit): the old file stays whole.
TEST(PlainFiles, AtomicWriteFailingMidwayKeepsTheOldFile) {
    ScratchFolder folder;
    const std::vector<uint8_t> old(50, 'o');
    write_bytes("save.dat", old);
    // The size limit is set in a child so that it does not reach the test process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGXFSZ is ignored so an over-limit write fails with an error instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        // 20 bytes cannot hold the 4000 new bytes, so the write fails partway.
        rlimit limit = {20, 20};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::vector<uint8_t> fresh(4000, 'n');
        // _exit leaves the child without running the parent's exit handlers; status 3 stands for a
        // reported failure.
        _exit(write_file_atomic("save.dat", fresh.data(), int(fresh.size())) == 0 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the failure is reported";
    // The old 50 bytes survive whole, and no partial temporary file remains beside them.
    EXPECT_EQ(read_bytes("save.dat"), old);
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

// Runs exit_with_error in a child whose standard output goes into a pipe.
std::pair<std::string, int> run_fatal(const char* what, const char* detail) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return {"", -1};
    // Flushing before fork keeps output still buffered in the parent from being printed twice.
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        // The child's standard output goes into the pipe; exit_with_error ends the child there.
        dup2(pipe_fds[1], STDOUT_FILENO);
        close(pipe_fds[0]);
        exit_with_error(what, detail);
    }
    // The parent closes its write end so that read sees end of file once the child exits.
    close(pipe_fds[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, n);
    close(pipe_fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that does not exit normally reports status -1.
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(FatalExit, PrintsOneLineAndExitsWithStatusOne) {
    struct Case {
        const char* what;
        const char* detail;
        const char* printed;
    };
    // A null detail prints "unknown"; otherwise the message is what, ": ", detail and a newline,
    // with what printed as given, even one ending in its own newline.
    const Case cases[] = {
        {"Unable to load sound", nullptr, "Unable to load sound: unknown\n"},
        {"Unable to load bitmap", "Unsupported format",
         "Unable to load bitmap: Unsupported format\n"},
        {"GP2X: Could not mmap hardware registers\n", "",
         "GP2X: Could not mmap hardware registers\n: \n"},
    };
    for (const Case& c : cases) {
        auto [out, status] = run_fatal(c.what, c.detail);
        EXPECT_EQ(out, c.printed);
        EXPECT_EQ(status, 1);
    }
}

}  // namespace
