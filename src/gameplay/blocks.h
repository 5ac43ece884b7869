// Reactions of map cells to the heroine: rubies, the exit, bonus blocks, bricks, crumbling floors,
// and the tile-effect lists that animate them.
#pragma once
#include <array>
#include <cstdint>

struct LevelMap;

constexpr int MAX_HIDDEN_RUBY_BRICKS = 32;
constexpr int BUMP_CAPACITY = 32;
constexpr int BLINK_CAPACITY = 32;
constexpr int BRICK_SMASH_CAPACITY = 8;
constexpr int CRUMBLE_CAPACITY = 64;
constexpr int CRACK_CAPACITY = 32;
constexpr int CRUMBLE_FIRST_CODE = 320;
constexpr int CRUMBLE_LAST_CODE = 327;
constexpr int SECRET_SEQUENCE_LENGTH = 7;

struct HiddenRubyBrick {
    int32_t cell;    // top-left cell of the brick
    int32_t rubies;  // hits that still give a ruby
};

extern std::array<HiddenRubyBrick, MAX_HIDDEN_RUBY_BRICKS> hidden_ruby_bricks;
extern int hidden_ruby_brick_count;

// A bumped bonus block (its top-left cell) bouncing over six steps.
struct BumpList {
    int32_t count;
    std::array<int32_t, BUMP_CAPACITY> cell, countdown;
};
// A brick that gave a hidden ruby, blinking (its top-left cell).
struct BlinkList {
    int32_t count;
    std::array<int32_t, BLINK_CAPACITY> cell, timer;
};
// A smashed brick playing its smash frames (top-left cell).
struct BrickBumpList {
    int32_t count;
    std::array<int32_t, BRICK_SMASH_CAPACITY> cell;
};
struct CrumbleList {
    int32_t count;
    std::array<int32_t, CRUMBLE_CAPACITY> cell;
};
// A 2x2 floor block cracked open (top-left cell), timer in frames until it closes.
struct CrackList {
    int32_t count;
    std::array<int32_t, CRACK_CAPACITY> timer, column, row;
};

extern BumpList block_bumps;
extern BlinkList brick_blinks;
extern BrickBumpList brick_smashes;
extern CrumbleList crumbling_tiles;
extern CrackList cracking_blocks;

extern int rubies_to_collect;  // rubies left in boss 6's stage
extern int secret_step;        // progress of the bonus-block sequence of the first stage; -1 off
// Facings (0 right, 1 left) of the seven bonus-block hits that unlock the hidden extras.
extern const int32_t secret_sequence[SECRET_SEQUENCE_LENGTH];

// 1 when the touched cell holds the exit, else 0; takes a ruby touched in any of its cells.
int collect_tile(int col, int row, int bonus_stage);
// The heroine's head bumped this cell: -2 hidden sequence done, -1 warp block, 1 bonus block, 0
// nothing. Blocks of a bonus stage never count toward the hidden sequence.
int hit_bonus_block(int col, int row, int bonus_stage = 0);
// A brick hit at the middle cell of its lower row: 1 when it broke. hitter is the heroine's
// weapon (0 unarmed) or -1 for boss 6's body; skip_rubies leaves hidden rubies alone.
int hit_brick(int col, int row, int hitter, int skip_rubies);
// Boss 6's body crushes every brick under the cells of its box that lie on the map, as
// hit_brick(col, row, -1, 1) at each cell whose top-left is 8 pixels apart from (x, y).
void crush_bricks_under(int x, int y, int width, int height);
// A crumbling-floor cell under the heroine's feet starts to give way.
void start_tile_crumble(int col, int row);

// One animation step of each list, every sixth frame of play.
void update_block_bounces();
void update_brick_flashes();
void update_brick_smash_anims();
void update_crumbling_tiles();

// A 2x2 floor block opened at a level point for timer frames (never next to another one).
void spawn_cracking_block(int x, int y, int timer);
void update_cracking_blocks();  // every frame of play
void restore_cracking_blocks();

// Clears the pattern marks of the 3x2 cells whose top-left is cell in one plane of a map.
void clear_block_cells(LevelMap& map, int plane, int cell);
