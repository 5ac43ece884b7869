// The hiscore table and its scrambled file: layout, the damaged-file rules, made-up names and
// the insertion of a new score.
#include "screens/hiscores.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gameplay/contacts.h"
#include "platform/archive.h"
#include "platform/random.h"
#include "scratch_folder.h"
#include "screens/wheel.h"

namespace {

const char* const FILE_NAME = "hiscores.dat";

// One entry as the test lays it out; byte8 lands on the name's ninth byte, 0 for a terminated
// name, and a nonzero value gives a name with no terminator.
struct Record {
    std::string name;  // up to 9 bytes; the rest of the 9 name bytes are 0
    uint8_t generated;
    int32_t score;
    uint8_t byte8 = 0;
};

// The file's bytes made by hand: names, flag, pad 0, score little-endian, then scrambled.
std::vector<uint8_t> file_image(const std::vector<Record>& records) {
    std::vector<uint8_t> bytes(HISCORE_FILE_SIZE, 0);
    for (size_t i = 0; i < records.size(); i++) {
        uint8_t* r = bytes.data() + i * HISCORE_RECORD_SIZE;
        std::memcpy(r, records[i].name.data(), records[i].name.size());
        r[8] = records[i].byte8;
        r[9] = records[i].generated;
        const uint32_t s = uint32_t(records[i].score);
        // For example 4900000 = 0x4AC4A0 is stored as A0 C4 4A 00.
        r[12] = uint8_t(s);
        r[13] = uint8_t(s >> 8);
        r[14] = uint8_t(s >> 16);
        r[15] = uint8_t(s >> 24);
    }
    // The whole file, trailing zero records included, is scrambled with the game's own seed, so
    // comparing against this image checks both the layout and the scrambling.
    scramble_bytes(bytes.data(), int(bytes.size()), SCRAMBLE_SEED);
    return bytes;
}

std::vector<Record> typed_table() {
    std::vector<Record> records;
    const char* names[] = {"ALPHA", "B", "CHARLIE8", "", "ECHO", "F", "GOLF", "H", "INDIA", "J"};
    // Scores fall by 300000 from 4900000 to 2200000, so the table is already in order.
    for (int i = 0; i < HISCORE_COUNT; i++) {
        // Entries 3 (empty name) and 6 (generated) are to be renamed on loading.
        records.push_back({names[i], uint8_t(i == 6 ? 1 : 0), 4900000 - 300000 * i});
    }
    return records;
}

// Made-up names come from a random pick, so tests check membership in the built-in list rather
// than a particular name.
bool is_default_name(const char* name) {
    for (const char* d : default_hiscore_names)
        if (std::strcmp(d, name) == 0) return true;
    return false;
}

int script_zero() {
    return 0;
}

class HiscoreFile : public ::testing::Test {
   protected:
    ScratchFolder folder;
};

TEST_F(HiscoreFile, NoFileGivesDistinctMadeUpNamesAndBuiltInScores) {
    // A random source stuck on one value still gives ten different names.
    game_rand_source = script_zero;
    load_hiscores();
    std::set<std::string> names;
    for (int i = 0; i < HISCORE_COUNT; i++) {
        EXPECT_TRUE(is_default_name(hiscore_table[i].name)) << i;
        EXPECT_EQ(hiscore_table[i].generated, 1);
        // Built-in scores step down by 10000, from 100000 for entry 0 to 10000 for entry 9.
        EXPECT_EQ(hiscore_table[i].score, 100000 - 10000 * i);
        names.insert(hiscore_table[i].name);
    }
    EXPECT_EQ(names.size(), 10u);
    // Loading without a file does not create one.
    EXPECT_FALSE(std::filesystem::exists(FILE_NAME));
}

TEST_F(HiscoreFile, ReadsTheScrambledLayoutAndRenamesOnlyMadeUpOrEmptyEntries) {
    const std::vector<Record> records = typed_table();
    write_bytes(FILE_NAME, file_image(records));
    load_hiscores();
    for (int i = 0; i < HISCORE_COUNT; i++) {
        EXPECT_EQ(hiscore_table[i].score, records[i].score) << i;
        EXPECT_EQ(hiscore_table[i].generated, records[i].generated) << i;
        // Entry 3 has an empty name and entry 6 the generated flag, so only these two get made-up
        // names; their scores and flags are kept.
        if (i == 3 || i == 6) {
            EXPECT_TRUE(is_default_name(hiscore_table[i].name)) << i;
        } else {
            EXPECT_STREQ(hiscore_table[i].name, records[i].name.c_str()) << i;
        }
    }
    // The file is left as it was.
    EXPECT_EQ(read_bytes(FILE_NAME), file_image(records));
}

TEST_F(HiscoreFile, WritesTheTableScrambledWithoutTouchingTheLiveTable) {
    const std::vector<Record> records = typed_table();
    for (int i = 0; i < HISCORE_COUNT; i++) {
        std::memset(hiscore_table[i].name, 0, HISCORE_NAME_SIZE);
        std::memcpy(hiscore_table[i].name, records[i].name.data(), records[i].name.size());
        hiscore_table[i].generated = records[i].generated;
        hiscore_table[i].score = records[i].score;
    }
    // The table is snapshotted and compared byte for byte after the save, so a save that scrambled
    // or changed the live entries in place would fail here.
    const auto before = hiscore_table;
    ASSERT_EQ(save_hiscores(), 0);
    EXPECT_EQ(read_bytes(FILE_NAME), file_image(records));
    EXPECT_EQ(std::memcmp(&before, &hiscore_table, sizeof before), 0);
}

TEST_F(HiscoreFile, AFileThatIsNotTheGamesOwnGivesTheCheaterTable) {
    struct Case {
        const char* what;
        int entry;
        int32_t score;
        uint8_t byte8;
    };
    const Case cases[] = {
        {"score above the ceiling", 7, HISCORE_MAX_SCORE + 1, 0},
        {"negative score", 0, -1, 0},
        {"name without its NUL", 9, 1000, 'X'},
    };
    // Each case breaks one record of an otherwise valid table; one bad record is enough to replace
    // all ten entries.
    for (const Case& c : cases) {
        std::vector<Record> records = typed_table();
        records[c.entry].score = c.score;
        records[c.entry].byte8 = c.byte8;
        write_bytes(FILE_NAME, file_image(records));
        load_hiscores();
        for (const HiscoreEntry& entry : hiscore_table) {
            EXPECT_STREQ(entry.name, "CHEATER") << c.what;
            EXPECT_EQ(entry.name[8], 0) << c.what;
            EXPECT_EQ(entry.generated, 1) << c.what;
            EXPECT_EQ(entry.score, CHEATER_SCORE) << c.what;
        }
    }
}

TEST_F(HiscoreFile, EveryScoreTheGameCanReachIsAccepted) {
    std::vector<Record> records = typed_table();
    // The ceiling itself and zero are accepted, while the cases above show that HISCORE_MAX_SCORE
    // + 1 and -1 are refused.
    records[0].score = HISCORE_MAX_SCORE;
    records[9].score = 0;
    write_bytes(FILE_NAME, file_image(records));
    load_hiscores();
    EXPECT_STREQ(hiscore_table[0].name, "ALPHA");
    EXPECT_EQ(hiscore_table[0].score, HISCORE_MAX_SCORE);
    EXPECT_EQ(hiscore_table[9].score, 0);
}

TEST_F(HiscoreFile, AnEmptyFileReadsAsTheBuiltInBytesUnscrambledAndIsRejected) {
    write_bytes(FILE_NAME, {});
    load_hiscores();
    for (const HiscoreEntry& entry : hiscore_table) {
        EXPECT_STREQ(entry.name, "CHEATER");
        EXPECT_EQ(entry.score, CHEATER_SCORE);
    }
}

TEST_F(HiscoreFile, OnlyTheFirst160BytesOfALongerFileCount) {
    const std::vector<Record> records = typed_table();
    std::vector<uint8_t> bytes = file_image(records);
    // 40 bytes of 0xFF beyond the 160 that hold the ten records are ignored.
    bytes.insert(bytes.end(), 40, 0xFF);
    write_bytes(FILE_NAME, bytes);
    load_hiscores();
    EXPECT_STREQ(hiscore_table[0].name, "ALPHA");
    EXPECT_EQ(hiscore_table[9].score, records[9].score);
}

// The table holds 100000 down to 10000; the new score goes below every equal or better one.
TEST_F(HiscoreFile, InsertionKeepsEqualScoresAboveAndDropsTheLast) {
    struct Case {
        int32_t score;
        int slot;
    };
    // 70000 equals entry 3 (100000 - 3 * 10000), so it goes below it to slot 4; 70001 beats it and
    // takes slot 3; 999999 takes the top; 10001 beats only the last entry, 10000.
    const Case cases[] = {{70000, 4}, {70001, 3}, {999999, 0}, {10001, 9}};
    for (const Case& c : cases) {
        reset_hiscore_table();
        // Each entry's first letter is tagged a to j so that the shifted entries can be traced.
        for (int i = 0; i < HISCORE_COUNT; i++) hiscore_table[i].name[0] = char('a' + i);
        const auto before = hiscore_table;
        score = c.score;
        std::memcpy(hiscore_name, "PIPA----", HISCORE_NAME_SIZE);
        // With the cursor at 4 only the first four letters are stored, so the dashes are dropped.
        entry_cursor = 4;
        insert_hiscore_and_save();
        for (int i = 0; i < c.slot; i++)
            EXPECT_EQ(hiscore_table[i].name[0], before[i].name[0]) << c.score << " " << i;
        EXPECT_STREQ(hiscore_table[c.slot].name, "PIPA") << c.score;
        EXPECT_EQ(hiscore_table[c.slot].score, c.score);
        EXPECT_EQ(hiscore_table[c.slot].generated, 0);
        // Entries below the new slot are the old ones moved down by one, so the old last entry
        // falls off.
        for (int i = c.slot + 1; i < HISCORE_COUNT; i++)
            EXPECT_EQ(hiscore_table[i].score, before[i - 1].score) << c.score << " " << i;
    }
}

TEST_F(HiscoreFile, ANameEntryWritesTheFileThatTheNextStartReads) {
    game_rand_source = script_zero;
    load_hiscores();
    score = 150000;
    std::memcpy(hiscore_name, "VESSA---", HISCORE_NAME_SIZE);
    entry_cursor = 5;
    insert_hiscore_and_save();
    ASSERT_EQ(read_bytes(FILE_NAME).size(), size_t(HISCORE_FILE_SIZE));

    // The table is reset before the reload so that every value checked comes from the written
    // file.
    reset_hiscore_table();
    load_hiscores();
    EXPECT_STREQ(hiscore_table[0].name, "VESSA");
    EXPECT_EQ(hiscore_table[0].score, 150000);
    EXPECT_EQ(hiscore_table[0].generated, 0);
    for (int i = 1; i < HISCORE_COUNT; i++) {
        EXPECT_TRUE(is_default_name(hiscore_table[i].name)) << i;
        // 150000 tops the built-in 100000, which shifts the made-up entries down by one: 100000 to
        // 20000, with 10000 dropped.
        EXPECT_EQ(hiscore_table[i].score, 100000 - 10000 * (i - 1));
    }
}

TEST_F(HiscoreFile, AnEmptyNameIsStoredEmptyAndNamedAtTheNextStart) {
    load_hiscores();
    // 100000 equals the top built-in score, so the new entry goes to slot 1, below it; a cursor of
    // 0 stores no letters.
    score = 100000;
    entry_cursor = 0;
    std::memcpy(hiscore_name, "--------", HISCORE_NAME_SIZE);
    insert_hiscore_and_save();
    EXPECT_EQ(hiscore_table[1].name[0], 0);
    EXPECT_EQ(hiscore_table[1].generated, 0);
    load_hiscores();
    EXPECT_TRUE(is_default_name(hiscore_table[1].name));
    // The reload gives the empty name a made-up one but keeps the flag at 0.
    EXPECT_EQ(hiscore_table[1].generated, 0);
}

TEST_F(HiscoreFile, TheCheaterTableTakesAScoreAboveItsCeiling) {
    write_bytes(FILE_NAME, {});
    load_hiscores();
    // One above CHEATER_SCORE puts the new entry at slot 0 of the cheater table.
    score = CHEATER_SCORE + 1;
    std::memcpy(hiscore_name, "ACE-----", HISCORE_NAME_SIZE);
    entry_cursor = 3;
    insert_hiscore_and_save();
    // Its nine remaining entries pass the test and get made-up names at the next start.
    load_hiscores();
    EXPECT_STREQ(hiscore_table[0].name, "ACE");
    for (int i = 1; i < HISCORE_COUNT; i++) {
        EXPECT_TRUE(is_default_name(hiscore_table[i].name)) << i;
        EXPECT_EQ(hiscore_table[i].score, CHEATER_SCORE);
    }
}

TEST_F(HiscoreFile, AFailedWriteIsSilentAndKeepsTheNewEntryInMemory) {
    // A directory with the file's name makes the write fail.
    std::filesystem::create_directory(FILE_NAME);
    score = 120000;
    std::memcpy(hiscore_name, "KIT-----", HISCORE_NAME_SIZE);
    entry_cursor = 3;
    insert_hiscore_and_save();
    // The insertion is kept in memory even though nothing was written.
    EXPECT_STREQ(hiscore_table[0].name, "KIT");
    EXPECT_TRUE(std::filesystem::is_directory(FILE_NAME));
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& item : std::filesystem::directory_iterator("."))
        files += item.is_regular_file();
    EXPECT_EQ(files, 0);
}

}  // namespace
