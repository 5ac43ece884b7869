#include "screens/play.h"

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/cheats.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/player.h"
#include "gameplay/shots.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "screens/bonus_visit.h"

int powerup_standstill() {
    return powerup_flash != 0 && (player_weapon < 1 || player_shield != 0);
}

int unlock_outcome(int rubies_held) {
    switch (rubies_held) {
        case 7:
            return STAGE_TRAINER_UNLOCKED;
        case 8:
            return STAGE_GREETINGS_UNLOCKED;
        default:
            // The hidden sequence always ends with 7 or 8 rubies; anything else is no unlock.
            return STAGE_OVER;
    }
}

void start_stage_weather() {
    int count = weather_count_at(level_position) - game_rand() % 16;
    init_weather(count, weather_kind_at(level_position));
}

void spill_ruby() {
    if (frame_cycle != 4 || !dying || rubies <= 0) return;
    if (flying_ruby_count < FLYING_RUBY_CAPACITY) {
        FlyingRuby& ruby = flying_rubies[flying_ruby_count++];
        ruby.x = camera_x + 156;
        ruby.y = 2;
        ruby.rise = game_rand() % 4;
        ruby.dx = (game_rand() % 5) * ((rubies & 1) ? -1 : 1);
        ruby.fall = 0;
    }
    rubies -= rubies > 10 ? 4 : 1;
    if (rubies < 0) rubies = 0;
}

void run_play_lists(const StageRun& run) {
    if (frame_cycle & 1) {
        update_enemies();
        update_powerup_items();
    }
    spill_ruby();
    advance_enemy_bob();
    update_popped_items();
    update_brick_debris();
    update_score_popups();
    update_player_shots(run.boss_stage);
    update_falling_rocks();
    update_cracking_blocks();
    if (run.boss_stage) update_boss_shots();
}

// Behind the stage's banners and messages the enemies and items go on (every second frame),
// and on the warp and unlock screens the flying rubies, debris and popups too.
void run_background_scene(StageRun& run) {
    if (run.state == STATE_LEVEL_DONE)
        update_player(run.bonus_stage, run.boss_stage, STATE_LEVEL_DONE);
    if (sky_scroll & 1) {
        update_enemies();
        update_powerup_items();
    }
    advance_enemy_bob();
    if (run.state == STATE_WARP_ZONE || run.state == STATE_UNLOCKED) {
        update_popped_items();
        update_brick_debris();
        update_score_popups();
    }
}

static void finish_stage(StageRun& run, int result) {
    if (run.bonus_stage || run.boss_stage) player.invulnerable = 60;
    if (run.outcome == 0) run.outcome = STAGE_CLEARED;
    run.state = STATE_LEVEL_DONE;
    run.fade = 240;
    run.tally_timer = 0;
    if (!run.bonus_stage) {
        Mix_FadeOutMusic(300);
        return;
    }
    if (result == PLAYER_FINISHED) {
        bonus_ruby_tally = rubies;
        rubies = bonus_return_rubies;
        bonus_return_rubies += bonus_ruby_tally;
    } else {
        rubies = bonus_return_rubies;
        run.banner_x[3] = 320;
    }
}

void react_to_player_result(StageRun& run, int result) {
    switch (result) {
        case PLAYER_FINISHED:
        case PLAYER_BONUS_TIMEOUT:
            finish_stage(run, result);
            break;
        case PLAYER_WARP:
            run.state = STATE_WARP_ZONE;
            player.invulnerable = 80;
            run.fade = 240;
            break;
        case PLAYER_SECRET_DONE:
            run.state = STATE_UNLOCKED;
            run.fade = 240;
            player.invulnerable = 80;
            break;
        default:
            // Bonus and boss stages have no way into another bonus stage: play goes on.
            if (result >= PLAYER_BONUS_ENTRANCE && !run.bonus_stage && !run.boss_stage)
                visit_bonus_stage(run, result - PLAYER_BONUS_ENTRANCE);
            break;
    }
}

static void respawn(StageRun& run) {
    player.health = 5;
    health_bar = 80;
    start_level_attempt(ATTEMPT_RESPAWN, run.stage_limit, 0, nullptr);
    run.fade = 0;
    start_stage_weather();
    Mix_HaltMusic();
    run.banner_x = BANNER_START_X;
    run.state = STATE_GET_READY;
    run.music_started = 0;
}

// PLAY_GO_ON: nothing happened or a respawn (the frame polls next); PLAY_PAUSED is not used
// here; the caller tells game over from the state.
PlayStepResult step_death(StageRun& run) {
    if (!dying || current_jingle != nullptr) return PLAY_GO_ON;
    if (!run.bonus_stage && rubies > 0) return PLAY_GO_ON;
    bool faded = lives > 1 && run.fade == 0;
    bool fell = lives == 1 && (death_fall == 1 || (death_fall == 0 && player.y > 240));
    if (!faded && !fell) return PLAY_GO_ON;
    if (run.bonus_stage) {
        rubies = 0;
        return PLAY_LEAVE;
    }
    if (trainer_infinite_lives <= 0) lives--;
    if (lives <= 0) {
        run.state = STATE_GAME_OVER;
        run.fade = 252;
        return PLAY_GO_ON;
    }
    respawn(run);
    return PLAY_GO_ON;
}

PlayStepResult run_play_steps(StageRun& run) {
    if (!run.music_started && !Mix_PlayingMusic() && current_jingle == nullptr) {
        if (!dying) Mix_FadeInMusic(run.stage_song, -1, 300);
        run.music_started = 1;
    }
    if (step_death(run) == PLAY_LEAVE) return PLAY_LEAVE;
    if (run.state == STATE_GAME_OVER) {
        if (!powerup_standstill()) run_play_lists(run);
        return PLAY_GO_ON;
    }
    poll_input();
    if (pause_lock != 0) pause_lock--;
    if (input_event == INPUT_START && pause_lock == 0 && !dying) {
        paused_time_left = time_left;
        pause_lock = PAUSE_LOCK_FRAMES;
        Mix_VolumeMusic(music_volume / 2);
        run.state = STATE_PAUSE;
        run.fade = 252;
        return PLAY_PAUSED;
    }
    if (!powerup_standstill())
        react_to_player_result(run, update_player(run.bonus_stage, run.boss_stage, run.state));
    if (!powerup_standstill()) run_play_lists(run);
    return PLAY_GO_ON;
}

InputResult step_pause(StageRun& run) {
    if (start_or_jump_released()) {
        Mix_VolumeMusic(music_volume);
        run.clock_limit = paused_time_left;
        stage_start_ms = read_timer_ms();
        run.state = STATE_PLAY;
        return INPUT_TO_WORLD_STEP;
    }
    if (input_event == INPUT_FIRE && !run.bonus_stage) {
        lives = -1;
        run.outcome = STAGE_OVER;
        return INPUT_LEAVE;
    }
    return INPUT_GO_ON;
}

void step_play_fade(StageRun& run) {
    int& fade = run.fade;
    // The boss timer doubles as the hold of the half-dark screen after a death.
    int& death_hold = boss_timer;
    if (dying && lives > 1) {
        if (fade < 0) {
            fade = 252;
            death_hold = DEATH_HOLD_FRAMES;
        } else if (fade == 128) {
            if (death_hold > 0) {
                death_hold--;
            } else {
                fade -= 4;
            }
        } else if (fade != 0) {
            fade -= 4;
        }
    } else if (fade > 0) {
        fade += 4;
        if (fade >= 256) fade = -1;
    }
    for (int& x : run.banner_x)
        if (x > BANNER_GONE) x -= 8;
}

void step_stage_clock(StageRun& run, uint32_t now) {
    // The clock falls back to 0 every 582,606 ms, so the time since the start is counted modulo
    // that period. A start more than half a period away lies ahead: a time power-up moved it
    // there, and it is cut to now so that the clock never shows more than its limit.
    uint32_t elapsed =
        now >= stage_start_ms ? now - stage_start_ms : now + timer_clock_period_ms - stage_start_ms;
    if (elapsed > timer_clock_period_ms / 2) {
        stage_start_ms = now;
        elapsed = 0;
    }
    int before = time_left;
    if (trainer_infinite_time <= 0) {
        if (time_left > 0) {
            time_left = run.clock_limit - int(elapsed / 1000);
            if (time_left < 0) time_left = 0;
        } else {
            time_left = 0;
        }
    }
    if (before == 15 && time_left == 14) play_sound(SND_DEEPBELL);
}
