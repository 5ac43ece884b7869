// The level file loader and the map cell accessors.
#include "gameplay/level.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gameplay/blocks.h"
#include "gameplay/contacts.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "platform/archive.h"
#include "platform/random.h"
#include "platform/tile_tables.h"

// Loads a level file into a two-plane tile map and answers bounded queries on it. parse_level
// copies the file's column bytes into a scratch buffer and visits every cell column by column.
// Each visit places the code on a plane, marks multi-cell block patterns, folds warp blocks,
// counts rubies and notes bonus-block cells that can hide items. After the scan it hides
// power-ups, may hide rubies in bricks and places the enemies. It then copies level_loaded into
// level and lists the bonus entrances from that copy. Each parse resets the scratch buffer and the
// candidate list, so parses never mix.
LevelMap level_loaded{};
LevelMap level{};
LevelMap bonus_return_loaded{};
LevelMap bonus_return_map{};

int rubies_in_level = 0;
int last_ruby_col = 0;
int last_ruby_row = 0;
std::array<int32_t, MAX_BONUS_ENTRIES> bonus_entry_cells{};
int bonus_entry_count = 0;

namespace {

// 239 doubles as the end-of-map marker for count_columns and as the exit that an alias of 255
// becomes.
constexpr int EXIT_CODE = 239;
constexpr int EXIT_ALIAS_CODE = 255;
constexpr int LIQUID_ALIAS_CODE = 6;
constexpr int RUBY_ANCHOR_CODE = 43;
constexpr int BONUS_BLOCK_ANCHOR_CODE = 45;
constexpr int WARP_BLOCK_CODE = 159;
constexpr int CHECKPOINT_CODE = 199;
constexpr int FIRST_MARKER_CODE = 60;
constexpr int LAST_MARKER_CODE = 63;
constexpr int BONUS_ARCHIVE = 12;
constexpr int TYPE_FLOATER = 100;
constexpr int LAST_PLAIN_TYPE = 11;
constexpr int FOOTING_LAST_ROW = MAP_ROWS - 1;
// Bounds the random redraws in hide_powerups before it switches to a sequential walk.
constexpr int MAX_ITEM_DRAWS = 10000;

// What the parser works on: the map bytes of the columns read, zero beyond them.
struct LevelBytes {
    uint8_t cells[MAP_CELLS];
    int columns;
};

LevelBytes file_map;
std::array<int32_t, MAX_ITEM_CANDIDATES> item_candidates;
int item_candidate_count;

// Worlds outside the tables fall back to 0; for example, -1 and WORLD_TABLE_COUNT both give 0.
int clamp_world(int world) {
    return world < 0 || world >= WORLD_TABLE_COUNT ? 0 : world;
}

// File byte of a cell of the map read; -1 outside it (so no pattern matches there).
int file_code(int col, int row) {
    if (col < 0 || col >= file_map.columns || row < 0 || row >= MAP_ROWS) return -1;
    return file_map.cells[cell_index(col, row)];
}

void set_file_code(int col, int row, int code) {
    if (col < 0 || col >= file_map.columns || row < 0 || row >= MAP_ROWS) return;
    file_map.cells[cell_index(col, row)] = static_cast<uint8_t>(code);
}

// Classes that hold nothing up: the loader places no enemy on them, and an item candidate needs
// one of them in the three cells above it.
bool gives_no_footing(int cls) {
    return cls == TILE_EMPTY || cls == TILE_HAZARD || cls == TILE_RUBY || cls == TILE_HIDDEN ||
           cls == TILE_EXIT;
}

// Whole 30-byte columns after the 129-byte header, capped at 400; a trailing partial column is
// dropped. A column that starts 239 followed by anything else ends the map before it. For example,
// a length of 429 gives 10 columns, and a column 7 that starts 239, 0 cuts that to 7.
int count_columns(const uint8_t* bytes, int length) {
    int available = length > LEVEL_MAP_OFFSET ? (length - LEVEL_MAP_OFFSET) / MAP_ROWS : 0;
    if (available > MAP_MAX_COLUMNS) available = MAP_MAX_COLUMNS;
    for (int c = 0; c < available; ++c) {
        const uint8_t* column = bytes + LEVEL_MAP_OFFSET + c * MAP_ROWS;
        if (column[0] == EXIT_CODE && column[1] != EXIT_CODE) return c;
    }
    return available;
}

uint16_t* plane_tiles(LevelMap& map, int plane) {
    return plane == 0 ? map.tiles0 : map.tiles1;
}
uint16_t* plane_marks(LevelMap& map, int plane) {
    return plane == 0 ? map.marks0 : map.marks1;
}

// Solid, ruby, entrance and crumble classes always go to plane 0; otherwise the world's plane
// table decides, and codes outside that table go to plane 0.
int choose_plane(int world, int code) {
    const int cls = tile_class(world, code);
    if (cls == TILE_SOLID || cls == TILE_RUBY || cls == TILE_ENTRANCE || cls == TILE_CRUMBLE)
        return 0;
    if (code < 0 || code >= TILE_CODE_COUNT) return 0;
    return tile_planes[world][code] != 0 ? 1 : 0;
}

// Expects codes laid out 40 to a tileset row: with first_code 80, the cell at dx 1, dy 1 must hold
// 121. Rows below the map and cells past the plane's end are skipped, so a pattern clipped there
// still matches. Cells past the columns read give -1 and fail the match.
bool pattern_matches(const BlockPattern& pattern, int col, int row) {
    const bool liquid = pattern.first_code == LIQUID_CODE;
    for (int dx = 0; dx < pattern.width; ++dx) {
        for (int dy = 0; dy < pattern.height; ++dy) {
            const int r = row + dy;
            if (r >= MAP_ROWS || cell_index(col + dx, r) >= MAP_CELLS) continue;
            // The liquid body is 64 cells of the same code.
            const int expected = liquid ? LIQUID_CODE : pattern.first_code + dx + 40 * dy;
            if (file_code(col + dx, r) != expected) return false;
        }
    }
    return true;
}

// Top-row cells get 0xF000 + 256 * dx + index and lower cells get MARK_COVERED. For pattern 3, the
// top cell at dx 1 gets 0xF103. Being non-zero, these marks stop parse_cell from starting anything
// on the covered cells.
void mark_pattern(uint16_t* marks, const BlockPattern& pattern, int index, int col, int row) {
    for (int dx = 0; dx < pattern.width; ++dx) {
        for (int dy = 0; dy < pattern.height; ++dy) {
            const int r = row + dy;
            const int cell = cell_index(col + dx, r);
            if (r >= MAP_ROWS || cell >= MAP_CELLS) continue;
            marks[cell] =
                dy == 0 ? static_cast<uint16_t>(MARK_TOP_COLUMN + dx * 256 + index) : MARK_COVERED;
        }
    }
    // The anchor overrides its top-row mark with index + 1, so the anchor of pattern 3 holds 4.
    marks[cell_index(col, row)] = static_cast<uint16_t>(index + 1);
}

// The first matching pattern wins, and a pattern whose first_code is 0 ends the world's list.
void search_pattern(int world, uint16_t* marks, int code, int col, int row) {
    for (int i = 0; i < BLOCK_PATTERN_COUNT; ++i) {
        const BlockPattern& pattern = block_patterns[world][i];
        if (pattern.first_code == 0) return;
        if (pattern.first_code != code) continue;
        // Liquid bodies anchor only on cells whose column and row are both multiples of 8.
        if (code == LIQUID_CODE && (col % 8 != 0 || row % 8 != 0)) continue;
        if (!pattern_matches(pattern, col, row)) continue;
        mark_pattern(marks, pattern, i, col, row);
        return;
    }
}

// A 3x2 block of 159 keeps only its bottom-middle cell.
void fold_warp_block(int col, int row) {
    if (col < 1 || col > MAP_MAX_COLUMNS - 2 || row < 1) return;
    if (file_code(col - 1, row - 1) != WARP_BLOCK_CODE ||
        file_code(col, row - 1) != WARP_BLOCK_CODE ||
        file_code(col + 1, row - 1) != WARP_BLOCK_CODE)
        return;
    const int cells[5][2] = {
        {col - 1, row - 1}, {col, row - 1}, {col + 1, row - 1}, {col - 1, row}, {col + 1, row}};
    // In column-major order, the left column and the cell above are already placed in
    // level_loaded, so they are cleared there as well. The cell to the upper right is cleared in
    // the scratch bytes, so its later visit places 0.
    for (const auto& cell : cells) {
        set_file_code(cell[0], cell[1], 0);
        set_map_tile(level_loaded, 0, cell[0], cell[1], 0);
    }
}

// Rows 0 and 1 are never candidates, and the look upward stops at row 1. The stored cell is one
// column right of the anchor and one row down: an anchor at (10, 5) stores 11 * 30 + 6 = 336.
// Because each anchor cell is visited once, no candidate is stored twice.
void note_item_candidate(int world, int col, int row) {
    if (row < 2) return;
    bool open_above = false;
    for (int up = 1; up <= 3; ++up) {
        const int r = row - up;
        if (r < 1) break;
        if (gives_no_footing(tile_class(world, file_code(col, r)))) open_above = true;
    }
    if (!open_above || item_candidate_count >= MAX_ITEM_CANDIDATES) return;
    item_candidates[item_candidate_count++] = cell_index(col + 1, row + 1);
}

// The code is placed on its plane even when an earlier pattern covers the cell. Everything after
// the mark test, including the exit alias, applies only to uncovered cells.
void parse_cell(int world, int archive, int col, int row) {
    const int code = file_code(col, row);
    if (archive != BONUS_ARCHIVE && code == RUBY_ANCHOR_CODE) {
        ++rubies_in_level;
        last_ruby_col = col;
        last_ruby_row = row;
    }
    // Only cells of the scratch buffer and already-placed tiles change here; this cell's own code
    // was read before the fold.
    if (code == WARP_BLOCK_CODE) fold_warp_block(col, row);

    const int plane = choose_plane(world, code);
    const int cell = cell_index(col, row);
    plane_tiles(level_loaded, plane)[cell] = static_cast<uint16_t>(code);
    uint16_t* marks = plane_marks(level_loaded, plane);
    if (marks[cell] != 0) return;

    search_pattern(world, marks, code, col, row);
    if (code == BONUS_BLOCK_ANCHOR_CODE) note_item_candidate(world, col, row);
    // Markers 60..63 that start no pattern become lone marks 54..57.
    if (code >= FIRST_MARKER_CODE && code <= LAST_MARKER_CODE && marks[cell] == 0)
        marks[cell] = static_cast<uint16_t>(code - FIRST_MARKER_CODE + MARK_LONE_MARKER);
    if (code == CHECKPOINT_CODE) {
        // The checkpoint is stored one column left of and one row above its tile.
        level_loaded.checkpoint_col = col - 1;
        level_loaded.checkpoint_row = row - 1;
    }
    // Plane 0 receives 239 whichever plane the 255 itself went to.
    if (code == EXIT_ALIAS_CODE) level_loaded.tiles0[cell] = EXIT_CODE;
}

// The number of items is one per 12 candidates, at least 1 and at most 6; there are none when no
// candidate exists or player_shield is set. For example, 30 candidates give 2 items and 100 give
// 6. Because n never exceeds the candidate count and candidates are distinct, a free one always
// exists. Only the cell field of each slot is written here.
void hide_powerups() {
    int n = 0;
    if (item_candidate_count > 0 && player_shield == 0) {
        n = item_candidate_count / 12;
        if (n == 0) n = 1;
        if (n > MAX_POWERUP_ITEMS) n = MAX_POWERUP_ITEMS;
    }
    for (int i = 0; i < n; ++i) {
        // Redraw while the candidate is taken; a source that keeps repeating itself falls back
        // to the first free candidate so loading always ends.
        for (int draw = 0;; ++draw) {
            const int k =
                draw < MAX_ITEM_DRAWS
                    ? static_cast<int>(static_cast<unsigned>(game_rand()) % item_candidate_count)
                    : draw % item_candidate_count;
            bool taken = false;
            for (int j = 0; j < i; ++j)
                taken = taken || powerup_items[j].cell == item_candidates[k];
            if (!taken) {
                powerup_items[i].cell = item_candidates[k];
                break;
            }
        }
    }
    for (int i = n; i < MAX_POWERUP_ITEMS; ++i) powerup_items[i].cell = NO_ITEM_CELL;
}

// A brick qualifies when its plane-0 code is 2, its left and upper-left neighbours hold mark 2,
// and the four plane-0 cells below it are empty. It then has a 12 in 128 chance. The cell recorded
// is the upper-left one, holding 1 to 3 rubies. Rows stop at 24, so the look below stays within
// row 28.
void hide_rubies_in_bricks(int columns) {
    hidden_ruby_brick_count = 0;
    for (int c = 1; c < columns; ++c) {
        for (int r = 1; r <= 24; ++r) {
            if (hidden_ruby_brick_count >= MAX_HIDDEN_RUBY_BRICKS) return;
            if (level_loaded.tiles0[cell_index(c, r)] != 2) continue;
            if (level_loaded.marks0[cell_index(c - 1, r)] != 2 ||
                level_loaded.marks0[cell_index(c - 1, r - 1)] != 2)
                continue;
            bool clear_below = true;
            for (int d = 1; d <= 4; ++d)
                clear_below = clear_below && map_class(level_loaded, 0, c, r + d) == TILE_EMPTY;
            if (!clear_below) continue;
            if ((game_rand() & 127) > 11) continue;
            HiddenRubyBrick& brick = hidden_ruby_bricks[hidden_ruby_brick_count++];
            brick.cell = cell_index(c - 1, r - 1);
            brick.rubies = 1 + static_cast<int>(static_cast<unsigned>(game_rand()) % 3);
        }
    }
}

// The kind is the file type plus one, remapped by world; for example, type 2 in world 4 gives kind
// 3, which becomes 8. direction defaults to -1, is -2 for type 100 and is 0 for kind 7.
int enemy_kind_for(int type, int world, int* direction) {
    int kind = type + 1;
    *direction = -1;
    if (type == TYPE_FLOATER) {
        *direction = -2;
        return (world >= 3 && world <= 5) ? 9 : 5;
    }
    if (kind == 7) {
        *direction = 0;
        return (world >= 2 && world <= 4) ? 10 : 7;
    }
    if (kind == 3 && (world == 4 || world == 5)) kind = 8;
    if (kind == 1 && world == 1) kind = 12;
    if (kind == 5 && world >= 3 && world <= 5) kind = 9;
    if (kind == 6 && (world == 3 || world == 5 || world == 6)) kind = 11;
    return kind;
}

// Whether the loaded map's main plane gives an enemy footing at the cell.
bool loaded_footing_at(int col, int row) {
    return !gives_no_footing(map_class(level_loaded, 0, col, row));
}

// Unlike gives_no_footing, this counts exit tiles as walls; cells outside the map are no wall.
bool wall_at(int col, int row) {
    const int cls = map_class(level_loaded, 0, col, row);
    return !(cls == TILE_EMPTY || cls == TILE_HAZARD || cls == TILE_RUBY || cls == TILE_HIDDEN);
}

// Returns 1 when there is footing neither at column c - 1 nor at column c + 3, or when c is 397 or
// more with no footing to the left. Otherwise it returns 1 only when walls flank row f - 1 at both
// c - 1 and c + 3. The c <= 396 test keeps c + 3 within the 400 columns.
int parked_at(int c, int f) {
    const bool walls_both_sides =
        c >= 1 && f >= 1 && c <= 396 && wall_at(c - 1, f - 1) && wall_at(c + 3, f - 1);
    if (c >= 1 && loaded_footing_at(c - 1, f)) return walls_both_sides;
    if (c >= 397) return 1;
    if (!loaded_footing_at(c + 3, f)) return 1;
    return walls_both_sides;
}

void load_enemy(const uint8_t* bytes, int length, int world, int columns, int slot) {
    Enemy& enemy = enemies[slot];
    enemy = Enemy{};
    // Each record is type, column high byte, column low byte and row, starting after the first
    // file byte.
    const int at = 1 + 4 * slot;
    if (at + 3 >= length) return;  // past the end of the file: an empty slot
    const int type = bytes[at];
    const int col = bytes[at + 1] * 256 + bytes[at + 2];
    const int row = bytes[at + 3];
    // An all-zero record leaves a reset slot marked by direction -1.
    if (type == 0 && col == 0 && row == 0) {
        enemy.direction = -1;
        return;
    }
    // Undefined types and enemies beyond the map's right end stay empty.
    if ((type > LAST_PLAIN_TYPE && type != TYPE_FLOATER) || col >= columns) return;
    enemy.x = 8 * col;
    enemy.y = 8 * row;
    enemy.kind = enemy_kind_for(type, world, &enemy.direction);
    // Kinds 5 and 9 keep the position given in the file.
    if (enemy.kind == 5 || enemy.kind == 9) return;
    // The enemy drops to the first footing at or below its row. For example, row 10 with footing
    // at row 14 and a height of 16 gives y = 112 - 16 = 96.
    for (int f = row; f <= FOOTING_LAST_ROW; ++f) {
        if (!loaded_footing_at(col, f)) continue;
        enemy.y = 8 * f - enemy_height(enemy.kind);
        enemy.parked = parked_at(col, f);
        return;
    }
    // No footing down to the map's bottom: it keeps its place and falls from there.
}

// Records the leftmost cell of each horizontal entrance run in the working map, in column-major
// order. Column 0 is never scanned, and runs beyond the eighth are dropped.
void find_bonus_entries(int columns) {
    bonus_entry_count = 0;
    for (int c = 1; c < columns; ++c) {
        for (int r = 0; r < MAP_ROWS; ++r) {
            if (map_class(level, 0, c, r) != TILE_ENTRANCE ||
                map_class(level, 0, c - 1, r) == TILE_ENTRANCE)
                continue;
            if (bonus_entry_count < MAX_BONUS_ENTRIES)
                bonus_entry_cells[bonus_entry_count++] = cell_index(c, r);
        }
    }
}

}  // namespace

// The width is divided by 8 and clamped to 0..400.
int map_columns(const LevelMap& map) {
    const int columns = map.width_px / CELL_SIZE;
    if (columns < 0) return 0;
    return columns > MAP_MAX_COLUMNS ? MAP_MAX_COLUMNS : columns;
}

bool cell_in_map(const LevelMap& map, int col, int row) {
    return col >= 0 && col < map_columns(map) && row >= 0 && row < MAP_ROWS;
}

int map_tile(const LevelMap& map, int plane, int col, int row) {
    if (!cell_in_map(map, col, row)) return 0;
    return plane == 0 ? map.tiles0[cell_index(col, row)] : map.tiles1[cell_index(col, row)];
}

int map_class(const LevelMap& map, int plane, int col, int row) {
    if (!cell_in_map(map, col, row)) return TILE_EMPTY;
    return tile_class(map.world, map_tile(map, plane, col, row));
}

bool is_passable_class(int cls) {
    return cls == TILE_EMPTY || cls == TILE_HAZARD || cls == TILE_RUBY || cls == TILE_MARKER ||
           cls == TILE_EXIT;
}

// A liquid code is tested before the hazard class, so a cell that is both reports a pit.
int hazard_at(int col, int row) {
    if (!cell_in_map(level, col, row)) return HAZARD_NONE;
    for (int plane = 0; plane < 2; ++plane)
        if (map_tile(level, plane, col, row) == LIQUID_CODE) return HAZARD_PIT;
    for (int plane = 0; plane < 2; ++plane)
        if (map_class(level, plane, col, row) == TILE_HAZARD) return HAZARD_HURTS;
    if (row > MAP_ROWS - 2) return HAZARD_NONE;
    for (int plane = 0; plane < 2; ++plane) {
        if (map_class(level, plane, col, row) == TILE_MARKER &&
            map_class(level, plane, col, row + 1) != TILE_HAZARD)
            return HAZARD_HURTS;
    }
    return HAZARD_NONE;
}

bool pit_or_hazard_at(int col, int row) {
    return hazard_at(col, row) != HAZARD_NONE;
}

// Unlike cell_in_map, this does not cap the column at 400.
bool column_in_map(int col) {
    return col >= 0 && col * CELL_SIZE < level.width_px;
}

void set_map_tile(LevelMap& map, int plane, int col, int row, int code) {
    if (!cell_in_map(map, col, row)) return;
    plane_tiles(map, plane)[cell_index(col, row)] = static_cast<uint16_t>(code);
}

void parse_level(const uint8_t* bytes, int length, int world, int archive, const char* name) {
    // A null or negative input parses as an empty map; every enemy slot then ends up reset,
    // because its record lies past the end.
    if (bytes == nullptr || length < 0) length = 0;
    world = clamp_world(world);
    std::memset(&level_loaded, 0, sizeof level_loaded);
    // A bonus parse keeps the stage's ruby count and last ruby cell.
    if (archive != BONUS_ARCHIVE) rubies_in_level = 0;

    const int columns = length > 0 ? count_columns(bytes, length) : 0;
    std::memset(&file_map, 0, sizeof file_map);
    file_map.columns = columns;
    if (columns > 0)
        std::memcpy(file_map.cells, bytes + LEVEL_MAP_OFFSET,
                    static_cast<size_t>(columns) * MAP_ROWS);
    // Liquid written as 6 is the same body as 11, also for the cells a pattern test looks ahead to.
    for (uint8_t& code : file_map.cells) {
        if (code == LIQUID_ALIAS_CODE) code = LIQUID_CODE;
    }
    item_candidate_count = 0;

    // The map is read with its own tileset so class lookups see the right world while parsing.
    level_loaded.world = world;
    // The width is set before the scan because set_map_tile in fold_warp_block, and the map_class
    // calls after the scan, bound cells by it.
    level_loaded.width_px = columns * CELL_SIZE;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < MAP_ROWS; ++r) parse_cell(world, archive, c, r);
    }

    hide_powerups();
    // Boss levels are recognised by a name starting with "boss".
    const bool boss_level = name != nullptr && std::strncmp(name, "boss", 4) == 0;
    if (boss_level) {
        hidden_ruby_brick_count = 0;  // the list would hold cells of the previous stage's map
    } else if (archive != BONUS_ARCHIVE) {
        hide_rubies_in_bricks(columns);
    }
    for (int i = 0; i < LEVEL_ENEMY_RECORDS; ++i) load_enemy(bytes, length, world, columns, i);

    level_loaded.world = world;
    // find_bonus_entries reads the working map, so the copy must come first.
    std::memcpy(&level, &level_loaded, sizeof level);
    find_bonus_entries(columns);
}

// The level bytes are freed after parsing; parse_level copies the map and reads the enemy records
// while it runs.
void load_level(const char* name, int world, int archive) {
    int size = 0;
    uint8_t* bytes = nullptr;
    if (std::strcmp(name, "test") == 0) {
        char path[256];
        std::snprintf(path, sizeof path, "%s%s.%s", data_dir, "test", "lev");
        bytes = load_file(path, &size);
    } else {
        bytes = load_resource(archive, name, "lev", &size);
    }
    // Both a failed read and an empty file end in the same error.
    if (bytes == nullptr || size <= 0) {
        std::free(bytes);
        exit_with_error("Unable to load level", name);
    }
    parse_level(bytes, size, world, archive, name);
    std::free(bytes);
}
