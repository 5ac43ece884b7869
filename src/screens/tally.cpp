/*
 * Runs the end-of-stage tally as a state machine on StageRun: step_tally_timers advances the
 * counting each paced frame, and step_tally_input lets start or jump finish it early. The run's
 * fade field is the walk-out fade in STATE_LEVEL_DONE and, through tally_amount, the amount being
 * counted in the later states. Ordinary stages go from the walk-out to the ruby count, the points,
 * the perfect bonus when perfect_run is set, then the summary; boss stages go straight to the
 * summary. Bonus stages instead move bonus_ruby_tally into rubies and end once the banner is gone
 * and the fade reaches 0.
 */
#include "screens/tally.h"

#include "gameplay/attempt.h"
#include "gameplay/contacts.h"
#include "gameplay/player.h"
#include "platform/input.h"
#include "platform/sound.h"

constexpr int LEVEL_DONE_JINGLE_FADE = 128;
constexpr int LEVEL_DONE_END_FADE = -128;
constexpr int RUBY_WAIT_FRAMES = 32;
constexpr int POINTS_WAIT_FRAMES = 30;
constexpr int PERFECT_WAIT_FRAMES = 64;

int world_bonus() {
    // World index plus one, times 1000: in the third world, 3000.
    return (level_position / STAGES_PER_WORLD + 1) * 1000;
}

void step_bonus_ruby_tally() {
    // Acts on every other frame only.
    if ((frame_cycle & 1) == 0 || bonus_ruby_tally <= 0) return;
    // Two at a time while more than 10 remain: 13 goes to 11, then 9, then down one by one.
    const int step = bonus_ruby_tally > 10 ? 2 : 1;
    bonus_ruby_tally -= step;
    rubies += step;
    // Crossing 100 wraps the count and grants a life with 2 more health, unless lives are already
    // at MAX_LIVES; the orbit and the sound play either way.
    if (rubies > 99) {
        rubies -= 100;
        if (lives < MAX_LIVES) {
            lives++;
            player.health = player.health + 2 > MAX_HEALTH ? MAX_HEALTH : player.health + 2;
        }
        extra_life_orbit = EXTRA_LIFE_ORBIT_FRAMES;
        play_sound(SND_MENUSOUND3);
    } else {
        play_sound(SND_STAR);
    }
}

// In the tally states the run's fade holds the amount being counted (the renderer shows it).
static int& tally_amount(StageRun& run) {
    return run.fade;
}

static void show_perfect(StageRun& run) {
    run.state = STATE_PERFECT;
    tally_amount(run) = world_bonus();
    run.tally_timer = PERFECT_WAIT_FRAMES;
}

int step_tally_input(StageRun& run) {
    if (!start_or_jump_released()) return 0;
    switch (run.state) {
        case STATE_TALLY_RUBIES:
            // None of these points has reached the score yet, so the whole product is added, plus
            // the perfect bonus, since its screen is skipped too.
            add_score(rubies * time_left);
            if (perfect_run) add_score(world_bonus());
            break;
        case STATE_TALLY_POINTS:
            // Adds what step_points has not yet moved.
            add_score(tally_amount(run));
            if (perfect_run) add_score(world_bonus());
            break;
        case STATE_PERFECT:
        case STATE_PERFECT_POINTS:
            add_score(tally_amount(run));
            break;
        case STATE_STAGE_SUMMARY:
            run.outcome = STAGE_CLEARED;
            return 1;
        default:
            return 0;
    }
    // Every skipped state lands on the summary, where the next press ends the run.
    run.state = STATE_STAGE_SUMMARY;
    return 0;
}

static void end_level_done_walk(StageRun& run) {
    // Boss stages have no ruby tally.
    if (run.boss_stage) {
        run.state = STATE_STAGE_SUMMARY;
    } else if (rubies == 0) {
        if (perfect_run) {
            show_perfect(run);
        } else {
            run.state = STATE_STAGE_SUMMARY;
        }
    } else {
        run.state = STATE_TALLY_RUBIES;
        tally_amount(run) = 0;
        run.tally_timer = RUBY_WAIT_FRAMES;
    }
}

// Bonus stage: "BAD LUCK!" (if shown) slides out once the rubies are counted, then the fade.
static int step_bonus_level_done(StageRun& run) {
    // The banner moves 8 pixels per frame even while counting; the fade waits until the tally and
    // the extra-life orbit are both finished and the banner is gone.
    int& banner = run.banner_x[3];
    if (bonus_ruby_tally != 0 || extra_life_orbit != 0) {
        if (banner > BANNER_GONE) banner -= 8;
        return 0;
    }
    if (banner > BANNER_GONE) {
        banner -= 8;
        return 0;
    }
    run.fade -= 4;
    return run.fade <= 0 ? 1 : 0;
}

static int step_level_done(StageRun& run) {
    if (run.bonus_stage) return step_bonus_level_done(run);
    run.fade -= 4;
    // The jingle plays only if the fade lands exactly on 128, which a start at a multiple of 4
    // does.
    if (run.fade == LEVEL_DONE_JINGLE_FADE)
        play_jingle(jingle_leveldone, jingle_leveldone_size, music_volume);
    // The walk ends at -128, 64 frames after the jingle.
    if (run.fade <= LEVEL_DONE_END_FADE) end_level_done_walk(run);
    return 0;
}

static void step_ruby_count(StageRun& run) {
    // The shown rubies count up one per frame, with a sound every fourth, then wait 32 frames
    // before turning into points.
    if (tally_amount(run) != rubies) {
        tally_amount(run)++;
        if (tally_amount(run) % 4 == 0) play_sound(SND_STAR);
        return;
    }
    if (--run.tally_timer > 0) return;
    // Rubies times time: 12 rubies with 45 seconds give 540.
    tally_amount(run) = rubies * time_left;
    run.tally_timer = POINTS_WAIT_FRAMES;
    run.state = STATE_TALLY_POINTS;
}

// Points go into the score in hundreds down to 500, then in tens, then the rest at once.
static void step_points(StageRun& run) {
    int& v = tally_amount(run);
    // 540 drops to 440 in one step of 100, then by tens down to 10, and that last 10 is added at
    // once.
    if (v > 500) {
        v -= 100;
        add_score(100);
        if ((v / 100) % 4 == 0) play_sound(SND_STAR);
    } else if (v > 10) {
        v -= 10;
        add_score(10);
        if ((v / 10) % 4 == 0) play_sound(SND_STAR);
    } else if (v > 0) {
        add_score(v);
        v = 0;
        // The perfect screen's wait has already run out, so it is restarted; the points tally
        // keeps the 30 frames set when its count began.
        if (run.state == STATE_PERFECT_POINTS) run.tally_timer = PERFECT_WAIT_FRAMES;
    } else if (--run.tally_timer <= 0) {
        if (run.state == STATE_TALLY_POINTS && perfect_run) {
            show_perfect(run);
        } else {
            run.state = STATE_STAGE_SUMMARY;
        }
    }
}

int step_tally_timers(StageRun& run) {
    switch (run.state) {
        // Only the bonus stage's finished fade returns 1; the other states leave through
        // step_tally_input.
        case STATE_LEVEL_DONE:
            return step_level_done(run);
        case STATE_TALLY_RUBIES:
            step_ruby_count(run);
            break;
        case STATE_TALLY_POINTS:
        case STATE_PERFECT_POINTS:
            step_points(run);
            break;
        case STATE_PERFECT:
            if (--run.tally_timer <= 0) run.state = STATE_PERFECT_POINTS;
            break;
        default:
            break;
    }
    return 0;
}
