#include "support/frame_driver.h"

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/player.h"
#include "gameplay/shots.h"
#include "platform/input.h"

namespace {

// A change of form or shield being shown holds the play lists still.
bool powerup_standstill() {
    return powerup_flash != 0 && (player_weapon < 1 || player_shield != 0);
}

}  // namespace

void run_play_lists(const FrameOptions& options) {
    if (powerup_standstill()) return;
    if ((frame_cycle & 1) != 0) {
        update_enemies();
        update_powerup_items();
    }
    advance_enemy_bob();
    update_popped_items();
    update_brick_debris();
    update_score_popups();
    update_player_shots(options.boss_stage);
    update_falling_rocks();
    update_cracking_blocks();
}

void run_world_step() {
    if (--frame_cycle > 0) return;
    frame_cycle = 6;
    if (!powerup_standstill()) update_crumbling_tiles();
    update_brick_smash_anims();
    update_block_bounces();
    update_brick_flashes();
    update_sparkles();
    update_shot_impacts();
    if (dust_timer != 0) --dust_timer;
    for (Enemy& enemy : enemies) {
        if (enemy.kind > 0) enemy.anim_frame = (enemy.anim_frame + 1) & 3;
    }
    for (PowerUpItem& item : powerup_items) {
        if (item.state >= 0) item.state = (item.state + 1) & 3;
    }
}

void run_frame_ticks(const FrameOptions& options) {
    if (!options.bonus_stage && weather_count > 0) update_weather_particles();
    if (++tile_anim_tick >= 6) tile_anim_tick = 0;
    if (powerup_flash != 0) --powerup_flash;
    if (extra_life_orbit != 0) --extra_life_orbit;
    if (player.invulnerable > 0) --player.invulnerable;
}

int run_frame(int held, const FrameOptions& options) {
    input_held = held;
    const int result = update_player(options.bonus_stage, options.boss_stage, options.state);
    if (options.heroine_only) {
        if (player.invulnerable > 0) --player.invulnerable;
        frame_cycle = frame_cycle <= 1 ? 6 : frame_cycle - 1;
        return result;
    }
    run_play_lists(options);
    run_world_step();
    run_frame_ticks(options);
    return result;
}

int run_frames(int count, int held, const FrameOptions& options) {
    int result = 0;
    for (int i = 0; i < count && result == 0; ++i) result = run_frame(held, options);
    return result;
}

void start_test_stage(int time_limit) {
    lives = 3;
    player.health = 5;
    player.invulnerable = 0;
    health_bar = 80;
    perfect_run = 1;
    checkpoint_reached = 0;
    start_level_attempt(ATTEMPT_NEW, time_limit, 0, nullptr);
}
