// Reactions of map cells to the heroine: rubies, the exit, bonus blocks, bricks, crumbling floors.
#include "gameplay/blocks.h"

#include "gameplay/boss.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/sound.h"
#include "platform/tile_tables.h"

std::array<HiddenRubyBrick, MAX_HIDDEN_RUBY_BRICKS> hidden_ruby_bricks{};
int hidden_ruby_brick_count = 0;
CrumbleList crumbling_tiles{};
int block_bump_count = 0;
int brick_blink_count = 0;
int brick_smash_count = 0;
int crack_count = 0;
int rubies_to_collect = 0;

namespace {

constexpr int EXIT_CODE = 239;
constexpr int WARP_BLOCK_CODE = 159;
constexpr int BONUS_BLOCK_HIT_CODE = 86;
constexpr int RUBY_POINTS = 10;
constexpr int CHASE_BOSS = 6;
constexpr int SAFE_COLUMNS = 40;

void clear_ruby(LevelMap& map, int col, int row) {
    set_map_tile(map, 0, col, row, 0);
    set_map_tile(map, 0, col + 1, row, 0);
    set_map_tile(map, 0, col, row + 1, 0);
    set_map_tile(map, 0, col + 1, row + 1, 0);
}

// The chase's last stretch loses its pits and hazards (not a liquid drawn over the front plane).
void make_end_safe() {
    const int columns = map_columns(level);
    const int first = columns - SAFE_COLUMNS < 0 ? 0 : columns - SAFE_COLUMNS;
    for (int c = first; c < columns; ++c) {
        for (int r = 0; r < MAP_ROWS; ++r) {
            const int front = map_tile(level, 1, c, r);
            if (front >= 8 && front <= 11) continue;
            const int cls0 = map_class(level, 0, c, r);
            const int cls1 = map_class(level, 1, c, r);
            const bool pit = map_tile(level, 0, c, r) == 11;
            const bool hazard = cls0 == TILE_HAZARD || cls1 == TILE_HAZARD ||
                                (r <= 28 && (cls0 == TILE_MARKER || cls1 == TILE_MARKER));
            if (!pit && !hazard) continue;
            const int cell = cell_index(c, r);
            level.tiles0[cell] = level.tiles1[cell] = level.marks0[cell] = level.marks1[cell] = 0;
        }
    }
}

}  // namespace

int collect_tile(int col, int row, int bonus_stage) {
    if (!cell_in_map(level, col, row)) return 0;
    int anchor_col = col;
    int anchor_row = row;
    switch (map_tile(level, 0, col, row)) {
        case 43:
            break;
        case 44:
            anchor_col = col - 1;
            break;
        case 83:
            anchor_row = row - 1;
            break;
        case 84:
            anchor_col = col - 1;
            anchor_row = row - 1;
            break;
        case EXIT_CODE:
            return 1;
        default:
            return 0;
    }
    clear_ruby(level, anchor_col, anchor_row);
    if (boss_index != CHASE_BOSS) clear_ruby(level_loaded, anchor_col, anchor_row);
    add_sparkle(8 * anchor_col, 8 * anchor_row);
    add_score(RUBY_POINTS);
    add_rubies(SND_STAR, 1, bonus_stage);
    --rubies_to_collect;
    if (boss_index == CHASE_BOSS) {
        if (rubies_to_collect == 1) make_end_safe();
        if (rubies_to_collect < 1 && !dying) {
            damage_boss(boss.hit_points);
            flash_timer = 60;
            play_sound(SND_THUNDER6);
        }
    }
    return 0;
}

// The bump effects (rubies and items popping out, the hidden sequence) come with the block
// animations.
int hit_bonus_block(int col, int row) {
    const int code = map_tile(level, 0, col, row);
    if (code == WARP_BLOCK_CODE) return -1;
    if (code == BONUS_BLOCK_HIT_CODE) return 1;
    return 0;
}

int hit_brick(int /*col*/, int /*row*/, int /*hitter*/, int /*skip_rubies*/) {
    return 0;
}

void start_tile_crumble(int col, int row) {
    if (crumbling_tiles.count >= CRUMBLE_CAPACITY) return;
    if (map_class(level, 0, col, row) != TILE_CRUMBLE) return;
    crumbling_tiles.cell[crumbling_tiles.count++] = cell_index(col, row);
    set_map_tile(level, 0, col, row, CRUMBLE_FIRST_CODE);
}
