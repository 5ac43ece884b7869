/*
 * Per-frame counters and the world's timed steps. run_world_step runs in scene states: it loops or
 * steps the boss animation, steps the bonus ruby tally, and counts frame_cycle down so
 * run_six_frame_steps runs once every six frames. Those steps advance tile, block and effect
 * animations, dust, enemy and item frames, and the storm flash. run_frame_ticks runs for every
 * state: it moves the sky, weather and liquid phases, sets the shaken view x, and steps either the
 * title counters or the stage animation counters. The invulnerability and flash timers are held
 * while paused.
 */
#include "screens/scene_ticks.h"

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/boss_step.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/player.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/trig_tables.h"
#include "platform/video.h"
#include "screens/play.h"
#include "screens/tally.h"
#include "screens/title.h"

// Boss dialogue is handled apart in run_world_step, and pause, warp and unlock are not in this
// set, so the world stands still in those states.
static int world_step_state(int state) {
    return state == STATE_PLAY || state == STATE_WORLD_INTRO || state == STATE_GET_READY ||
           (state >= STATE_GAME_OVER && state <= STATE_STAGE_SUMMARY);
}

static void step_enemy_frames() {
    // Only live enemies (positive kind) cycle frames 0..3.
    for (Enemy& enemy : enemies)
        if (enemy.kind > 0) enemy.anim_frame = (enemy.anim_frame + 1) & 3;
}

// At a flash of the picture storm its pictures are brought back to the right of the heroine,
// at a height near hers.
void launch_storm_pictures() {
    // With y_ref clamped to 60..140 and span 80, a y_ref of 100 places the pictures at heights
    // 81..160, and 320..419 pixels right of the heroine.
    int y_ref = player.y < 60 ? 60 : player.y > 140 ? 140 : player.y;
    int span = 120 - weather_image_height(WEATHER_STORM);
    if (span < 1) span = 1;  // a picture taller than the band keeps to its top line
    for (int i = 0; i < weather_count && i < WEATHER_CAPACITY; i++) {
        WeatherParticle& p = weather[i];
        p.x = p.x0 = player.x + 320 + game_rand() % 100;
        p.y = p.drop = y_ref + 60 - game_rand() % span;
    }
}

void step_storm_flash(StageRun& run) {
    // A flash can start only while flash_timer rests at 1, outside bonus stages and in states up
    // to STATE_UNLOCKED. The roll succeeds when the low seven bits are all set, one chance in 128
    // each six-frame step.
    if (run.state <= STATE_UNLOCKED && !run.bonus_stage && flash_timer == 1) {
        if ((game_rand() & 127) == 127) {
            if (weather_kind == WEATHER_STORM) {
                flash_timer = STORM_PICTURE_FRAMES;
                launch_storm_pictures();
            } else {
                flash_timer = STORM_FLASH_FRAMES;
                play_sound(SND_THUNDER6);
            }
            return;
        }
    }
    // The bosses of the storm arenas let their own flashes die out completely.
    int floor = boss_index == ZAVUZUV || boss_index == RIVUDI ? 0 : 1;
    if (flash_timer > floor) flash_timer--;
}

void run_six_frame_steps(StageRun& run) {
    // Crumbling tiles wait while a form or shield change holds the scene.
    if (!powerup_standstill()) update_crumbling_tiles();
    update_brick_smash_anims();
    update_block_bounces();
    update_brick_flashes();
    update_sparkles();
    update_shot_impacts();
    if (dust_timer != 0) dust_timer--;
    step_enemy_frames();
    for (PowerUpItem& item : powerup_items)
        if (item.state >= 0) item.state = (item.state + 1) & 3;
    step_storm_flash(run);
}

void run_world_step(StageRun& run) {
    if (run.state == STATE_BOSS_DIALOGUE) {
        // During boss dialogue only the boss's loop and the enemy frames move; the six-frame steps
        // are skipped.
        if (run.boss_stage) loop_boss_animation();
        if (--frame_cycle <= 0) {
            frame_cycle = 6;
            step_enemy_frames();
        }
        return;
    }
    if (!world_step_state(run.state)) return;
    if (run.boss_stage && boss.hit_points > 0) {
        // The boss's AI waits through the intro banners and powerup standstill; its animation
        // still steps.
        const bool ai_may_run =
            run.state != STATE_WORLD_INTRO && run.state != STATE_GET_READY && !powerup_standstill();
        step_boss_animation(ai_may_run);
    }
    if (run.bonus_stage) step_bonus_ruby_tally();
    if (--frame_cycle <= 0) {
        frame_cycle = 6;
        run_six_frame_steps(run);
    }
}

static int shake_of(int angle) {
    return (sine_table[angle & 511] * 2) >> 10;
}

// Only one shake applies per frame, in this order: the powerup flash (weapon 0 or shield 1),
// ZAVUZUV at rest in rage, then VAZEDOR's rage, which is spent one count per call so its shake
// ends.
int shaken_view_x() {
    int shake = 0;
    if (powerup_flash != 0 && (player_weapon == 0 || player_shield == 1)) {
        shake = shake_of(powerup_flash * 47);
    } else if (zavuzuv_rests_in_rage() && boss.hit_points > 0) {
        shake = shake_of(boss_timer * 71);
    } else if (boss_index == VAZEDOR && boss_rage > 0 && boss.hit_points > 0) {
        shake = shake_of(boss_rage * 71);
        boss_rage--;
    }
    return camera_x + shake;
}

static void step_animation_counters(const StageRun& run) {
    // Every sixth frame the blink phase runs 0..3, the ruby frame 0..9 and the block frame 0..8.
    if (++tile_anim_tick >= 6) {
        tile_anim_tick = 0;
        blink_phase = (blink_phase + 1) & 3;
        if (++ruby_anim_frame > 9) ruby_anim_frame = 0;
        if (++block_anim_frame > 8) block_anim_frame = 0;
    }
    // The health bar moves one unit per frame toward health times 16, e.g. health 3 aims at 48;
    // the boss bar only ever falls.
    int target = player.health * 16;
    if (health_bar < target) {
        health_bar++;
    } else if (health_bar > target) {
        health_bar--;
    }
    if (run.boss_stage && boss_health_bar > boss.hit_points) boss_health_bar--;
}

void run_frame_ticks(StageRun& run) {
    sky_scroll += weather_kind == 3 ? -7 : 7;
    int state = run.state;
    // Scene states here are play and every state from boss dialogue upward.
    bool scene = state == STATE_PLAY || state >= STATE_BOSS_DIALOGUE;
    if (scene && !run.bonus_stage && !alt_graphics && weather_count > 0) update_weather_particles();
    run.view_x = shaken_view_x();
    // The x phase comes from the y phase before y advances: y = 510 gives x = 0 and then y = 1.
    liquid_phase_x = (liquid_phase_y + 2) & 511;
    liquid_phase_y = (liquid_phase_y + 3) & 511;
    if (++liquid_tick > 31) liquid_tick = 0;
    bool title_counters =
        (state >= STATE_TITLE && state <= STATE_MENU_EXIT) || state == STATE_HISCORES;
    if (title_counters) step_title_counters(state);
    if (!title_counters && state != STATE_OPTIONS) step_animation_counters(run);
    // Paused frames leave the flash, orbit and invulnerability timers untouched.
    if (state != STATE_PAUSE) {
        if (powerup_flash != 0) powerup_flash--;
        if (extra_life_orbit != 0) extra_life_orbit--;
        if (player.invulnerable != 0) player.invulnerable--;
    }
}
