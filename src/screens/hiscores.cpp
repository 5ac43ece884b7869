/*
 * Keeps the ten-entry hiscore table in memory and moves it to and from its scrambled file.
 * load_hiscores resets the table to the compile-time built-in one and lays the unscrambled file
 * image over it. It then either swaps in the cheater table when any entry fails entry_valid, or
 * gives made-up names to generated and nameless entries. insert_hiscore_and_save shifts lower
 * entries down, fills the freed slot with the typed name and score, and hands over to
 * save_hiscores, which scrambles a packed copy.
 */
#include "screens/hiscores.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstring>

#include "gameplay/contacts.h"
#include "platform/archive.h"
#include "platform/random.h"
#include "screens/wheel.h"

// Names stay zero-filled and scores fall by 10000 a row: row 0 holds 100000 and row 9 holds 10000.
static constexpr std::array<HiscoreEntry, HISCORE_COUNT> built_in_table() {
    std::array<HiscoreEntry, HISCORE_COUNT> table{};
    for (int i = 0; i < HISCORE_COUNT; i++) {
        table[i].generated = 1;
        table[i].score = 100000 - 10000 * i;
    }
    return table;
}

std::array<HiscoreEntry, HISCORE_COUNT> hiscore_table = built_in_table();
char hiscore_name[HISCORE_NAME_SIZE] = "--------";

const std::array<const char*, DEFAULT_HISCORE_NAME_COUNT> default_hiscore_names = {
    "BRAMBLE",  "CINDER", "FENNEC", "GORSE",  "HALCYON", "JUNCO",  "KESTREL",
    "LARKSPUR", "MARTEN", "NETTLE", "OSPREY", "PLOVER",  "SORREL", "WREN",
};

static const char CHEATER_NAME[] = "CHEATER";

void reset_hiscore_table() {
    hiscore_table = built_in_table();
}

// Writes the bytes low first whatever the host's byte order, so the file reads the same on any
// machine.
static void put_le32(uint8_t* p, int32_t value) {
    const uint32_t v = uint32_t(value);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

static int32_t get_le32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}

// Record layout: name in bytes 0 to 8, generated flag at 9, pad at 10 and 11, score at 12 to 15.
// Record i starts at byte 16 * i.
void pack_hiscores(const std::array<HiscoreEntry, HISCORE_COUNT>& table, uint8_t* bytes) {
    for (int i = 0; i < HISCORE_COUNT; i++) {
        uint8_t* record = bytes + i * HISCORE_RECORD_SIZE;
        std::memcpy(record, table[i].name, HISCORE_NAME_SIZE);
        record[9] = table[i].generated;
        record[10] = table[i].pad[0];
        record[11] = table[i].pad[1];
        put_le32(record + 12, table[i].score);
    }
}

void unpack_hiscores(const uint8_t* bytes, std::array<HiscoreEntry, HISCORE_COUNT>& table) {
    for (int i = 0; i < HISCORE_COUNT; i++) {
        const uint8_t* record = bytes + i * HISCORE_RECORD_SIZE;
        std::memcpy(table[i].name, record, HISCORE_NAME_SIZE);
        table[i].generated = record[9];
        table[i].pad[0] = record[10];
        table[i].pad[1] = record[11];
        table[i].score = get_le32(record + 12);
    }
}

// Zero-fills first and copies at most 8 characters, so the name is always NUL-terminated and its
// unused bytes are 0 in the file image.
static void set_name(HiscoreEntry& entry, const char* name) {
    std::memset(entry.name, 0, sizeof entry.name);
    for (int i = 0; i < HISCORE_NAME_SIZE - 1 && name[i]; i++) entry.name[i] = name[i];
}

// A made-up name that no other generated entry of this start carries.
static void give_default_name(HiscoreEntry& entry,
                              std::array<bool, DEFAULT_HISCORE_NAME_COUNT>& used) {
    // The correction keeps k in range if game_rand can return a negative value. Taken names are
    // skipped by stepping to the next free one. With 14 names and at most 10 entries per load, a
    // free name always exists, so the loop ends.
    int k = game_rand() % DEFAULT_HISCORE_NAME_COUNT;
    if (k < 0) k += DEFAULT_HISCORE_NAME_COUNT;
    while (used[k]) k = (k + 1) % DEFAULT_HISCORE_NAME_COUNT;
    set_name(entry, default_hiscore_names[k]);
    used[k] = true;
}

// An entry whose ninth name byte is not NUL, or whose score lies outside 0 to HISCORE_MAX_SCORE,
// marks the file as not the game's own.
static bool entry_valid(const HiscoreEntry& entry) {
    return entry.name[HISCORE_NAME_SIZE - 1] == 0 && entry.score >= 0 &&
           entry.score <= HISCORE_MAX_SCORE;
}

// Rewrites all ten rows, including any that load_hiscores had already renamed.
static void make_cheater_table() {
    for (HiscoreEntry& entry : hiscore_table) {
        set_name(entry, CHEATER_NAME);
        entry.generated = 1;
        entry.score = CHEATER_SCORE;
    }
}

void load_hiscores() {
    std::array<bool, DEFAULT_HISCORE_NAME_COUNT> used{};
    reset_hiscore_table();
    // Without a file, the generator is seeded from the tick count so the made-up names differ from
    // start to start.
    FILE* file = std::fopen(build_data_path("hiscores", "dat"), "rb");
    if (!file) {
        game_srand(SDL_GetTicks());
        for (HiscoreEntry& entry : hiscore_table) give_default_name(entry, used);
        return;
    }
    // A short file replaces only the bytes it has; the rest keep the built-in table's bytes.
    uint8_t image[HISCORE_FILE_SIZE];
    pack_hiscores(hiscore_table, image);
    const size_t got = std::fread(image, 1, sizeof image, file);
    (void)got;
    std::fclose(file);
    unscramble_bytes(image, HISCORE_FILE_SIZE, SCRAMBLE_SEED);
    unpack_hiscores(image, hiscore_table);
    for (HiscoreEntry& entry : hiscore_table) {
        // The first invalid entry stops the pass, so every later entry is left to
        // make_cheater_table.
        if (!entry_valid(entry)) {
            make_cheater_table();
            return;
        }
        if (entry.name[0] == 0 || entry.generated == 1) give_default_name(entry, used);
    }
}

int save_hiscores() {
    // The live table stays as it is: the scrambled bytes are a copy.
    uint8_t image[HISCORE_FILE_SIZE];
    pack_hiscores(hiscore_table, image);
    scramble_bytes(image, HISCORE_FILE_SIZE, SCRAMBLE_SEED);
    return write_file_atomic(build_data_path("hiscores", "dat"), image, HISCORE_FILE_SIZE);
}

// Walks up from row 8, moving each lower score down one row; the old row 9 is dropped. Example
// with the built-in table and score 55000: rows 8 to 5 move down, row 4 (60000) stops the walk,
// and the new entry lands in row 5. An equal score stays above the new one.
void insert_hiscore_and_save() {
    int k = HISCORE_COUNT - 2;
    while (k >= 0 && hiscore_table[k].score < score) {
        hiscore_table[k + 1] = hiscore_table[k];
        k--;
    }
    HiscoreEntry& slot = hiscore_table[k + 1];
    // entry_cursor is clamped to 0 to 8, and hiscore_name itself is cut there, so the global keeps
    // the shortened name.
    int cut = entry_cursor;
    if (cut < 0) cut = 0;
    if (cut > HISCORE_NAME_SIZE - 1) cut = HISCORE_NAME_SIZE - 1;
    hiscore_name[cut] = 0;
    set_name(slot, hiscore_name);
    slot.score = score;
    slot.generated = 0;
    save_hiscores();
}
