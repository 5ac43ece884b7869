// The level builder of the data set: every stage, boss arena, bonus level and the test level,
// grown column by column from a per-world description with a fixed-seed integer generator.
#pragma once
#include <cstdint>
#include <vector>

// Level file layout.
constexpr int LEV_ROWS = 30;
constexpr int LEV_MAX_COLS = 400;
constexpr int LEV_ENEMY_SLOTS = 32;
constexpr int LEV_MAP_OFFSET = 129;

// Tile codes with one meaning in every tileset.
enum LevelCode : uint8_t {
    CODE_BRICK = 1,  // 1 2 3, two stacked rows form a brick
    CODE_SURFACE_LEFT = 8,
    CODE_SURFACE = 9,
    CODE_SURFACE_RIGHT = 10,
    CODE_LIQUID = 11,
    CODE_ENTRANCE = 33,
    CODE_RUBY = 43,         // 43 44 over 83 84
    CODE_BONUS_BLOCK = 45,  // 45 46 47 over 85 86 87
    CODE_BUSH = 48,         // 48..53 over 88..93, a 6 x 2 decoration
    CODE_HAZARD_STRIP = 106,
    CODE_WARP = 159,  // 3 x 2 of 159
    CODE_CHECKPOINT = 199,
    CODE_PIT_DEPTH_TOP = 200,  // the dark inside of a pit: its top row, then the depth (empty)
    CODE_PIT_DEPTH = 207,
    CODE_EDGE_TOP_DROP_RIGHT = 120,  // ground whose right side drops into a pit (solid)
    CODE_EDGE_FILL_DROP_RIGHT = 121,
    CODE_EDGE_TOP_DROP_LEFT = 122,  // ground whose left side drops into a pit (solid)
    CODE_EDGE_FILL_DROP_LEFT = 123,
    CODE_EXIT = 239,
    CODE_EXIT_TOP = 255,  // exit cell in row 0
};

// Enemy types of the level file (the loader adds 1 to get the kind, and swaps some kinds by world).
enum EnemyType : uint8_t {
    ENEMY_WALKER = 0,
    ENEMY_ARMOURED = 1,
    ENEMY_CRAWLER = 2,
    ENEMY_BRUTE = 3,
    ENEMY_FLYER = 4,
    ENEMY_SPIKY = 5,
    ENEMY_BOBBER = 6,
    ENEMY_FAST_FLYER = 100,
};

// The worlds by the game's names for them, numbered as the game counts them (1..7).
enum World {
    WORLD_MOUNTAINS = 1,
    WORLD_SNOW,
    WORLD_CAVE,
    WORLD_WASTELAND,  // the lava world
    WORLD_DESERT,
    WORLD_LOWLANDS,  // the savannah
    WORLD_SWAMP,
};

// What a world's stages are made of; every code is meant for the class named beside it.
struct WorldMaterials {
    uint8_t top[3];          // ground surface (solid)
    uint8_t fill[3];         // ground body (solid)
    uint8_t step[2];         // stair and pillar blocks (solid)
    uint8_t platform;        // first code of a 3-wide floating platform (solid, codes p..p+2)
    uint8_t hazard;          // first code of a 4-wide hazard strip (hazard, codes h..h+3)
    bool liquid_pools;       // the world has pools of its liquid
    bool bushes;             // the tileset draws the 6 x 2 bush at 48
    uint8_t enemy_types[4];  // enemy types met in the world, easiest first
    // The world's character: extra weight of pits, steps, hazard strips, pools, platform
    // crossings and stairs in its stages.
    uint8_t flavour[6];
};

// By tileset 0..7, that is world - 1 (7: the test level).
extern const WorldMaterials world_materials[8];

// Tilesets the loader is given: world number - 1 for stages and bosses, 2 for bonus levels,
// 7 for the test level.
constexpr int BONUS_TILESET = 2;
constexpr int TEST_TILESET = 7;

// Level file bytes. world 1..7, stage 1..8; boss 1..7 ("boss7" is the chase); bonus 1..15.
std::vector<uint8_t> build_stage_level(int world, int stage);
std::vector<uint8_t> build_boss_level(int world);
std::vector<uint8_t> build_bonus_level(int number);
std::vector<uint8_t> build_test_level();
