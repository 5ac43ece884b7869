// The heroine's shots.
#include "gameplay/shots.h"

std::array<Shot, MAX_PLAYER_SHOTS> player_shots{};
int player_shot_count = 0;
int shot_cooldown = 0;
