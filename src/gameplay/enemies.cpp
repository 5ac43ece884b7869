// The level's enemies.
#include "gameplay/enemies.h"

#include "platform/sprite_tables.h"

std::array<Enemy, MAX_ENEMIES> enemies{};

// clang-format off
const int32_t bounce_arc[BOUNCE_ARC_LENGTH] = {
    0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18, 20,
    21, 22, 23, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35, 36, 37, 38,
    39, 40, 41, 42, 43, 44, 44, 45, 46, 47, 48, 48, 49, 50, 50, 51,
    51, 52, 52, 53, 53, 53, 54, 54, 54, 55, 55, 55, 55, 55, 55, 55,
    56, 55, 55, 55, 55, 55, 55, 55, 54, 54, 54, 53, 53, 53, 52, 52,
    51, 51, 50, 50, 49, 48, 48, 47, 46, 45, 44, 44, 43, 42, 41, 40,
    39, 38, 37, 36, 35, 34, 33, 32, 31, 29, 28, 27, 26, 25, 23, 22,
    21, 20, 18, 17, 16, 14, 13, 12, 10, 9, 8, 6, 5, 4, 2, 1
};
// clang-format on

int enemy_arc_height(const Enemy& enemy) {
    if (enemy.jump_phase < 0 || enemy.jump_phase >= BOUNCE_ARC_LENGTH) return 0;
    return bounce_arc[enemy.jump_phase];
}

int enemy_height(int kind) {
    if (kind < 0) kind = -kind;
    if (kind >= ENEMY_KIND_COUNT) return 0;
    return enemy_heights[kind];
}
