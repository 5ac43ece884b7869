// The AIs of VORUVOD, which stomps cracks into the floor and leaps across the arena, VAZEDOR,
// which sways as it walks, strikes from afar and roars down a rain of rocks, and VEZOD, which
// throws bouncing shots and jumps. All three walk the patrol of boss_patrol.cpp.
#include "gameplay/boss_ai_345.h"

#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/boss_patrol.h"
#include "gameplay/items.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/trig_tables.h"

constexpr int CRACK_Y = 168;
constexpr int CRACK_TIMER = 60;
constexpr int CRACK_EDGE_TIMER = 90;
constexpr int MIDDLE_CRACK_X = 152;
constexpr int MIDDLE_CRACK_Y = 112;
constexpr int MIDDLE_CRACK_TIMER = 180;
constexpr int WIND_UP_FRAMES = 60;
constexpr int QUAKE_FRAMES = 32;
constexpr int STRIKE_REPEATS = 2;
constexpr int GAIT_STEP = 8;

// The crack at the side of the boss it faces (ahead) or turns its back on.
static int edge_crack_x(int ox, bool ahead) {
    const bool left_edge = (boss.facing == 1) == ahead;
    return left_edge ? ox : ox + boss.width;
}

// The stomp cracks the floor under and around the boss; the near attack only ahead of it.
static void crack_floor(int ox, bool stomp) {
    if (stomp) {
        const int cx = ox + boss.width / 2;
        spawn_cracking_block(ox + 16, CRACK_Y, CRACK_TIMER);
        spawn_cracking_block(ox + boss.width - 16, CRACK_Y, CRACK_TIMER);
        spawn_cracking_block(edge_crack_x(ox, false), CRACK_Y, CRACK_EDGE_TIMER);
        if (cx >= 121 && cx <= 199)
            spawn_cracking_block(MIDDLE_CRACK_X, MIDDLE_CRACK_Y, MIDDLE_CRACK_TIMER);
    }
    spawn_cracking_block(edge_crack_x(ox, true), CRACK_Y, CRACK_EDGE_TIMER);
}

// The leap: VORUVOD's own sequence with boss_target_x 0 (its floor wave has +1 or -1).
static void start_voruvod_leap() {
    spawn_boss_burst();
    boss_target_x = 0;
    start_boss_state(POSE_OWN_SEQUENCE);
    const int span = 160 - boss.width;
    boss.x = (span > 0 ? game_rand() % span : 0) + (boss.facing == 1 ? 160 : 0);
    boss.fine_x = boss.x * 16;
}

// VORUVOD's far action is its stomp after a wind-up, its near action a smaller stomp.
void update_boss3() {
    if (boss.state == POSE_OWN_SEQUENCE) return;
    if (boss.state == POSE_NEAR_ACTION || boss.state == POSE_FAR_ACTION) {
        if (boss.state_time < 4) return;
        crack_floor(boss.x, boss.state == POSE_FAR_ACTION);
        start_boss_state(POSE_WALK);
    }
    if (boss.state != POSE_WALK) start_boss_state(POSE_WALK);
    const PatrolView view = look_at_heroine();
    move_on_patrol(boss.speed);
    const bool past = adjust_patrol_speed(view);
    if (boss_timer > 0) {
        if (--boss_timer == 0) {
            start_boss_state(POSE_FAR_ACTION);
            boss.attack_timer = boss_param(PARAM_COOLDOWN);
        }
        return;
    }
    if (past) {
        finish_patrol_turn();
        return;
    }
    if (boss.attack_timer != 0) return;
    const int r = draw_chance();
    if (view.facing_her) {
        if (r > boss_param(PARAM_FAR_CHANCE) && view.d > boss_param(PARAM_FAR_RANGE)) {
            boss_timer = WIND_UP_FRAMES;
        } else if (r > boss_param(PARAM_NEAR_CHANCE) && view.d < boss_param(PARAM_NEAR_RANGE)) {
            start_boss_state(POSE_NEAR_ACTION);
            boss.attack_timer = boss_param(PARAM_COOLDOWN) / 2;
        }
    } else if (view.facing_away && r > 97) {
        start_voruvod_leap();
    }
}

// VAZEDOR's gait: between half and one and a half times its speed, one sway every 64 calls.
static int gait_step() {
    boss_timer = (boss_timer + GAIT_STEP) & 511;
    return boss.speed + ((boss.speed * sine_table[boss_timer]) >> 11);
}

// VAZEDOR's near action is its roar, which brings down the rocks and goes on underground; its
// far action is the strike.
void update_boss4() {
    if (boss.state == POSE_OWN_SEQUENCE) return;
    if (boss.state == POSE_NEAR_ACTION || boss.state == POSE_FAR_ACTION) {
        const int count = boss_state_frame_count(boss.state);
        if (boss.state_time < count) {
            if (boss.state == POSE_NEAR_ACTION && boss.state_time + 1 >= count && boss_rage == 0) {
                spawn_falling_rocks();
                boss_rage = QUAKE_FRAMES;
                play_sound(SND_THUNDER6);
            }
            return;
        }
        // The roar goes on underground; after the strike the gait starts again from phase 0.
        start_boss_state(boss.state == POSE_NEAR_ACTION ? POSE_OWN_SEQUENCE : POSE_WALK);
        return;
    }
    if (boss.state != POSE_WALK) start_boss_state(POSE_WALK);
    const PatrolView view = look_at_heroine();
    if (walk_patrol(view, gait_step())) return;
    if (!view.facing_her || boss.attack_timer != 0) return;
    const int r = draw_chance();
    if (r > boss_param(PARAM_FAR_CHANCE) && view.d > boss_param(PARAM_FAR_RANGE)) {
        start_boss_state(POSE_FAR_ACTION);
        boss.attack_timer = boss_param(PARAM_COOLDOWN);
        boss_timer = STRIKE_REPEATS;
    } else if (r > boss_param(PARAM_NEAR_CHANCE) && view.d < boss_param(PARAM_NEAR_RANGE)) {
        start_boss_state(POSE_NEAR_ACTION);
        boss.attack_timer = boss_param(PARAM_COOLDOWN) / 2;
    }
}

// The end of the near action lets go of a shot the boss still holds (the newest, if its dx is 0).
static void release_held_shot() {
    const int n = boss_shots.count - 1;
    if (n < 0 || n >= BOSS_SHOT_CAPACITY || boss_shots.dx[n] != 0) return;
    const int s = boss_param(PARAM_SHOT_SPEED);
    boss_shots.dx[n] = boss.facing == 0 ? s : -s;
}

// VEZOD's far throw: its far action is the wind-up, which ends holding a shot at its front
// edge; the near action that follows lets it go. Its near attack is that same near action.
// Its jump is its own sequence started with a negative state time.
void update_boss5() {
    if (boss.state == POSE_OWN_SEQUENCE) return;
    if (boss.state == POSE_NEAR_ACTION || boss.state == POSE_FAR_ACTION) {
        if (boss.state_time < 4) return;
        if (boss.state == POSE_FAR_ACTION) {
            spawn_boss_shot(0, 0, 0);  // held at the front edge until the near action ends
            start_boss_state(POSE_NEAR_ACTION);
            return;
        }
        release_held_shot();
        start_boss_state(POSE_WALK);
    }
    if (boss.state != POSE_WALK) start_boss_state(POSE_WALK);
    const PatrolView view = look_at_heroine();
    if (walk_patrol(view, boss.speed)) return;
    if (!view.facing_her || boss.attack_timer != 0) return;
    const int r = draw_chance();
    if (view.d > boss_param(PARAM_FAR_RANGE) && r > boss_param(PARAM_FAR_CHANCE)) {
        if (r % 2 == 0 || boss.speed <= 4) {
            start_boss_state(POSE_FAR_ACTION);
        } else {
            boss.home_y = boss.y;
            boss_timer = 0;
            boss.state = POSE_OWN_SEQUENCE;
            boss.state_time = VEZOD_JUMP_START;
        }
        boss_anim_timer = BOSS_STEP_FRAMES;
        boss.attack_timer = boss_param(PARAM_COOLDOWN);
    } else if (view.d < boss_param(PARAM_NEAR_RANGE) && r > boss_param(PARAM_NEAR_CHANCE)) {
        start_boss_state(POSE_NEAR_ACTION);
        boss.attack_timer = boss_param(PARAM_COOLDOWN) / 2;
    }
}
