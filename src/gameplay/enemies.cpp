// The level's enemies.
#include "gameplay/enemies.h"

#include "platform/sprite_tables.h"

std::array<Enemy, MAX_ENEMIES> enemies{};

int enemy_arc_height(const Enemy& enemy) {
    if (enemy.jump_phase < 0 || enemy.jump_phase >= BOUNCE_ARC_LENGTH) return 0;
    return bounce_arc[enemy.jump_phase];
}

int enemy_height(int kind) {
    if (kind < 0) kind = -kind;
    if (kind >= ENEMY_KIND_COUNT) return 0;
    return enemy_heights[kind];
}
