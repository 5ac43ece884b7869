// Start of an attempt at a stage: the working map, the heroine's place and the per-life resets.
#pragma once
#include <cstdint>

#include "gameplay/level.h"

enum AttemptMode {
    ATTEMPT_NEW = 0,      // the stage starts
    ATTEMPT_RESPAWN = 1,  // after a lost life
    ATTEMPT_RESUME = 2,   // back from a bonus stage
};

constexpr int STAGES_PER_WORLD = 9;  // eight stages and the boss stage

// Stage globals shared with the stage loop.
extern int level_position;  // world * STAGES_PER_WORLD + stage
extern int time_left;       // seconds
extern uint32_t stage_start_ms;
extern int frame_cycle;     // 6 down to 1
extern int tile_anim_tick;  // 0..5, steps the tile and ruby animations
extern int blink_phase;
extern int ruby_anim_frame;
extern int block_anim_frame;
extern int sky_scroll;
extern int liquid_tick;
extern int liquid_phase_x;
extern int liquid_phase_y;
extern int bg_scroll_y;
extern int bonus_ruby_tally;

extern int bonus_return_x;
extern int bonus_return_y;
extern int bonus_return_rubies;
extern int bonus_return_time;

extern int trainer_powered;
extern int trainer_weapon;

// The last world's boss stage is the last stage position; the ending's position follows it.
// From there on each position meets the bosses in order again (the first boss at the
// ending's position).
constexpr int LAST_BOSS_POSITION = 62;
constexpr int ENDING_POSITION = LAST_BOSS_POSITION + 1;

// Begins an attempt; returns time_limit, which is also stored in time_left.
int start_level_attempt(int mode, int time_limit, int drop_in, const LevelMap* saved_map);
// The start search: sets player.x and player.y.
void place_player_at_start();
// camera_x for a heroine at x in an ordinary stage.
int camera_for(int x);
