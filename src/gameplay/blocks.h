// Reactions of map cells to the heroine: rubies, the exit, bonus blocks, bricks, crumbling floors.
#pragma once
#include <array>
#include <cstdint>

constexpr int MAX_HIDDEN_RUBY_BRICKS = 32;
constexpr int CRUMBLE_CAPACITY = 64;
constexpr int CRUMBLE_FIRST_CODE = 320;

struct HiddenRubyBrick {
    int32_t cell;    // top-left cell of the brick
    int32_t rubies;  // hits that still give a ruby
};

extern std::array<HiddenRubyBrick, MAX_HIDDEN_RUBY_BRICKS> hidden_ruby_bricks;
extern int hidden_ruby_brick_count;

// Tile-effect lists of the map (count and cells).
struct CrumbleList {
    int32_t count;
    std::array<int32_t, CRUMBLE_CAPACITY> cell;
};
extern CrumbleList crumbling_tiles;
extern int block_bump_count;
extern int brick_blink_count;
extern int brick_smash_count;
extern int crack_count;

extern int rubies_to_collect;  // rubies left in boss 6's stage

// 1 when the touched cell holds the exit, else 0; takes a ruby touched in any of its cells.
int collect_tile(int col, int row, int bonus_stage);
// The heroine's head bumped this cell: -2 hidden sequence done, -1 warp block, 1 bonus block, 0
// nothing.
int hit_bonus_block(int col, int row);
// A brick hit from below at the middle cell of its lower row: 1 when it broke.
int hit_brick(int col, int row, int hitter, int skip_rubies);
// A crumbling-floor cell under the heroine's feet starts to give way.
void start_tile_crumble(int col, int row);
