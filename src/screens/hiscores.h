// The hiscore table: the ten best scores with their names, and its file "hiscores.dat".
//
// The file is the table's 160 bytes run through the archives' scrambler: ten 16-byte records
// of a name (8 characters and a NUL), a generated flag, two pad bytes and the score as a
// signed 32-bit little-endian number.
#pragma once
#include <array>
#include <cstdint>

constexpr int HISCORE_COUNT = 10;
constexpr int HISCORE_NAME_SIZE = 9;  // 8 characters and the NUL
constexpr int HISCORE_RECORD_SIZE = 16;
constexpr int HISCORE_FILE_SIZE = HISCORE_COUNT * HISCORE_RECORD_SIZE;
// The score of every entry of the table that replaces a file which is not the game's own.
constexpr int CHEATER_SCORE = 5000000;
// Scores the game can reach; a file holding any other is not the game's own.
constexpr int HISCORE_MAX_SCORE = 9999999;
constexpr int DEFAULT_HISCORE_NAME_COUNT = 14;

struct HiscoreEntry {
    char name[HISCORE_NAME_SIZE];
    uint8_t generated;  // 1: a made-up entry renamed at each start; 0: typed by a player
    uint8_t pad[2];
    int32_t score;
};

// Best first.
extern std::array<HiscoreEntry, HISCORE_COUNT> hiscore_table;
extern const std::array<const char*, DEFAULT_HISCORE_NAME_COUNT> default_hiscore_names;
// The name being typed on the entry wheel: eight symbols, '-' where none was typed yet.
extern char hiscore_name[HISCORE_NAME_SIZE];

// The table as the game knows it before any file: no names, generated, 100000 down to 10000.
void reset_hiscore_table();
// The table's file image (unscrambled) and back.
void pack_hiscores(const std::array<HiscoreEntry, HISCORE_COUNT>& table, uint8_t* bytes);
void unpack_hiscores(const uint8_t* bytes, std::array<HiscoreEntry, HISCORE_COUNT>& table);

// Reads the file into the table at start-up: a file that is not the game's own gives ten
// "CHEATER" entries; entries without a typed name get made-up names; no file gives the
// built-in table with made-up names.
void load_hiscores();
// Puts score with the name typed so far (hiscore_name cut at entry_cursor) into the table and
// rewrites the file. The caller checks that score beats the last entry.
void insert_hiscore_and_save();
// Writes the table to the file; 0 on success, silent otherwise.
int save_hiscores();
