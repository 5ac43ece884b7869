// Each boss's own AI, called by update_boss_ai on every frame between animation steps and on
// the step that ends a state.
#pragma once
#include <cstdint>

// Boss 0 runs from wall to wall and releases hoppers at its phases.
extern const int32_t boss0_speed_caps[4];
extern const int32_t boss0_minion_spots[6];

void update_boss0();
void update_boss1();
void update_boss2();
void update_boss3();
void update_boss4();
void update_boss5();
// Boss 6 chases the heroine through its long stage and smashes the bricks it covers.
void update_boss6();
