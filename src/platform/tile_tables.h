// Per-world tile tables shared by the level loader and the tileset cutter.
#pragma once
#include <array>
#include <cstdint>

constexpr int WORLD_TABLE_COUNT = 8;  // tilesets 0..7 (index 7: the test level)
constexpr int TILE_CODE_COUNT = 360;
constexpr int BLOCK_PATTERN_COUNT = 53;

enum TileClass : uint8_t {
    TILE_EMPTY = 0,
    TILE_SOLID = 1,
    TILE_HAZARD = 2,
    TILE_RUBY = 3,
    TILE_BONUS_BLOCK = 4,
    TILE_ENTRANCE = 5,
    TILE_CRUMBLE = 6,
    TILE_MARKER = 7,
    TILE_HIDDEN = 9,
    TILE_EXIT = 10,
};

// The liquid: pattern 0's code, a pit that drowns the heroine.
constexpr int LIQUID_CODE = 11;

struct BlockPattern {
    int32_t first_code;
    int32_t width;
    int32_t height;
    int32_t frames;
};

extern const uint8_t tile_attributes[WORLD_TABLE_COUNT][TILE_CODE_COUNT];
extern const uint8_t tile_planes[WORLD_TABLE_COUNT][TILE_CODE_COUNT];
extern const BlockPattern block_patterns[WORLD_TABLE_COUNT][BLOCK_PATTERN_COUNT];

// Class of a code in a tileset; codes outside the tables are empty. Inline: the map drawing
// and the heroine's collisions ask it for hundreds of cells each frame.
inline int tile_class(int world, int code) {
    if (world < 0 || world >= WORLD_TABLE_COUNT || code < 0 || code >= TILE_CODE_COUNT)
        return TILE_EMPTY;
    return tile_attributes[world][code];
}
