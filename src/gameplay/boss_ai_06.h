// The AIs of the two bosses that do not patrol: ZIDEDA, which runs from wall to wall and
// releases hoppers at its phases, and RIVUDI, which chases the heroine through its long stage
// and smashes the bricks it covers. Called by update_boss_ai on every frame between animation
// steps and on the step that ends a pose.
#pragma once
#include <cstdint>

// By p = boss_phase_threshold / 24: ZIDEDA's walking speed limit, which is also its wall
// margin, and the spots where its hoppers appear (x for p = 0..2, then y).
extern const int32_t boss0_speed_caps[4];
extern const int32_t boss0_minion_spots[6];

void update_boss0();  // ZIDEDA
void update_boss6();  // RIVUDI
