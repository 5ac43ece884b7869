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
#include "gameplay/player.h"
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

TEST(StageClock, CountsDownAcrossTheClockWrap) {
    StageRun run = play_run(160);
    trainer_infinite_time = 0;
    time_left = 160;
    stage_start_ms = 0xFFFFF000u;  // 4096 ms before the 32-bit clock wraps
    step_stage_clock(run, 0xFFFFF000u + 1000);
    EXPECT_EQ(time_left, 159);
    step_stage_clock(run, 20000);  // wrapped: 24096 ms after the start
    EXPECT_EQ(time_left, 160 - 24);
    EXPECT_EQ(stage_start_ms, 0xFFFFF000u) << "a wrap is not a start in the future";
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
