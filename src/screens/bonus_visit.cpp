/*
 * Runs a bonus stage in the middle of a stage, then puts the interrupted stage back.
 * visit_bonus_stage settles block effects, and save_stage copies items, maps, enemies, health,
 * rubies, time and entrance counts into the bonus_return_* globals. run_stage then plays the bonus
 * level, and restore_stage copies everything back and resumes. There is one saved set, so each
 * save must be restored before the next.
 */
#include "screens/bonus_visit.h"

#include <cstdio>
#include <cstring>

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/contacts.h"
#include "gameplay/player.h"
#include "platform/tile_tables.h"
#include "platform/tileset.h"
#include "platform/timer.h"
#include "screens/game_flow.h"
#include "screens/play.h"

std::array<PowerUpItem, MAX_POWERUP_ITEMS> bonus_return_items{};
std::array<Enemy, MAX_ENEMIES> bonus_return_enemies{};
int bonus_return_health = 0;
int bonus_return_entries = 0;
std::array<int32_t, MAX_BONUS_ENTRIES> bonus_return_entry_cells{};
int bonus_return_boss_index = NO_BOSS;

// Entrance numbers keep counting across the game, so they wrap over the 15 levels. Entrance 2
// after 14 earlier ones gives 16 % 15 = 1, which is level 2. The sign fix keeps a negative sum in
// range: -1 becomes 14, which is level 15.
int bonus_level_number(int entrance, int before) {
    int n = (entrance + before) % BONUS_LEVEL_COUNT;
    if (n < 0) n += BONUS_LEVEL_COUNT;
    return n + 1;
}

// Setting every countdown and timer to 1 lets one update pass finish each effect at once. Without
// it, an effect would be saved halfway through its animation.
void settle_block_effects() {
    for (int i = 0; i < block_bumps.count; i++) block_bumps.countdown[i] = 1;
    update_block_bounces();
    for (int i = 0; i < brick_blinks.count; i++) brick_blinks.timer[i] = 1;
    update_brick_flashes();
}

// The heroine can stand in empty, hazard, ruby, marker and exit cells.
static bool free_class(int cls) {
    return cls == TILE_EMPTY || cls == TILE_HAZARD || cls == TILE_RUBY || cls == TILE_MARKER ||
           cls == TILE_EXIT;
}

// A cell in the map that is not free in one of the planes (rows above the top count as row 0).
static bool blocked_cell(int x, int y) {
    // Shifting turns pixels into 8-pixel cells. Rows below the map and columns past its width
    // count as free, which is what lets the downward search in find_bonus_return_spot end.
    const int col = x >> 3;
    const int row = y >> 3;
    if (row > MAP_ROWS - 1 || col * CELL_SIZE >= level.width_px) return false;
    const int r = row < 0 ? 0 : row;
    return !free_class(map_class(level, 0, col, r)) || !free_class(map_class(level, 1, col, r));
}

// Tries 32 pixels above the heroine, moving 8 right if that cell is blocked, then steps down 8
// pixels until the cell is free. For player.y 100 with 68 and 76 blocked, it stops at 84. If the
// search ends below 216, the spot is 16 above her instead.
void find_bonus_return_spot() {
    bonus_return_x = player.x;
    bonus_return_y = player.y - 32;
    if (blocked_cell(bonus_return_x, bonus_return_y)) bonus_return_x = player.x + 8;
    while (blocked_cell(bonus_return_x, bonus_return_y)) bonus_return_y += 8;
    if (bonus_return_y > 216) bonus_return_y = player.y - 16;
}

// This runs while level and player still hold the outer stage, so the return spot is found in that
// stage's map. Rubies restart at zero for the bonus stage.
static void save_stage(int entrance_count) {
    bonus_return_items = powerup_items;
    std::memcpy(&bonus_return_loaded, &level_loaded, sizeof level_loaded);
    std::memcpy(&bonus_return_map, &level, sizeof level);
    bonus_return_enemies = enemies;
    find_bonus_return_spot();
    bonus_return_health = player.health;
    bonus_return_rubies = rubies;
    bonus_return_time = time_left;
    rubies = 0;
    bonus_return_entries = entrance_count;
    bonus_return_entry_cells = bonus_entry_cells;
    bonus_return_boss_index = boss_index;
}

// The saved map is passed to start_level_attempt rather than copied back here. The fresh
// stage_start_ms restarts the outer clock from the saved time.
static void restore_stage(StageRun& outer) {
    bonus_entry_count = bonus_return_entries;
    bonus_entry_cells = bonus_return_entry_cells;
    boss_index = bonus_return_boss_index;
    bonus_ruby_tally = 0;
    std::memcpy(&level_loaded, &bonus_return_loaded, sizeof level_loaded);
    enemies = bonus_return_enemies;
    powerup_items = bonus_return_items;
    player.health = bonus_return_health;
    outer.clock_limit = bonus_return_time;
    start_level_attempt(ATTEMPT_RESUME, bonus_return_time, 0, &bonus_return_map);
    start_stage_weather();
    stage_start_ms = read_timer_ms();
}

void visit_bonus_stage(StageRun& outer, int entrance) {
    // Settling and saving must come before run_stage, which replaces the map, enemies and items.
    settle_block_effects();
    save_stage(bonus_entry_count);
    char name[32];
    std::snprintf(name, sizeof name, "bonus%d", bonus_level_number(entrance, bonus_entries_before));
    // The bonus stage loads and frees a picture of its own.
    SDL_Surface* stage_picture = stage_background;
    stage_background = nullptr;
    run_stage(name, BONUS_BACKGROUND, -1, BONUS_TILESET_SLOT, STATE_PLAY, BONUS_TIME_LIMIT);
    stage_background = stage_picture;
    restore_stage(outer);
}
