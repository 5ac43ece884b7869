// The level's enemies.
#pragma once
#include <array>
#include <cstdint>

#include "platform/trig_tables.h"

constexpr int MAX_ENEMIES = 32;
constexpr int BOUNCE_ARC_LENGTH = 128;

struct Enemy {
    int32_t kind;  // 1..12; 0 empty slot; negative: knocked out
    int32_t x;
    int32_t y;
    int32_t direction;   // pixels per enemy step
    int32_t jump_phase;  // 0, a step of the hop or bob arc, or above 128 a countdown to a hop
    int32_t anim_frame;
    int32_t parked;  // 1: stays in place until it falls
};

extern std::array<Enemy, MAX_ENEMIES> enemies;
// The hop and bob arc heights are `bounce_arc` of the shared angle tables.

// Height of the enemy's arc at its jump phase (0 while waiting to hop or out of range).
int enemy_arc_height(const Enemy& enemy);
// Frame height of an enemy kind (the kind's magnitude); 0 for kinds outside the table.
int enemy_height(int kind);

// One movement step of every enemy (every second frame of play).
void update_enemies();
// The fixed bobbing kinds move along their arc (every frame).
void advance_enemy_bob();
