// Bonus stage visits: a stage's bonus entrance runs a short bonus stage inside the play frame,
// and the heroine then resumes where she stood, with the map, enemies and items as they were.
#pragma once
#include <array>
#include <cstdint>

#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/level.h"
#include "screens/stage.h"

constexpr int BONUS_LEVEL_COUNT = 15;
constexpr int BONUS_TIME_LIMIT = 20;  // seconds
constexpr int BONUS_BACKGROUND = 2;   // "bonusbck0"

// What the interrupted stage gets back after a visit (one set: visits never nest). The maps,
// the return spot, the rubies and the time are kept by the attempt start, which resumes from them.
extern std::array<PowerUpItem, MAX_POWERUP_ITEMS> bonus_return_items;
extern std::array<Enemy, MAX_ENEMIES> bonus_return_enemies;
extern int bonus_return_health;
extern int bonus_return_entries;
extern std::array<int32_t, MAX_BONUS_ENTRIES> bonus_return_entry_cells;
extern int bonus_return_boss_index;

// The bonus level (1 to 15) for entrance i of the stage after `before` entrances in this game.
int bonus_level_number(int entrance, int before);
// Bumped blocks take their used look (with their points) and blinking bricks their resting look,
// so the map kept for the return is settled.
void settle_block_effects();
// Where the heroine comes back: above where she stood, clear of solid cells.
void find_bonus_return_spot();
// The whole visit for update_player's result 2 + entrance; the outer run's clock restarts.
void visit_bonus_stage(StageRun& outer, int entrance);
