// The heroine's shots.
#pragma once
#include <array>
#include <cstdint>

constexpr int MAX_PLAYER_SHOTS = 64;
constexpr int SHOT_COOLDOWN = 20;

enum ShotKind {
    SHOT_LAST_BOUNCE = 1,
    SHOT_BOUNCING = 2,
    SHOT_HOMING = 3,
};

struct Shot {
    int32_t fine_x;  // 1/1024 pixel
    int32_t fine_y;
    int32_t direction;  // 512 steps per turn; 256 points left
    int32_t kind;
    int32_t spare;
    int32_t target;  // homing: the enemy slot; bouncing: the vertical timer
};

extern std::array<Shot, MAX_PLAYER_SHOTS> player_shots;
extern int player_shot_count;
extern int shot_cooldown;

// Moves every shot once: its arc or homing turn, the map, the enemies and (boss_stage non-zero)
// the boss; ended shots leave the list, which stays packed and in order.
void update_player_shots(int boss_stage);
