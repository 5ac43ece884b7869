// The stage-end tally frame by frame: the walk-out, the ruby and point counting with their
// waits, the perfect bonus, the skips, the caps and the bonus stage's ruby count.
#include "screens/tally.h"

#include <gtest/gtest.h>

#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/contacts.h"
#include "gameplay/player.h"
#include "platform/input.h"
#include "support/wait_until.h"

namespace {

// Builds a run already inside the tally with a cleared outcome. Every banner starts at
// BANNER_GONE; the bad-luck test puts one back on screen to watch it slide out.
StageRun tally_run(int state, int fade, int timer) {
    StageRun run{};
    run.state = state;
    run.fade = fade;
    run.tally_timer = timer;
    run.outcome = STAGE_CLEARED;
    run.banner_x.fill(BANNER_GONE);
    return run;
}

// Frames (after pacing, no button) until the state changes; -1 when it never does.
int frames_in_state(StageRun& run, int limit = 2000) {
    // The state is read once before the loop so any change is seen after a frame. Input is cleared
    // each frame so only the timers move the tally. Counting starts at 1, so a change on the first
    // frame returns 1.
    const int state = run.state;
    for (int f = 1; f <= limit; f++) {
        input_event = 0;
        step_tally_input(run);
        step_tally_timers(run);
        if (run.state != state) return f;
    }
    return -1;
}

struct Stage {
    int position, rubies, time, perfect, score;
};

// The tally reads these five values from globals, so each test sets all of them before it builds
// its run.
void set_stage(const Stage& s) {
    level_position = s.position;
    rubies = s.rubies;
    time_left = s.time;
    perfect_run = s.perfect;
    score = s.score;
}

TEST(Tally, TheWalkOutLeadsToTheRubiesThePerfectBonusOrTheSummary) {
    struct Case {
        int rubies, perfect, boss;
        int want_state, want_fade, want_timer;
    };
    // Time 90 at position 20: with rubies the walk-out goes to the ruby count (fade 0, 32-frame
    // wait). With no rubies but a perfect stage it goes to the bonus (fade 3000, 64 frames). With
    // neither, or on a boss stage even with rubies, it goes straight to the summary.
    const Case cases[] = {
        {12, 1, 0, STATE_TALLY_RUBIES, 0, 32},
        {0, 1, 0, STATE_PERFECT, 3000, 64},
        {0, 0, 0, STATE_STAGE_SUMMARY, -128, 0},
        {12, 1, 1, STATE_STAGE_SUMMARY, -128, 0},
    };
    for (const Case& c : cases) {
        set_stage({20, c.rubies, 90, c.perfect, 0});
        StageRun run = tally_run(STATE_LEVEL_DONE, 240, 0);
        run.boss_stage = c.boss;
        // Every branch leaves the walk-out after the same 92 frames from fade 240, and none adds
        // to the score yet.
        EXPECT_EQ(frames_in_state(run), 92);
        EXPECT_EQ(run.state, c.want_state);
        EXPECT_EQ(run.fade, c.want_fade);
        EXPECT_EQ(run.tally_timer, c.want_timer);
        EXPECT_EQ(score, 0);
    }
}

TEST(Tally, RubiesThenTimeTimesRubiesIntoTheScore) {
    set_stage({0, 25, 100, 0, 1000});
    StageRun run = tally_run(STATE_TALLY_RUBIES, 0, 32);
    // One ruby per frame for 25 frames, then the 32-frame wait; fade then holds time × rubies, 100
    // × 25 = 2500.
    EXPECT_EQ(frames_in_state(run), 25 + 32);
    EXPECT_EQ(run.state, STATE_TALLY_POINTS);
    EXPECT_EQ(run.fade, 2500);
    // 20 steps of 100, 49 of 10, the last 10 at once, then 30 frames.
    std::vector<int> left;
    const int frames = steps_until([&] { return run.fade <= 0; },
                                   [&] {
                                       step_tally_timers(run);
                                       left.push_back(run.fade);
                                   },
                                   1000);
    // From 2500: 20 steps of 100 reach 500 (left[19]), then steps of 10 start at 490 (left[20]).
    // After 49 of them 10 is left (left[68]), and the 70th step takes it, so the score is 1000 +
    // 2500.
    ASSERT_EQ(frames, 20 + 49 + 1) << "-1: the time was never all counted";
    EXPECT_EQ(left[19], 500);
    EXPECT_EQ(left[20], 490);
    EXPECT_EQ(left[68], 10);
    EXPECT_EQ(score, 3500);
    EXPECT_EQ(frames_in_state(run), 30);
    EXPECT_EQ(run.state, STATE_STAGE_SUMMARY);
}

TEST(Tally, APerfectStageAddsItsWorldBonusAfterThePoints) {
    set_stage({45, 1, 1, 1, 0});
    StageRun run = tally_run(STATE_TALLY_POINTS, 1, 30);
    // Fade 1 is counted in one frame, then the 30-frame wait. Position 45 gives a 6000 bonus,
    // counted as 55 × 100 + 49 × 10 + 10, so the score ends at 1 + 6000.
    EXPECT_EQ(frames_in_state(run), 1 + 30);
    EXPECT_EQ(run.state, STATE_PERFECT);
    EXPECT_EQ(run.fade, 6000);
    EXPECT_EQ(frames_in_state(run), 64);
    EXPECT_EQ(run.state, STATE_PERFECT_POINTS);
    // 55 steps of 100, 49 of 10, the last step, then 64 frames.
    EXPECT_EQ(frames_in_state(run), 55 + 49 + 1 + 64);
    EXPECT_EQ(run.state, STATE_STAGE_SUMMARY);
    EXPECT_EQ(score, 6001);
}

TEST(Tally, TheScoreStopsAtItsCeiling) {
    // The three calls walk points, bonus and bonus count to the summary. 9999950 plus 2500 and the
    // bonus would pass the ceiling, so the score is clamped there.
    set_stage({0, 25, 100, 1, 9999950});
    StageRun run = tally_run(STATE_TALLY_POINTS, 2500, 30);
    frames_in_state(run);
    frames_in_state(run);
    frames_in_state(run);
    EXPECT_EQ(run.state, STATE_STAGE_SUMMARY);
    EXPECT_EQ(score, MAX_SCORE);
}

TEST(Tally, StartOrJumpAddsWhatIsLeftAndShowsTheSummary) {
    struct Case {
        int state, fade, perfect, score;
        int want_score;
    };
    // Rubies 40 and time 80 give 3200, and position 20 gives a 3000 bonus. In the ruby state the
    // fade is ignored and the full product is added; in the later states only the fade that is
    // left is added. The bonus joins only before it has been shown, and the last case is clamped.
    const Case cases[] = {
        {STATE_TALLY_RUBIES, 17, 1, 100, 100 + 3200 + 3000},
        {STATE_TALLY_RUBIES, 17, 0, 100, 100 + 3200},
        {STATE_TALLY_POINTS, 700, 1, 0, 700 + 3000},
        {STATE_PERFECT, 3000, 1, 0, 3000},
        {STATE_PERFECT_POINTS, 420, 1, 0, 420},
        {STATE_TALLY_RUBIES, 17, 1, 9999000, MAX_SCORE},
    };
    for (const Case& c : cases) {
        for (const int button : {INPUT_START, INPUT_JUMP}) {
            set_stage({20, 40, 80, c.perfect, c.score});
            StageRun run = tally_run(c.state, c.fade, 5);
            input_event = button;
            // A skip returns 0: it jumps to the summary without ending the stage.
            EXPECT_EQ(step_tally_input(run), 0);
            EXPECT_EQ(run.state, STATE_STAGE_SUMMARY) << c.state;
            EXPECT_EQ(score, c.want_score) << c.state << " " << c.fade;
        }
    }
}

TEST(Tally, TheWalkOutAndTheSummaryWaitForTheirButtons) {
    set_stage({0, 5, 50, 0, 0});
    StageRun run = tally_run(STATE_LEVEL_DONE, 240, 0);
    // START does nothing during the walk-out.
    input_event = INPUT_START;
    EXPECT_EQ(step_tally_input(run), 0);
    EXPECT_EQ(run.state, STATE_LEVEL_DONE);
    run.state = STATE_STAGE_SUMMARY;
    // In the summary FIRE is ignored. JUMP returns 1 and writes STAGE_CLEARED; the outcome is
    // zeroed first so the write is seen.
    input_event = INPUT_FIRE;
    EXPECT_EQ(step_tally_input(run), 0);
    input_event = INPUT_JUMP;
    run.outcome = 0;
    EXPECT_EQ(step_tally_input(run), 1);
    EXPECT_EQ(run.outcome, STAGE_CLEARED);
}

TEST(BonusTally, RubiesComeInTwosAboveTenOnOddFrames) {
    rubies = 20;
    bonus_ruby_tally = 48;
    lives = 3;
    std::vector<int> steps;
    for (int f = 0; bonus_ruby_tally > 0 && f < 200; f++) {
        // frame_cycle runs 6 down to 1, and rubies move only when it is odd. From 48: 19 steps of
        // 2 leave 10, then 10 single steps follow, for 29 steps in all and 20 + 48 = 68. That
        // stays under 100, so no life is given.
        frame_cycle = 6 - f % 6;
        const int before = rubies;
        step_bonus_ruby_tally();
        if (rubies != before) {
            EXPECT_EQ(frame_cycle & 1, 1);
            steps.push_back(rubies - before);
        }
    }
    ASSERT_EQ(steps.size(), 29u);
    for (int i = 0; i < 19; i++) EXPECT_EQ(steps[i], 2) << i;
    for (int i = 19; i < 29; i++) EXPECT_EQ(steps[i], 1) << i;
    EXPECT_EQ(rubies, 68);
    EXPECT_EQ(lives, 3);
}

TEST(BonusTally, AHundredRubiesGiveALifeAndTwoHealth) {
    struct Case {
        int lives, health;
        int want_lives, want_health;
    };
    // 99 + 1 wraps to 0. A life is added with two health, but health stops at 5 (4 gives 5). At 99
    // lives neither lives nor health change, yet the orbit is still set to 64.
    const Case cases[] = {{3, 2, 4, 4}, {3, 4, 4, 5}, {99, 1, 99, 1}};
    for (const Case& c : cases) {
        rubies = 99;
        bonus_ruby_tally = 1;
        lives = c.lives;
        player.health = c.health;
        extra_life_orbit = 0;
        frame_cycle = 1;
        step_bonus_ruby_tally();
        EXPECT_EQ(rubies, 0);
        EXPECT_EQ(lives, c.want_lives);
        EXPECT_EQ(player.health, c.want_health);
        EXPECT_EQ(extra_life_orbit, 64);
    }
}

TEST(BonusTally, BadLuckSlidesOutThenTheFadeEndsTheRun) {
    bonus_ruby_tally = 0;
    extra_life_orbit = 0;
    StageRun run = tally_run(STATE_LEVEL_DONE, 240, 0);
    run.bonus_stage = 1;
    run.banner_x[3] = 320;
    int frames = 0;
    // The call that returns nonzero is not counted, hence frames + 1. The fade holds at 240 for
    // 110 frames while banner 3 slides off, then 60 more frames end the run.
    while (!step_tally_timers(run) && frames < 1000) {
        frames++;
        if (frames <= 110) {
            EXPECT_EQ(run.fade, 240);
        }
    }
    EXPECT_EQ(frames + 1, 110 + 60);
    EXPECT_EQ(run.banner_x[3], BANNER_GONE);
    // While rubies are still counted the fade waits.
    run = tally_run(STATE_LEVEL_DONE, 240, 0);
    run.bonus_stage = 1;
    bonus_ruby_tally = 3;
    // bonus_ruby_tally is never stepped here, so it stays at 3 and the fade waits for the whole 50
    // frames.
    for (int f = 0; f < 50; f++) EXPECT_EQ(step_tally_timers(run), 0);
    EXPECT_EQ(run.fade, 240);
}

}  // namespace
