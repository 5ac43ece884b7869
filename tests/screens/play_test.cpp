// The stage clock, the unlock outcome, the time limit and the play fade, without a screen.
#include "screens/play.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/cheats.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "screens/stage.h"
#include "support/frame_driver.h"
#include "support/level_builder.h"

namespace {

StageRun play_run(int clock_limit) {
    StageRun run{};
    run.state = STATE_PLAY;
    run.clock_limit = clock_limit;
    run.stage_limit = clock_limit;
    run.fade = -1;
    run.banner_x.fill(BANNER_GONE);
    return run;
}

// The console's tick counter, scripted: it stands still between the test's steps and wraps at
// 2^32 like the real one, so the millisecond clock falls back to 0 after 582,605.
uint32_t scripted_counter = 0;

uint32_t read_scripted_counter() {
    return scripted_counter;
}

// The counter at `ms` milliseconds after the clock read `start_ms`, wrapping as it goes.
void set_counter_after(uint32_t start_ms, uint32_t ms) {
    scripted_counter = start_ms * timer_ticks_per_ms + ms * timer_ticks_per_ms;
}

// How the stage clock starts: the get-ready banners confirmed, or the pause left.
enum class ClockStart { GET_READY, PAUSE_LEFT };

TEST(StageClock, CountsDownAcrossTheClockWrap) {
    constexpr uint32_t P = timer_clock_period_ms;
    struct Step {
        uint32_t after_ms;  // since the clock started
        int shows;
    };
    struct Pickup {
        uint32_t after_ms;  // a time power-up taken this long after the start, or 0
        uint32_t moves_start_to;
    };
    struct Case {
        const char* what;
        ClockStart start;
        uint32_t start_ms;  // the clock when the stage clock starts
        int limit;          // the stage's limit, or the seconds left when paused
        Pickup pickup;
        Step steps[4];
    };
    // clang-format off
    const Case cases[] = {
        {"play counting down across the wrap", ClockStart::GET_READY, P - 3003, 160, {},
         {{1502, 159}, {3002, 157}, {3003, 157}, {62503, 98}}},
        {"play resumed from the pause 2 s before the wrap", ClockStart::PAUSE_LEFT, P - 2003, 87,
         {}, {{1998, 86}, {2002, 85}, {2003, 85}, {30702, 57}}},
        {"the time power-up taken just before the wrap", ClockStart::GET_READY, P - 30003, 160,
         {28500, P - 10003}, {{27997, 133}, {28500, 152}, {30003, 150}, {33503, 147}}},
        {"the time power-up moves the start past the wrap: cut to the limit",
         ClockStart::GET_READY, P - 12003, 160,
         {10500, 7997}, {{9997, 151}, {10500, 160}, {12003, 159}, {15503, 155}}},
    };
    // clang-format on
    const TimerCounterSource previous = timer_counter_source;
    timer_counter_source = read_scripted_counter;
    trainer_infinite_time = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelBuilder b(40);
        b.ground(0, 39, 20);
        load_built_level(b, 0);
        start_test_stage(c.limit);
        StageRun run = play_run(c.limit);
        time_left = c.limit;
        set_counter_after(c.start_ms, 0);
        if (c.start == ClockStart::PAUSE_LEFT) {
            run.state = STATE_PAUSE;
            run.clock_limit = 160;
            paused_time_left = c.limit;
            input_event = INPUT_START;
            ASSERT_EQ(step_pause(run), INPUT_TO_WORLD_STEP);
            input_event = 0;
            EXPECT_EQ(run.clock_limit, c.limit);
        } else {
            stage_start_ms = read_timer_ms();
        }
        ASSERT_EQ(stage_start_ms, c.start_ms);
        for (const Step& s : c.steps) {
            set_counter_after(c.start_ms, s.after_ms);
            if (c.pickup.after_ms != 0 && s.after_ms == c.pickup.after_ms) {
                powerup_items[0] =
                    PowerUpItem{NO_ITEM_CELL, player.x, player.y, 1, 0, POWERUP_TIME};
                take_powerups();
                ASSERT_EQ(powerup_items[0].state, -1) << "the item was taken";
                EXPECT_EQ(stage_start_ms, c.pickup.moves_start_to);
            }
            step_stage_clock(run, read_timer_ms());
            EXPECT_EQ(time_left, s.shows) << s.after_ms << " ms after the start";
        }
        EXPECT_LT(read_timer_ms(), c.start_ms) << "the clock wrapped on the way";
    }
    timer_counter_source = previous;
}

TEST(StageClock, AStartInTheFutureIsCutToNow) {
    // A time power-up moves the start 20 s later; the clock never shows more than its limit.
    StageRun run = play_run(160);
    trainer_infinite_time = 0;
    time_left = 150;
    stage_start_ms = 50000 + 20000;
    step_stage_clock(run, 60000);
    EXPECT_EQ(stage_start_ms, 60000u);
    EXPECT_EQ(time_left, 160);
    // Taken with 50 s left on a clock that has run 110 s: 70 s.
    time_left = 50;
    stage_start_ms = 0 + 20000;
    step_stage_clock(run, 110000);
    EXPECT_EQ(time_left, 70);
}

TEST(StageClock, StopsAtZeroAndStandsStillForTheTrainer) {
    StageRun run = play_run(10);
    trainer_infinite_time = 0;
    time_left = 1;
    stage_start_ms = 0;
    step_stage_clock(run, 30000);
    EXPECT_EQ(time_left, 0);
    step_stage_clock(run, 31000);
    EXPECT_EQ(time_left, 0);
    trainer_infinite_time = 1;
    time_left = 10;
    step_stage_clock(run, 90000);
    EXPECT_EQ(time_left, 10);
    trainer_infinite_time = 0;
}

TEST(StageOutcome, UnlockMapsRubiesExplicitly) {
    EXPECT_EQ(unlock_outcome(7), STAGE_TRAINER_UNLOCKED);
    EXPECT_EQ(unlock_outcome(8), STAGE_GREETINGS_UNLOCKED);
    // Arithmetic on the rubies would turn these into a warp or a cleared stage.
    EXPECT_EQ(unlock_outcome(5), STAGE_OVER);
    EXPECT_EQ(unlock_outcome(4), STAGE_OVER);
    EXPECT_EQ(unlock_outcome(0), STAGE_OVER);
}

TEST(StageOutcome, TimeLimitWithTheCheat) {
    struct Case {
        int limit, cheat, ordinary, expected;
    };
    const Case cases[] = {
        {160, 20, 1, 180}, {160, 900, 1, 999}, {160, -60, 1, 100}, {20, 20, 0, 20}};
    for (const Case& c : cases) {
        extra_time_cheat = c.cheat;
        EXPECT_EQ(stage_time_limit(c.limit, c.ordinary), c.expected) << c.limit << " + " << c.cheat;
    }
    extra_time_cheat = 0;
}

TEST(StageOutcome, StageNamesAndNumbers) {
    EXPECT_TRUE(is_bonus_stage_name("bonus3"));
    EXPECT_FALSE(is_bonus_stage_name("bonu"));
    EXPECT_TRUE(is_boss_stage_name("boss0"));
    EXPECT_FALSE(is_boss_stage_name(nullptr));
    EXPECT_FALSE(is_boss_stage_name("world1_level1"));
    EXPECT_EQ(shown_stage_number(0), 1);
    EXPECT_EQ(shown_stage_number(9), 9);    // world 2's first stage
    EXPECT_EQ(shown_stage_number(61), 56);  // the last ordinary stage
}

TEST(PlayFade, ClearsAfterGetReadyAndTheBonusFlash) {
    StageRun run = play_run(100);
    dying = 0;
    run.fade = 128;
    int frames = 0;
    while (run.fade > 0 && frames < 100) {
        step_play_fade(run);
        frames++;
    }
    EXPECT_EQ(run.fade, -1) << "the fade never ended";
    EXPECT_EQ(frames, 32);
    run.fade = 4;
    frames = 0;
    while (run.fade > 0 && frames < 100) {
        step_play_fade(run);
        frames++;
    }
    EXPECT_EQ(frames, 63);
}

TEST(PlayLists, RubySpillDrainsByFourThenByOne) {
    flying_ruby_count = 0;
    dying = 1;
    camera_x = 100;
    rubies = 14;
    frame_cycle = 4;
    spill_ruby();
    EXPECT_EQ(rubies, 10);
    spill_ruby();
    EXPECT_EQ(rubies, 9);
    EXPECT_EQ(flying_ruby_count, 2);
    EXPECT_EQ(flying_rubies[0].x, 256);
    EXPECT_EQ(flying_rubies[0].y, 2);
    // A full list still drains the rubies.
    flying_ruby_count = FLYING_RUBY_CAPACITY;
    spill_ruby();
    EXPECT_EQ(rubies, 8);
    frame_cycle = 3;  // only every sixth frame
    spill_ruby();
    EXPECT_EQ(rubies, 8);
    dying = 0;
    flying_ruby_count = 0;
}

// Behind the banners, game over and the warp and unlock messages the stage goes on: walkers
// move every second frame, bobbing enemies bob, and the spilled rubies fly on the warp and
// unlock screens only.
TEST(BackgroundScene, EnemiesMoveBehindTheStageScreens) {
    struct Case {
        int state;
        bool rubies_fly;
    };
    const Case cases[] = {
        {STATE_BOSS_DIALOGUE, false}, {STATE_WORLD_INTRO, false},    {STATE_GET_READY, false},
        {STATE_GAME_OVER, false},     {STATE_GAME_OVER_WAIT, false}, {STATE_WARP_ZONE, true},
        {STATE_UNLOCKED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        LevelBuilder b(40);
        b.ground(0, 39, 20);
        load_built_level(b, 0);
        boss_index = -1;
        start_test_stage();
        for (Enemy& e : enemies) e = Enemy{};
        enemies[0] = Enemy{1, 100, 8 * 20 - 18, 1, 0, 0, 0};
        enemies[1] = Enemy{7, 200, 100, 1, 0, 0, 0};
        flying_ruby_count = 1;
        flying_rubies[0] = FlyingRuby{};
        flying_rubies[0].x = 50;
        flying_rubies[0].y = 50;
        flying_rubies[0].rise = 3;
        StageRun run = play_run(100);
        run.state = c.state;
        sky_scroll = 2;  // even: the walkers wait this frame
        run_background_scene(run);
        EXPECT_EQ(enemies[0].x, 100);
        EXPECT_EQ(enemies[1].jump_phase, 1);
        sky_scroll = 3;
        run_background_scene(run);
        EXPECT_EQ(enemies[0].x, 101);
        EXPECT_EQ(enemies[1].jump_phase, 2);
        EXPECT_EQ(flying_rubies[0].y, c.rubies_fly ? 50 - 3 - 2 : 50);
    }
    flying_ruby_count = 0;
}

}  // namespace
