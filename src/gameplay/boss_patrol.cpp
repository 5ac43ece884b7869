// The patrol walk that ZURAV, ZAVUZUV, VORUVOD, VAZEDOR and VEZOD share, and what their AIs
// see of the heroine.
#include "gameplay/boss_patrol.h"

#include "gameplay/boss.h"
#include "gameplay/player.h"
#include "platform/random.h"

int draw_chance() {
    // Values 0 to 99 for a non-negative game_rand; the AIs act on r > chance.
    return game_rand() % 100;
}

bool heroine_on_ground() {
    return jump_velocity == 0 && fall_speed == 0;
}

PatrolView look_at_heroine() {
    PatrolView v{};
    v.cx = boss.x + boss.width / 2;
    // Negative x is clamped to 0 and the lowest bit cleared, so player.x 37 is seen as 36.
    v.hx = player.x < 0 ? 0 : player.x & ~1;
    v.d = v.cx > v.hx ? v.cx - v.hx : v.hx - v.cx;
    v.facing_her = boss.facing == 1 ? v.hx < v.cx : v.hx > v.cx;
    v.facing_away = boss.facing == 1 ? v.hx > v.cx : v.hx < v.cx;
    return v;
}

void move_on_patrol(int step) {
    // facing 1 moves left; fine_x counts sixteenths of a pixel, and x is refreshed even while
    // standing.
    if (boss.speed > 0) boss.fine_x += boss.facing == 1 ? -step : step;
    boss.x = boss.fine_x >> 4;
}

bool adjust_patrol_speed(const PatrolView& view) {
    const bool past = boss.facing == 0 ? view.cx >= boss_target_x : view.cx <= boss_target_x;
    if (past) {
        // Past the target the boss slows by one per call, possibly below zero; short of it, speed
        // climbs to boss_aggression.
        boss.speed--;
    } else if (boss.speed < boss_aggression) {
        boss.speed++;
    }
    return past;
}

int draw_turn_point(int facing) {
    const int w = boss.width;
    switch (boss_index) {
        case ZURAV:
        case ZAVUZUV:
            return facing == 1 ? 128 - game_rand() % 96 : game_rand() % 92 - w + 224;
        case VORUVOD:
            return facing == 1 ? w / 2 + 80 - game_rand() % 80 : game_rand() % 80 + 240;
        case VAZEDOR:
            if (w <= 0) return 32;
            return facing == 1 ? w - game_rand() % w : game_rand() % w - w + ARENA_W;
        case VEZOD:
            return facing == 1 ? game_rand() % 16 + w + 24 : 296 - w - game_rand() % 16;
        default:
            return boss_target_x;
    }
}

void finish_patrol_turn() {
    // The turn waits until the boss has braked to a stop; speed is reset because it may be
    // negative.
    if (boss.speed > 0) return;
    boss.facing = boss.facing == 1 ? 0 : 1;
    boss.speed = 0;
    boss_target_x = draw_turn_point(boss.facing);
}

bool walk_patrol(const PatrolView& view, int step) {
    move_on_patrol(step);
    // True from the moment the target is passed, braking included, so callers skip attacks then.
    if (!adjust_patrol_speed(view)) return false;
    finish_patrol_turn();
    return true;
}
