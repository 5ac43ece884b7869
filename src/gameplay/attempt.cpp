// Start of an attempt at a stage: the working map, the heroine's place and the per-life resets.
#include "gameplay/attempt.h"

#include <cstring>

#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/player.h"
#include "gameplay/shots.h"
#include "platform/input.h"
#include "platform/tile_tables.h"
#include "platform/video.h"

// Shared with the stage loop; start_level_attempt resets all of these except level_position,
// stage_start_ms and the bonus_return_* values.
int level_position = 0;
int time_left = 0;
uint32_t stage_start_ms = 0;
int frame_cycle = 1;
int tile_anim_tick = 0;
int blink_phase = 0;
int ruby_anim_frame = 0;
int block_anim_frame = 0;
int sky_scroll = 0;
int liquid_tick = 0;
int liquid_phase_x = 0;
int liquid_phase_y = 0;
// -1 is the value each attempt starts with; start_level_attempt writes it again.
int bg_scroll_y = -1;
int bonus_ruby_tally = 0;

// Read only by the ATTEMPT_RESUME path: the heroine goes back to this point, and the rubies are
// taken modulo 100.
int bonus_return_x = 0;
int bonus_return_y = 0;
int bonus_return_rubies = 0;
int bonus_return_time = 0;

// Copied into player_powered and player_weapon on each respawn, with negative values raised to 0.
int trainer_powered = 0;
int trainer_weapon = 0;

namespace {

// In RIVUDI's stage the start search begins at this column rather than at column 0.
constexpr int CHASE_START_COLUMN = 32;
constexpr int LAST_ROW = MAP_ROWS - 1;

// A cell gives footing when plane 0 holds a non-passable class other than TILE_HIDDEN. A
// TILE_HIDDEN cell never counts, even over a solid front plane. Any other cell falls back to
// whether plane 1 is non-passable.
bool start_footing(int col, int row) {
    const int cls0 = map_class(level, 0, col, row);
    if (!is_passable_class(cls0) && cls0 != TILE_HIDDEN) return true;
    if (cls0 == TILE_HIDDEN) return false;
    return !is_passable_class(map_class(level, 1, col, row));
}

// First row k (0..21) with a free 3x3 block at columns col..col+2, or -1.
int find_free_block(int col) {
    // Rows k..k+2 are tested, so k = 21 reaches row 23. Only a plane-0 code of 0 counts as free.
    // Example: if column col holds solid tiles in rows 0..4 and rows 5..7 are empty in all three
    // columns, the result is 5.
    for (int k = 0; k <= 21; ++k) {
        bool free = true;
        for (int dc = 0; dc < 3 && free; ++dc) {
            for (int dr = 0; dr < 3 && free; ++dr) free = map_tile(level, 0, col + dc, k + dr) == 0;
        }
        if (free) return k;
    }
    return -1;
}

// Only the lower bound is enforced: -3 becomes 0, and any positive value passes unchanged.
int limit_attempt_option(int value) {
    return value < 0 ? 0 : value;
}

// Puts the boss and the heroine's powers back for a new life. RIVUDI goes back to the left edge,
// standing on y 192, with the same aggression place_boss gives it.
void reset_respawn_state() {
    if (boss_index == ZAVUZUV || boss_index == VORUVOD || boss_index == VAZEDOR) boss_timer = 0;
    if (boss_index == RIVUDI) {
        start_boss_state(POSE_IDLE);
        boss.home_y = 0;
        boss.y = 192 - boss.height;
        boss.x = 0;
        boss.fine_x = 0;
        boss_aggression = 36;
        for (Enemy& enemy : enemies) {
            // Enemies stored with a negated kind are restored to their positive kind, but only
            // those at y 239 or above.
            if (enemy.y <= 239 && enemy.kind < 0) enemy.kind = -enemy.kind;
        }
    }
    rubies = 0;
    player_shield = trainer_shield > 0 ? 1 : 0;
    player_weapon = limit_attempt_option(trainer_weapon);
    player_powered = limit_attempt_option(trainer_powered);
    boss_rage = 0;
    // With a shield the next power-up kind is -1. Otherwise it is the sum of the two levels, e.g.
    // powered 1 and weapon 2 give 3.
    next_powerup_kind = player_shield ? -1 : player_powered + player_weapon;
    power_level = 0;
}

// Only the counts are zeroed. Old entries stay in the arrays but lie past count, so the update
// loops never read them.
void empty_lists() {
    flying_ruby_count = 0;
    crumbling_tiles.count = 0;
    debris.count = 0;
    brick_smashes.count = 0;
    block_bumps.count = 0;
    brick_blinks.count = 0;
    sparkles.count = 0;
    impacts.count = 0;
    popups.count = 0;
    player_shot_count = 0;
    boss_shots.count = 0;
    falling_rocks.count = 0;
    cracking_blocks.count = 0;
    weather_count = 0;
}

void reset_heroine() {
    jump_velocity = jump_locked = jump_sound_delay = jump_hold = fall_speed = 0;
    dying = hurt_bounce = death_fall = ledge_slip = 0;
    // -1 is the combo value before the first hit of a chain; other counters start at 0.
    combo = -1;
    input_held = 0;
    // The heroine faces 1 in RIVUDI's chase stage and 0 in every other stage.
    player.facing = boss_index == RIVUDI ? 1 : 0;
    player.speed = player.frame = player.anim_tick = 0;
    dust_timer = 0;
}

}  // namespace

// The camera centres on x and is clamped to the map. Example: with x below SCREEN_CENTRE_X it is
// 0, and near the right end it is width_px - SCREEN_W. The left check comes last, so a map
// narrower than the screen (where width_px - SCREEN_W is negative) still gives 0.
int camera_for(int x) {
    int camera = x - SCREEN_CENTRE_X;
    if (x > level.width_px - SCREEN_CENTRE_X) camera = level.width_px - SCREEN_W;
    if (x < SCREEN_CENTRE_X || camera < 0) camera = 0;  // also a map narrower than the screen
    return camera;
}

// Scans columns left to right for a 3-column spot. First a free 3x3 block of plane 0 is needed,
// then a row below it where all three cells give footing and none is a pit or hazard. A hazard
// sends the next column back to the free-block test. A column that simply found no footing lets
// the next one scan from row 2 without that test.
void place_player_at_start() {
    const int columns = map_columns(level);
    int col = boss_index == RIVUDI ? CHASE_START_COLUMN : 0;
    bool need_free_block = true;
    int scan_from = 2;
    while (col < columns) {
        if (need_free_block) {
            const int k = find_free_block(col);
            if (k < 0) {
                ++col;
                continue;
            }
            scan_from = k + 3;
            need_free_block = false;
        }
        bool hazard = false;
        for (int row = scan_from; row <= LAST_ROW && !hazard; ++row) {
            int footings = 0;
            for (int dc = 0; dc < 3; ++dc) {
                const int c = col + dc;
                // Columns past the map's right end are skipped and count as no footing, so a spot
                // touching the edge can never reach three footings.
                if (c >= columns) continue;
                if (pit_or_hazard_at(c, row)) {
                    hazard = true;
                    break;
                }
                if (start_footing(c, row)) ++footings;
            }
            if (!hazard && footings == 3) {
                // The heroine stands with her feet on the footing row. Example: footing at row 20
                // gives y = 17 * CELL_SIZE.
                player.x = CELL_SIZE * col;
                player.y = CELL_SIZE * (row - 3);
                return;
            }
        }
        ++col;
        need_free_block = hazard;
        scan_from = 2;
    }
    // No start anywhere in the map: she drops in at the top-left.
    player.x = 0;
    // -24 places her above the top row so she falls into the map.
    player.y = -24;
}

int start_level_attempt(int mode, int time_limit, int drop_in, const LevelMap* saved_map) {
    // The whole working map is overwritten from the saved map, or from level_loaded when none is
    // given. Tiles taken in earlier attempts stay gone only where they were also cleared in
    // level_loaded.
    std::memcpy(&level, saved_map != nullptr ? saved_map : &level_loaded, sizeof level);
    switch (mode) {
        case ATTEMPT_NEW:
            if (drop_in) {
                player.x = 0;
                player.y = -24;
            } else {
                place_player_at_start();
            }
            break;
        case ATTEMPT_RESPAWN:
            // A checkpoint overrides the start search; its column and row are taken as they are,
            // as the heroine's top-left cell.
            if (checkpoint_reached) {
                player.x = CELL_SIZE * level.checkpoint_col;
                player.y = CELL_SIZE * level.checkpoint_row;
            } else {
                place_player_at_start();
            }
            // Runs after placement, so RIVUDI's boss reset cannot affect where the heroine starts.
            reset_respawn_state();
            break;
        case ATTEMPT_RESUME:
            rubies = bonus_return_rubies % 100;
            player.x = bonus_return_x;
            player.y = bonus_return_y;
            // The bar is refilled to 16 units per health point the heroine carries back from the
            // bonus stage.
            health_bar = 16 * player.health;
            break;
        default:
            break;
    }

    bonus_ruby_tally = 0;
    // Fine coordinates carry 8 sub-steps per pixel and must match the pixel position set above.
    player.fine_x = 8 * player.x;
    player.fine_y = 8 * player.y;
    // The chase stage keeps its camera at 0 and restarts the ruby count that collect_tile counts
    // down to end the boss.
    if (boss_index == RIVUDI) {
        camera_x = 0;
        rubies_to_collect = rubies_in_level;
    } else {
        camera_x = camera_for(player.x);
    }
    frame_cycle = 1;
    blink_phase = ruby_anim_frame = block_anim_frame = tile_anim_tick = 0;
    reset_heroine();
    empty_lists();
    sky_scroll = liquid_tick = liquid_phase_x = liquid_phase_y = 0;
    bg_scroll_y = -1;
    // State -1 marks every power-up slot as empty.
    for (PowerUpItem& item : powerup_items) item.state = -1;
    time_left = time_limit;
    return time_limit;
}
