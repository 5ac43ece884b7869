// The world's boss: its state record and the operations the heroine's contacts use.
#pragma once
#include <cstdint>

struct BossState {
    int32_t x;
    int32_t y;
    int32_t fine_x;
    int32_t home_y;
    int32_t state;  // 1 idle, 2 walk, 3 and 4 actions, 5 own sequence
    int32_t state_time;
    int32_t facing;  // 1 left, 0 right
    int32_t speed;
    int32_t flash;  // hit blink; 128 after the defeat (the death countdown)
    int32_t hit_points;
    int32_t width;
    int32_t height;
    int32_t attack_timer;
};

extern BossState boss;
extern int boss_index;  // 0..6, -1 in ordinary stages
extern int boss_timer;
extern int boss_anim_timer;
extern int boss_aggression;
extern int boss_rage;
extern int boss_shot_count;
extern int boss_substate;  // a boss's own sub-phase; boss 0 takes no shot damage while it is set
extern int flash_timer;    // the screen flash of a storm or a boss defeat

// Mask value of the boss's current frame at a level point: 0 nothing, 1 body, 2 weak spot.
int boss_mask_at(int px, int py, int variant);
// One hit on the boss.
void damage_boss(int amount);
