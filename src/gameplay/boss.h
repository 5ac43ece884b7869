// The world's boss: its state record, its set-up, the hit masks, the damage rule with its
// phases and defeat, the boss shots, the arena blocks and the per-frame AI dispatch.
#pragma once
#include <cstdint>

#include "gameplay/boss_masks.h"

struct BossState {
    int32_t x;
    int32_t y;
    int32_t fine_x;  // x * 16; boss 6: its progress in half pixels
    int32_t home_y;  // y standing on the floor; boss 6: its lead in quarter pixels
    int32_t state;   // 1 idle, 2 walk, 3 and 4 actions, 5 own sequence
    int32_t state_time;
    int32_t facing;  // 1 left, 0 right
    int32_t speed;
    int32_t flash;  // hit blink; 128 after the defeat (the death countdown)
    int32_t hit_points;
    int32_t width;
    int32_t height;
    int32_t attack_timer;
};

constexpr int BOSS_STEP_FRAMES = 10;
constexpr int BOSS_DEATH_COUNTDOWN = 128;
constexpr int BOSS_HIT_FLASH = 32;
constexpr int BOSS_SPARKLE_LIFE = 6;

extern BossState boss;
extern int boss_index;  // 0..6, -1 in ordinary stages
extern int boss_timer;  // per-boss clock; also the hold of the death fade
extern int boss_anim_timer;
extern int boss_aggression;       // walking speed limit
extern int boss_phase_threshold;  // hit points at or below which the next phase begins
extern int boss_health_bar;       // the drawn bar, eased down towards hit_points
extern int boss_rage;
extern int boss_target_x;
extern int boss_substate;  // a boss's own sub-phase; boss 0 takes no shot damage while it is set
extern int flash_timer;    // the screen flash of a storm or a boss defeat
// The hit masks of the current boss's frames (set up with the boss).
extern const BossMaskSet* boss_mask_set;

// Sets up the boss of the current level_position and loads its graphics.
void setup_boss();
// Mask value of the boss's current frame at a level point: 0 nothing, 1 body, 2 weak spot.
// variant 1 is the second frame that boss 4's strike is tested with.
int boss_mask_at(int px, int py, int variant);
// One hit on the boss.
void damage_boss(int amount);
// Sparkle spiral around the boss; also clears enemy slots 0 to 7.
void spawn_boss_burst();
// One boss shot from the boss's front edge, or from its middle for a burst.
void spawn_boss_shot(int dx, int dy, int burst);
// Boss 2's escape: burst, a fan of straight shots, and it leaves the arena.
void fire_boss_burst(int up_shot);
// Moves the boss shots and tests them against the heroine.
void update_boss_shots();
// The small block structures of the arenas of bosses 1 and 2 (level's main plane only).
void place_arena_blocks(int column, int row);
void clear_arena_blocks(int column, int row);
// The boss's own AI for this frame.
void update_boss_ai();
// Frame count of a state 1 to 4 of the current boss; 0 for any other state.
int boss_state_frame_count(int state);
