// The AIs of ZURAV, which throws curving blades from afar and charges along the floor, and
// ZAVUZUV, which fires aimed shots, strikes up close and bursts out of the arena in a storm
// when it rages. Both walk the patrol and make platforms come and go in their arenas.
#include "gameplay/boss_ai_12.h"

#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/boss_patrol.h"
#include "gameplay/player.h"

constexpr int REST_COOLDOWN = 20;
constexpr int ARENA_CYCLE_STEP = 256;
constexpr int ARENA_ROW = 15;
constexpr int FLOOR_LINE = 143;     // the heroine's y below this: she is down on the floor
constexpr int PLATFORM_LINE = 103;  // at or above this: up on a platform

// ZURAV's platforms: one of three appears for 256 calls on the ground, then the next.
static void run_zurav_arena_cycle() {
    if (!heroine_on_ground()) return;
    boss_timer++;
    if (boss_timer % ARENA_CYCLE_STEP != 0) return;
    static constexpr int columns[3] = {6, 19, 31};
    const int k = (boss_timer / ARENA_CYCLE_STEP) % 8;
    if (k < 1 || k > 6) return;
    const int column = columns[(k - 1) / 2];
    if (k % 2 == 1) {
        place_arena_blocks(column, ARENA_ROW);
    } else {
        clear_arena_blocks(column, ARENA_ROW);
    }
}

// ZURAV's near action is its charge, which the animation stepper moves and ends; its far
// action is the throw.
void update_boss1() {
    if (boss.state == POSE_NEAR_ACTION || boss.state == POSE_OWN_SEQUENCE) return;
    if (boss.state == POSE_FAR_ACTION) {
        if (boss.state_time < 4) return;
        spawn_boss_shot(boss.facing == 1 ? -1 : 1, -1, 0);
        start_boss_state(POSE_WALK);
    }
    run_zurav_arena_cycle();
    if (boss.state == POSE_IDLE) {
        if (boss.state_time >= 4) start_boss_state(POSE_WALK);
        return;
    }
    if (boss.state != POSE_WALK) return;
    const PatrolView view = look_at_heroine();
    if (walk_patrol(view, boss.speed)) return;
    if (!view.facing_her) return;
    const int r = draw_chance();
    if (boss.attack_timer == 0 && r > boss_param(PARAM_FAR_CHANCE) &&
        view.d > boss_param(PARAM_FAR_RANGE) && player.y <= PLATFORM_LINE) {
        start_boss_state(POSE_FAR_ACTION);
        boss.attack_timer = boss_param(PARAM_COOLDOWN);
    } else if (view.d < boss_param(PARAM_NEAR_RANGE) && r > boss_param(PARAM_NEAR_CHANCE) &&
               player.y > FLOOR_LINE) {
        start_boss_state(POSE_NEAR_ACTION);
    }
}

// ZAVUZUV's staircase: the structures build up towards the middle and come down again. A
// change that falls on a call while the heroine is in the air is skipped.
static void run_zavuzuv_arena_cycle() {
    boss_timer++;
    if (boss_timer % ARENA_CYCLE_STEP != 0 || !heroine_on_ground()) return;
    int k = (boss_timer / ARENA_CYCLE_STEP) % 8;
    if (k == 7) {
        boss_timer = ARENA_CYCLE_STEP;
        k = 1;
    }
    switch (k) {
        case 1:
            place_arena_blocks(10, ARENA_ROW);
            place_arena_blocks(27, ARENA_ROW);
            break;
        case 2:
            place_arena_blocks(14, ARENA_ROW);
            place_arena_blocks(23, ARENA_ROW);
            break;
        case 3:
            place_arena_blocks(18, ARENA_ROW);
            break;
        case 4:
            clear_arena_blocks(18, ARENA_ROW);
            break;
        case 5:
            clear_arena_blocks(14, ARENA_ROW);
            clear_arena_blocks(23, ARENA_ROW);
            break;
        case 6:
            clear_arena_blocks(10, ARENA_ROW);
            clear_arena_blocks(27, ARENA_ROW);
            break;
        default:
            break;
    }
}

// The aimed shot leaves the front edge and follows the heroine's height.
static void fire_aimed_shot() {
    const int before = boss_shots.count;
    spawn_boss_shot(0, 0, 0);
    if (before < 0 || boss_shots.count != before + 1) return;
    boss_shots.y0[before] = 1;
    boss_shots.x0[before] = boss.facing == 0 ? 1 : -1;
}

// ZAVUZUV's near action is its close attack in place, its far action the aimed shot; in its
// rage it rests in POSE_IDLE until its burst.
void update_boss2() {
    if (boss.state == POSE_OWN_SEQUENCE) return;
    if (boss.state == POSE_NEAR_ACTION || boss.state == POSE_FAR_ACTION) {
        if (boss.state_time < 4) return;
        if (boss.state == POSE_FAR_ACTION) fire_aimed_shot();
        start_boss_state(POSE_WALK);
    }
    run_zavuzuv_arena_cycle();
    if (boss.state == POSE_IDLE && (boss_rage > RAGE_LIMIT || boss.flash != 0)) return;
    if (player.y < boss.y) boss_rage++;
    if (boss.state != POSE_WALK) start_boss_state(POSE_WALK);
    const PatrolView view = look_at_heroine();
    if (walk_patrol(view, boss.speed)) return;
    const int r = draw_chance();
    if (boss_rage > RAGE_LIMIT && r > 90 && boss.attack_timer == 0) {
        start_boss_state(POSE_IDLE);
        boss.speed = 0;
        boss.attack_timer = REST_COOLDOWN;
        return;
    }
    if (!view.facing_her || boss.attack_timer != 0) return;
    if (r > boss_param(PARAM_FAR_CHANCE) && view.d > boss_param(PARAM_FAR_RANGE)) {
        start_boss_state(POSE_FAR_ACTION);
        boss.attack_timer = boss_param(PARAM_COOLDOWN);
    } else if (r > boss_param(PARAM_NEAR_CHANCE) && view.d < boss_param(PARAM_NEAR_RANGE) &&
               player.y > FLOOR_LINE) {
        start_boss_state(POSE_NEAR_ACTION);
        boss.attack_timer = boss_param(PARAM_COOLDOWN) / 2;
    }
}
