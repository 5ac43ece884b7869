// One stage's map: the two tile planes with their pattern marks, and the level file loader.
#pragma once
#include <array>
#include <cstdint>

constexpr int MAP_ROWS = 30;
constexpr int MAP_MAX_COLUMNS = 400;
constexpr int MAP_CELLS = MAP_ROWS * MAP_MAX_COLUMNS;  // 12000
constexpr int CELL_SIZE = 8;
constexpr int NO_ITEM_CELL = 12001;  // a power-up slot that hides nothing
constexpr int MAX_BONUS_ENTRIES = 8;
constexpr int MAX_ITEM_CANDIDATES = 1000;

// Level file layout: one unused byte, 32 enemy records of 4 bytes, then 30 bytes per column.
constexpr int LEVEL_ENEMY_RECORDS = 32;
constexpr int LEVEL_MAP_OFFSET = 129;

// Marks of the pattern planes.
constexpr uint16_t MARK_COVERED = 0xFFFF;
constexpr uint16_t MARK_TOP_COLUMN = 0xF000;  // + 256 * column + pattern
constexpr uint16_t MARK_LONE_MARKER = 54;     // 54..57: lone animated tile 0..3

struct LevelMap {
    int32_t width_px;
    int32_t world;
    int32_t checkpoint_col;
    int32_t checkpoint_row;
    uint16_t tiles0[MAP_CELLS];
    uint16_t tiles1[MAP_CELLS];
    uint16_t marks0[MAP_CELLS];
    uint16_t marks1[MAP_CELLS];
};

extern LevelMap level_loaded;         // the map as loaded, kept for restarts
extern LevelMap level;                // the working map of the attempt
extern LevelMap bonus_return_loaded;  // both maps of a stage while a bonus stage runs
extern LevelMap bonus_return_map;

extern int rubies_in_level;
extern int last_ruby_col;
extern int last_ruby_row;
extern std::array<int32_t, MAX_BONUS_ENTRIES> bonus_entry_cells;
extern int bonus_entry_count;

constexpr int cell_index(int col, int row) {
    return col * MAP_ROWS + row;
}
// Columns of a map (width in pixels / 8), kept within the planes.
int map_columns(const LevelMap& map);
// True when the cell lies in columns 0 .. width - 1 and rows 0 .. 29.
bool cell_in_map(const LevelMap& map, int col, int row);
// Code of a cell in plane 0 or 1; 0 for every cell outside the map.
int map_tile(const LevelMap& map, int plane, int col, int row);
// Class of a cell's code in plane 0 or 1; empty outside the map.
int map_class(const LevelMap& map, int plane, int col, int row);
// Classes that the heroine, enemies, items and shots pass through: empty, hazard, ruby,
// marker and exit.
bool is_passable_class(int cls);
// What a cell of the working map does to whoever enters it: liquid (code 11) in either plane is
// a pit; a hazard in either plane, or an animated marker over anything but a hazard (rows 0..28),
// hurts. Cells outside the map are nothing.
enum HazardKind { HAZARD_NONE = 0, HAZARD_HURTS = 1, HAZARD_PIT = 2 };
int hazard_at(int col, int row);
// A cell that walkers, items and the start search keep out of: any hazard_at.
bool pit_or_hazard_at(int col, int row);
// True when column col lies within the working map `level`.
bool column_in_map(int col);
// Writes a code into a plane of the map; cells outside the map are left alone.
void set_map_tile(LevelMap& map, int plane, int col, int row, int code);

// Builds the level from the bytes of a level file (which it does not change). world is the
// tileset 0..7, archive the slot the file came from (12 for bonus levels), name its resource name.
void parse_level(const uint8_t* bytes, int length, int world, int archive, const char* name);
// Reads "name".lev from the archive slot (or the plain file test.lev for "test") and parses it.
// A missing or empty level ends the program with "Unable to load level".
void load_level(const char* name, int world, int archive);
