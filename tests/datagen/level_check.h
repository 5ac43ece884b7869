// A checker for level files: the rules every level of the data set keeps (objects whole and
// inside the map, the codes each tileset gives the meaning we want, counts, the start) and a
// conservative reachability search over the heroine's jump envelope.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum CheckedKind {
    CHECKED_STAGE,  // ordinary stage
    CHECKED_ARENA,  // boss arena of bosses 0..5
    CHECKED_CHASE,  // the chase stage of the last boss
    CHECKED_BONUS,  // bonus level (the heroine drops in at the top left)
    CHECKED_TEST,   // the test level
};

struct CheckedLevel {
    std::string name;
    CheckedKind kind;
    int tileset;  // the loader's world
    int boss;     // 0..5 for arenas
    std::vector<uint8_t> bytes;
};

struct LevelFacts {
    int cols = 0;
    bool start_found = false;
    int start_col = 0, start_row = 0;  // heroine's top-left cell
    bool exit_reachable = false;
    int rubies = 0, bonus_blocks = 0, bricks = 0, entrances = 0, warp_blocks = 0;
    int checkpoints = 0, enemies = 0, pools = 0;
    int reachable_positions = 0;
};

// Every broken rule as one line; empty when the level is sound.
std::vector<std::string> check_level(const CheckedLevel& level, LevelFacts* facts);
