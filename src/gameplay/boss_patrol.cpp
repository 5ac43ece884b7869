// The patrol walk of bosses 1 to 5, and the AIs of boss 1, which throws curving blades from
// afar and charges along the floor, and boss 2, which fires aimed shots, strikes up close and
// bursts out of the arena in a storm when it rages.
#include "gameplay/boss_patrol.h"

#include "gameplay/boss.h"
#include "gameplay/boss_ai.h"
#include "gameplay/boss_data.h"
#include "gameplay/player.h"
#include "platform/random.h"

constexpr int RAGE_LIMIT = 300;
constexpr int REST_COOLDOWN = 20;
constexpr int ARENA_CYCLE_STEP = 256;
constexpr int ARENA_ROW = 15;
constexpr int FLOOR_LINE = 143;     // the heroine's y below this: she is down on the floor
constexpr int PLATFORM_LINE = 103;  // at or above this: up on a platform

int draw_chance() {
    return game_rand() % 100;
}

bool heroine_on_ground() {
    return jump_velocity == 0 && fall_speed == 0;
}

PatrolView look_at_heroine() {
    PatrolView v{};
    v.cx = boss.x + boss.width / 2;
    v.hx = player.x < 0 ? 0 : player.x & ~1;
    v.d = v.cx > v.hx ? v.cx - v.hx : v.hx - v.cx;
    v.facing_her = boss.facing == 1 ? v.hx < v.cx : v.hx > v.cx;
    v.facing_away = boss.facing == 1 ? v.hx > v.cx : v.hx < v.cx;
    return v;
}

void move_on_patrol(int step) {
    if (boss.speed > 0) boss.fine_x += boss.facing == 1 ? -step : step;
    boss.x = boss.fine_x >> 4;
}

bool adjust_patrol_speed(const PatrolView& view) {
    const bool past = boss.facing == 0 ? view.cx >= boss_target_x : view.cx <= boss_target_x;
    if (past) {
        boss.speed--;
    } else if (boss.speed < boss_aggression) {
        boss.speed++;
    }
    return past;
}

int draw_turn_point(int facing) {
    const int w = boss.width;
    switch (boss_index) {
        case 1:
        case 2:
            return facing == 1 ? 128 - game_rand() % 96 : game_rand() % 92 - w + 224;
        case 3:
            return facing == 1 ? w / 2 + 80 - game_rand() % 80 : game_rand() % 80 + 240;
        case 4:
            if (w <= 0) return 32;
            return facing == 1 ? w - game_rand() % w : game_rand() % w - w + 320;
        case 5:
            return facing == 1 ? game_rand() % 16 + w + 24 : 296 - w - game_rand() % 16;
        default:
            return boss_target_x;
    }
}

void finish_patrol_turn() {
    if (boss.speed > 0) return;
    boss.facing = boss.facing == 1 ? 0 : 1;
    boss.speed = 0;
    boss_target_x = draw_turn_point(boss.facing);
}

void start_boss_state(int state) {
    boss.state = state;
    boss.state_time = 0;
    boss_anim_timer = BOSS_STEP_FRAMES;
}

static int param(int column) {
    return boss_params[boss_index][column];
}

// Boss 1's platforms: one of three appears for 256 calls on the ground, then the next.
static void run_boss1_arena_cycle() {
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

void update_boss1() {
    if (boss.state == 3 || boss.state == 5) return;
    if (boss.state == 4) {
        if (boss.state_time < 4) return;
        spawn_boss_shot(boss.facing == 1 ? -1 : 1, -1, 0);
        start_boss_state(2);
    }
    run_boss1_arena_cycle();
    if (boss.state == 1) {
        if (boss.state_time >= 4) start_boss_state(2);
        return;
    }
    if (boss.state != 2) return;
    const PatrolView view = look_at_heroine();
    move_on_patrol(boss.speed);
    if (adjust_patrol_speed(view)) {
        finish_patrol_turn();
        return;
    }
    if (!view.facing_her) return;
    const int r = draw_chance();
    if (boss.attack_timer == 0 && r > param(PARAM_FAR_CHANCE) && view.d > param(PARAM_FAR_RANGE) &&
        player.y <= PLATFORM_LINE) {
        start_boss_state(4);
        boss.attack_timer = param(PARAM_COOLDOWN);
    } else if (view.d < param(PARAM_NEAR_RANGE) && r > param(PARAM_NEAR_CHANCE) &&
               player.y > FLOOR_LINE) {
        start_boss_state(3);
    }
}

// Boss 2's staircase: the structures build up towards the middle and come down again. A
// change that falls on a call while the heroine is in the air is skipped.
static void run_boss2_arena_cycle() {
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

void update_boss2() {
    if (boss.state == 5) return;
    if (boss.state == 3 || boss.state == 4) {
        if (boss.state_time < 4) return;
        if (boss.state == 4) fire_aimed_shot();
        start_boss_state(2);
    }
    run_boss2_arena_cycle();
    if (boss.state == 1 && (boss_rage > RAGE_LIMIT || boss.flash != 0)) return;
    if (player.y < boss.y) boss_rage++;
    if (boss.state != 2) start_boss_state(2);
    const PatrolView view = look_at_heroine();
    move_on_patrol(boss.speed);
    if (adjust_patrol_speed(view)) {
        finish_patrol_turn();
        return;
    }
    const int r = draw_chance();
    if (boss_rage > RAGE_LIMIT && r > 90 && boss.attack_timer == 0) {
        start_boss_state(1);
        boss.speed = 0;
        boss.attack_timer = REST_COOLDOWN;
        return;
    }
    if (!view.facing_her || boss.attack_timer != 0) return;
    if (r > param(PARAM_FAR_CHANCE) && view.d > param(PARAM_FAR_RANGE)) {
        start_boss_state(4);
        boss.attack_timer = param(PARAM_COOLDOWN);
    } else if (r > param(PARAM_NEAR_CHANCE) && view.d < param(PARAM_NEAR_RANGE) &&
               player.y > FLOOR_LINE) {
        start_boss_state(3);
        boss.attack_timer = param(PARAM_COOLDOWN) / 2;
    }
}
