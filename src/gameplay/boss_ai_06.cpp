// The AIs of ZIDEDA, the first boss, which runs from wall to wall and hides behind its
// hoppers, and of RIVUDI, the last boss, which chases the heroine through its long stage.
#include "gameplay/boss_ai_06.h"

#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/random.h"

const int32_t boss0_speed_caps[4] = {44, 40, 36, 32};
const int32_t boss0_minion_spots[6] = {16, 268, 232, 168, 116, 226};

constexpr int HOPPERS = 8;
constexpr int HOPPER_KIND = 1;

// Sixteen points on a circle of radius 32 around the hoppers' spot.
struct Offset {
    int dx, dy;
};
static constexpr Offset hopper_ring[16] = {
    {32, 0},  {29, 12},   {22, 22},   {12, 29},   {0, 32},  {-13, 29}, {-23, 22}, {-30, 12},
    {-32, 0}, {-30, -13}, {-23, -23}, {-13, -30}, {0, -32}, {12, -30}, {22, -23}, {29, -13},
};

static int zideda_phase() {
    const int p = boss_phase_threshold / 24;
    return p < 0 ? 0 : p > 3 ? 3 : p;
}

// The heroine's x with its lowest bit cleared, 0 while she is left of the map.
static int heroine_hx() {
    return player.x < 0 ? 0 : player.x & ~1;
}

static void release_hoppers(int p) {
    const int spot = p > 2 ? 2 : p;
    const int mx = boss0_minion_spots[spot] - 12;
    const int my = boss0_minion_spots[spot + 3] - 18;
    for (int k = 0; k < HOPPERS; k++) {
        Enemy& e = enemies[k];
        if (e.kind < 0) spawn_sparkle(e.x + 12, e.y + 8, BOSS_SPARKLE_LIFE);
        e.kind = HOPPER_KIND;
        e.x = mx;
        e.y = my;
        e.direction = k - 4;
        e.jump_phase = 129 + 10 * k;
        e.anim_frame = 0;
    }
    for (const Offset& o : hopper_ring) spawn_sparkle(mx + o.dx, my + o.dy, BOSS_SPARKLE_LIFE);
    boss_substate = HOPPERS_ALIVE;
}

static bool hoppers_alive() {
    for (int k = 0; k < HOPPERS; k++)
        if (enemies[k].kind > 0) return true;
    return false;
}

static void move_zideda() {
    boss.fine_x += boss.facing == 1 ? -boss.speed : boss.speed;
}

static void turn_zideda(int facing) {
    start_boss_state(POSE_IDLE);
    boss.facing = facing;
}

// Near a wall the boss brakes (its charge keeps its speed) and turns once it stands.
// Returns true when it turned.
static bool brake_at_wall(int facing_after) {
    if (boss.speed > 0) {
        if (boss.state != POSE_FAR_ACTION) {
            if (boss.state == POSE_IDLE) boss.state = POSE_WALK;  // keeping its state time
            boss.speed--;
        }
        move_zideda();
        return false;
    }
    turn_zideda(facing_after);
    return true;
}

// What the boss does away from the walls, by pose; attack and charge tell whether the heroine
// stands in its attack window and whether a charge would still fit before the far wall.
// ZIDEDA changes its pose here keeping its state time: its near action is the close attack, in
// which it brakes, its far action the charge, in which it keeps its speed.
static void run_zideda_open(int cap, bool attack, bool charge) {
    switch (boss.state) {
        case POSE_WALK:
            if (boss.state_time == 0 && game_rand() % 100 > 90) {
                if (attack) {
                    boss.state = POSE_NEAR_ACTION;
                } else if (charge) {
                    boss.state = POSE_FAR_ACTION;
                    break;
                }
            }
            if (boss.state == POSE_NEAR_ACTION) {
                boss.speed -= boss.speed > 2 ? 2 : boss.speed > 0 ? 1 : 0;
            } else if (boss.speed < cap) {
                boss.speed++;
            }
            break;
        case POSE_IDLE:
            if (boss.speed > 0) {
                boss.state = POSE_WALK;
            } else if (boss.state_time == 0 && game_rand() % 100 > 20) {
                boss.state = POSE_WALK;
            }
            break;
        case POSE_NEAR_ACTION:
            if (boss.speed > 0) boss.speed -= boss.speed > 2 ? 2 : 1;
            break;
        default:
            break;
    }
    move_zideda();
}

void update_boss0() {
    if (boss.state != POSE_IDLE && boss.state_time >= boss_state_frame_count(boss.state))
        start_boss_state(POSE_WALK);
    const int cap = boss0_speed_caps[zideda_phase()];
    const int hx = heroine_hx();
    const bool heroine_high_enough = player.y + 16 >= boss.y;
    if (boss.facing == 0) {
        if (boss.x + boss.width >= ARENA_W - cap) {
            if (brake_at_wall(1) && boss_phase_threshold >= boss.hit_points) {
                boss_substate = HOPPERS_DUE;
                boss_phase_threshold -= 24;
            }
            return;
        }
        const int fx = boss.x + boss.width;
        const bool attack = hx - 56 < fx && fx < hx + 36 && heroine_high_enough;
        run_zideda_open(cap, attack, fx < 192 - cap && boss.speed >= cap);
        return;
    }
    if (boss_substate != HOPPERS_NONE) {
        if (boss_substate == HOPPERS_DUE) {
            release_hoppers(zideda_phase());
        } else if (!hoppers_alive()) {
            boss_substate = HOPPERS_NONE;
        }
        return;
    }
    if (boss.x <= cap + 16) {
        brake_at_wall(0);
        return;
    }
    const bool attack = hx - 8 < boss.x && boss.x < hx + 80 && heroine_high_enough;
    run_zideda_open(cap, attack, boss.x > cap + 128 && boss.speed >= cap);
}

void update_boss6() {
    if (rubies_to_collect == 0) return;
    if (boss.attack_timer == 0 && boss.state != POSE_NEAR_ACTION &&
        game_rand() % 100 > boss_params[RIVUDI][PARAM_NEAR_CHANCE]) {
        // The lunge: its steps come every LUNGE_STEP_FRAMES.
        boss_anim_timer = LUNGE_STEP_FRAMES;
        boss.state = POSE_NEAR_ACTION;
        boss.state_time = 0;
        boss.attack_timer = boss_params[RIVUDI][PARAM_COOLDOWN];
    }
    // RIVUDI changes its pose keeping its state time.
    if (boss.state == POSE_NEAR_ACTION) {
        if (boss.state_time >= boss_state_frame_count(POSE_NEAR_ACTION)) boss.state = POSE_WALK;
        boss.home_y += 3;
    } else {
        boss.state = POSE_WALK;
        if (boss.home_y > 1) {
            boss.home_y -= 2;
        } else if (boss.home_y == 1) {
            boss.home_y = -1;
        }
    }
    boss.fine_x += 3;
    boss.x = (boss.home_y >> 2) + (boss.fine_x >> 1);
    if (boss.x > level.width_px - 2 * boss.width) boss.y--;
    // Every brick under the body breaks.
    crush_bricks_under(boss.x, boss.y, boss.width, boss.height);
}
