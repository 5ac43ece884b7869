// The boss's animation steps and the own sequences in which the bosses leave and come back,
// burrow, send a wave of cracks across the floor or drop in from the sky.
#include "gameplay/boss_step.h"

#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/effects.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/random.h"
#include "platform/trig_tables.h"

// VAZEDOR's near action holds its last frame this many frames instead of the usual step length.
constexpr int ROAR_LAST_FRAMES = 20;
// The floor wave rewrites this map row and the one below it. Its band runs through columns
// numbered 1 to 40, and column c is map column c - 1.
constexpr int WAVE_ROW_TOP = 21;
constexpr int WAVE_COLUMNS = 40;

// A sparkle on the circle of radius 16 around the boss's centre.
static void sparkle_round_boss(int angle, int life) {
    // The tables are read with 512 steps to a turn and scaled down by 1024.
    const int a = angle & 511;
    spawn_sparkle(boss.x + boss.width / 2 + ((16 * cosine_table[a]) >> 10),
                  boss.y + boss.height / 2 + ((16 * sine_table[a]) >> 10), life);
}

static void move_boss_sideways() {
    // fine_x holds sixteenths of a pixel, and facing 1 moves left. At speed 8 the boss moves half
    // a pixel per frame; x is refreshed from fine_x each time.
    boss.fine_x += boss.facing == 1 ? -boss.speed : boss.speed;
    boss.x = boss.fine_x >> 4;
}

static void land_boss() {
    // Snapping to the floor keeps a fall of several pixels per frame from leaving the boss below
    // home_y.
    boss.y = boss.home_y;
    start_boss_state(POSE_WALK);
}

// VEZOD between its steps in its own sequence: falling in from the sky or in its jump arc.
static void move_vezod_in_air() {
    move_boss_sideways();
    // A positive state_time is the drop-in: 4 pixels down per frame until home_y. Otherwise it is
    // the jump: boss_timer walks bounce_arc 2 entries a frame, and the boss lands once the timer
    // passes 127.
    if (boss.state_time > 0) {
        boss.y += 4;
        if (boss.y >= boss.home_y) land_boss();
        return;
    }
    boss_timer += 2;
    if (boss_timer > 127) {
        land_boss();
    } else {
        boss.y = boss.home_y - (bounce_arc[boss_timer & 127] >> 1);
    }
}

static void run_between_steps(int ai_may_run) {
    if (boss_index != RIVUDI) {
        // ZURAV charges from state_time 6 of its near action at twice boss_aggression, until
        // run_zurav_charge_step stops it.
        if (boss_index == ZURAV && boss.state == POSE_NEAR_ACTION && boss.state_time > 5) {
            move_boss_sideways();  // the charge
            boss.speed = 2 * boss_aggression;
        } else if (boss_index == VEZOD && boss.state == POSE_OWN_SEQUENCE &&
                   (boss.state_time > 8 || boss.state_time < 0)) {
            move_vezod_in_air();
        }
    }
    // The AI runs on every frame between steps, not only at a pose's end.
    if (ai_may_run) update_boss_ai();
}

static void come_back_into_arena() {
    start_boss_state(POSE_IDLE);
    boss.flash = 48;
    // x lands from 16 to 327 - width. fine_x follows so that the next move starts from the new
    // place.
    boss.x = game_rand() % (312 - boss.width) + 16;
    boss.fine_x = boss.x * 16;
    boss_target_x = 32;
}

static int voruvod_next_target() {
    // Facing 1 gives a target from width/2 + 1 to width/2 + 80, e.g. 33 to 112 for a 64-wide boss.
    // Otherwise the target is from 240 to 319.
    if (boss.facing == 1) return boss.width / 2 + 80 - game_rand() % 80;
    return game_rand() % 80 + 240;
}

static void run_voruvod_leap(int t) {
    // Steps 8 to 15 each add one sparkle, 91 angle steps apart; step 16 ends the leap.
    if (t >= 8 && t <= 15) sparkle_round_boss(91 * t, BOSS_SPARKLE_LIFE);
    if (t != 16) return;
    boss.flash = 16;
    boss.attack_timer = boss_params[VORUVOD][PARAM_COOLDOWN];
    start_boss_state(POSE_FAR_ACTION);  // it lands stomping
    // While this target stays nonzero, run_own_sequence picks the floor wave instead of the leap.
    boss_target_x = voruvod_next_target();
}

static void put_wave_cell(int column, int row, uint16_t code) {
    // Columns off the map are skipped, so a band partly past either edge writes only its part on
    // the map.
    if (column < 0 || column >= MAP_MAX_COLUMNS) return;
    level.tiles0[column * MAP_ROWS + row] = code;
}

static void restore_wave_column(int column) {
    if (column < 0 || column >= MAP_MAX_COLUMNS) return;
    for (int row = WAVE_ROW_TOP; row <= WAVE_ROW_TOP + 1; row++)
        level.tiles0[column * MAP_ROWS + row] = level_loaded.tiles0[column * MAP_ROWS + row];
}

// VORUVOD's floor wave: a band of 16 columns of cracking tiles crossing the arena.
static void run_floor_wave(int t) {
    const bool rightwards = boss_target_x < 0;
    if (t <= 57) {
        restore_cracking_blocks();
        boss_anim_timer = 1;  // the wave moves one column per frame
        // Rightwards the band starts at column t - 15, leftwards at 41 - t: at t = 20 it covers
        // columns 5-20 or 21-36. Its cells take codes 60-63 above and 100-103 below, repeating
        // every four cells.
        int c = rightwards ? t - 15 : 41 - t;
        for (int i = 0; i < 16 && c <= WAVE_COLUMNS; i++, c++) {
            if (c <= 0) continue;
            put_wave_cell(c - 1, WAVE_ROW_TOP, uint16_t(60 + (i & 3)));
            put_wave_cell(c - 1, WAVE_ROW_TOP + 1, uint16_t(100 + (i & 3)));
        }
        // b is the column just behind the band (c - 1 rightwards, c + 16 leftwards), so at t = 20
        // column 4 or 37 gets its tiles back from level_loaded.
        const int b = rightwards ? t - 16 : 57 - t;
        if (b >= 1 && b <= WAVE_COLUMNS) restore_wave_column(b - 1);
    } else if (t <= 63) {
        sparkle_round_boss(91 * t, BOSS_SPARKLE_LIFE);
    } else {
        start_boss_state(POSE_IDLE);
        boss.flash = 48;
        if (boss.facing == 1) {
            // Facing 1 gives a target from width/2 + 41 to width/2 + 120; otherwise it is from 240
            // to 319.
            boss_target_x = boss.width / 2 + 120 - game_rand() % 80;
        } else {
            boss_target_x = game_rand() % 80 + 240;
        }
        boss.attack_timer = boss_params[VORUVOD][PARAM_COOLDOWN];
    }
}

static void run_vazedor_burrow(int t) {
    // At step 10 boss_sink_depth hides min(80, height) rows, so the boss moves while sunk. x lands
    // from 16 to 287 - width.
    if (t == 10) {
        boss.x = game_rand() % (272 - boss.width) + 16;
        boss.fine_x = boss.x * 16;
        boss_target_x = 32;
    } else if (t == 25) {
        start_boss_state(POSE_IDLE);
    }
}

// VEZOD drops back in from above the arena after a phase change.
static void start_vezod_drop() {
    // The boss starts just above the top edge. Facing 0 starts on the left and aims near the right
    // edge; facing 1 does the opposite.
    boss.y = -boss.height;
    boss.flash = 0;
    boss.facing = game_rand() & 1;
    if (boss.facing == 0) {
        boss.x = game_rand() % 48 + boss.width / 2 + 24;
        boss_target_x = ARENA_W - boss.width - game_rand() % 16;
    } else {
        boss.x = 296 - boss.width / 2 - game_rand() % 48;
        boss_target_x = boss.width + 24 + game_rand() % 16;
    }
    boss.fine_x = boss.x * 16;
}

static void run_vezod_sequence(int t, int started_negative) {
    // A state_time that was negative before this step is the jump, which ends in walking at t = 0.
    // Otherwise step 8 starts the drop, and each later step adds 2 pixels of fall and a sideways
    // move to those of the frames between.
    if (started_negative) {  // the jump
        if (t == 0) start_boss_state(POSE_WALK);
        return;
    }
    if (t == 8) {
        start_vezod_drop();
    } else if (t > 8) {
        move_boss_sideways();
        boss.y += 2;
        if (boss.y >= boss.home_y) start_boss_state(POSE_WALK);
    }
}

static void run_own_sequence() {
    // The sign is taken before the increment, since a jump's last step raises -1 to 0.
    const int started_negative = boss.state_time < 0;
    const int t = ++boss.state_time;
    switch (boss_index) {
        case ZURAV:
        case ZAVUZUV:
            if (t == 8) come_back_into_arena();
            break;
        case VORUVOD:
            // A target of 0 selects VORUVOD's leap; any other value selects its floor wave.
            if (boss_target_x == 0) {
                run_voruvod_leap(t);
            } else {
                run_floor_wave(t);
            }
            break;
        case VAZEDOR:
            run_vazedor_burrow(t);
            break;
        case VEZOD:
            run_vezod_sequence(t, started_negative);
            break;
        default:
            break;
    }
}

static void run_zurav_charge_step() {
    // Steps 6 to 9 sparkle at the leading edge, which is the left edge when facing 1. Step 10
    // returns to walking and zeroes the charge speed.
    boss.state_time++;
    if (boss.state_time == 10) {
        start_boss_state(POSE_WALK);
        boss.speed = 0;
    } else if (boss.state_time >= 6) {
        const int x = boss.facing == 1 ? boss.x : boss.x + boss.width - 8;
        spawn_sparkle(x, boss.y + 32, BOSS_SPARKLE_LIFE);
    }
}

static void run_plain_step(int ai_may_run) {
    boss.state_time++;
    const int count = boss_state_frame_count(boss.state);
    if (boss.state_time < count) {
        // VAZEDOR's strike rewinds from step 2 to 0 while boss_timer lasts, repeating its wind-up
        // boss_timer more times.
        if (boss_index == VAZEDOR && boss.state == POSE_FAR_ACTION && boss.state_time == 2 &&
            boss_timer > 0) {
            boss_timer--;  // the strike's wind-up frames again
            boss.state_time = 0;
        } else if (boss_index == VAZEDOR && boss.state == POSE_NEAR_ACTION &&
                   boss.state_time + 1 >= count) {
            boss_anim_timer = ROAR_LAST_FRAMES;
        } else if (boss_index == VORUVOD && boss_timer > 0 && !dying) {
            for (int k = 0; k < 7; k++) sparkle_round_boss(91 * k, 3);
        }
        return;
    }
    // At a pose's end the AI picks the next pose, then the step length is reset.
    if (ai_may_run) update_boss_ai();
    boss.state_time = 0;
    boss_anim_timer = BOSS_STEP_FRAMES;
}

static void run_step(int ai_may_run) {
    // Past step 1, VAZEDOR's strike advances twice per step: once here and once in run_plain_step.
    if (boss_index == VAZEDOR && boss.state == POSE_FAR_ACTION && boss.state_time > 1)
        boss.state_time++;
    // This is set before the dispatch, so step lengths set by run_plain_step or run_floor_wave
    // replace it.
    boss_anim_timer = boss_index == RIVUDI && boss.state == POSE_NEAR_ACTION ? LUNGE_STEP_FRAMES
                                                                             : BOSS_STEP_FRAMES;
    if (boss.state == POSE_OWN_SEQUENCE) {
        run_own_sequence();
    } else if (boss_index == ZURAV && boss.state == POSE_NEAR_ACTION) {
        run_zurav_charge_step();
    } else {
        run_plain_step(ai_may_run);
    }
    if (boss.attack_timer != 0) {
        boss.attack_timer--;
        // attack_timer counts steps. When it reaches 0 while zavuzuv_rests_in_rage holds, a burst
        // is fired.
        if (boss.attack_timer == 0 && zavuzuv_rests_in_rage()) fire_boss_burst(1);
    }
}

void step_boss_animation(int ai_may_run) {
    if (boss.hit_points <= 0 || !boss_known()) return;
    // In that state the timer runs down twice per frame, so steps come twice as often.
    if (zavuzuv_rests_in_rage()) boss_anim_timer--;
    boss_anim_timer--;
    if (boss_anim_timer > 0) {
        run_between_steps(ai_may_run);
    } else {
        run_step(ai_may_run);
    }
}

void loop_boss_animation() {
    // Only the current pose's frames cycle, wrapping to 0; the AI never runs.
    if (--boss_anim_timer > 0) return;
    boss_anim_timer = BOSS_STEP_FRAMES;
    boss.state_time++;
    if (boss.state_time >= boss_state_frame_count(boss.state)) boss.state_time = 0;
}
