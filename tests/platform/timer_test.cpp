// The millisecond clock, the busy-wait delay and frame pacing on a scripted tick counter.
#include "platform/timer.h"

#include <gtest/gtest.h>
#include <time.h>

#include <vector>

namespace {

// The scripted counter: every read returns the current value and then moves it on by
// `counter_step` ticks, so busy waits advance time as they spin.
uint32_t counter = 0;
uint32_t counter_step = 1;
uint64_t counter_reads = 0;

uint32_t scripted_counter() {
    counter_reads++;
    uint32_t value = counter;
    counter += counter_step;
    return value;
}

void use_scripted_counter(uint32_t start, uint32_t step) {
    counter = start;
    counter_step = step;
    counter_reads = 0;
    timer_counter_source = scripted_counter;
}

TEST(Timer, MillisecondClockDividesTheCounterAndWraps) {
    struct Case {
        uint32_t counter;
        uint32_t ms;
    };
    const Case cases[] = {
        {0, 0},
        {7371, 0},
        {7372, 1},
        {7372 * 1000 + 5, 1000},
        {582605u * 7372, 582605},
        {0xFFFFFFFFu, 582605},
    };
    for (const Case& c : cases) {
        use_scripted_counter(c.counter, 0);
        EXPECT_EQ(read_timer_ms(), c.ms) << c.counter;
    }
    use_scripted_counter(0xFFFFFFFFu, 1);
    EXPECT_EQ(read_timer_ms(), 582605u);
    EXPECT_EQ(read_timer_ms(), 0u) << "the clock falls back to 0 with the counter";
}

TEST(Timer, DelaySpinsForTheGivenTicksUnlessTheTargetWraps) {
    struct Case {
        const char* what;
        uint32_t start;
        uint32_t ms;
        uint64_t min_ticks, max_ticks;  // ticks that pass during the call
    };
    const Case cases[] = {
        {"zero returns at once", 5000, 0, 0, 4},
        {"three milliseconds", 5000, 3, 3 * 7372, 3 * 7372 + 4},
        {"target wraps below the counter: no wait", 0xFFFFFFFFu - 100, 5, 0, 4},
        {"target just before the wrap", 0xFFFFFFFFu - 3 * 7372, 2, 2 * 7372, 2 * 7372 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use_scripted_counter(c.start, 1);
        delay_ms(c.ms);
        EXPECT_GE(counter_reads, c.min_ticks);
        EXPECT_LE(counter_reads, c.max_ticks);
    }
}

// One frame of a paced loop: its own work, then what pace_frame leaves behind.
struct Frame {
    uint32_t work_ms;
    uint32_t end_ms;  // pace_last after pace_frame: when the frame's slot ended
    int32_t skip_draw;
    int32_t lag;
};

struct PacingCase {
    const char* what;
    uint32_t start_ms;
    std::vector<Frame> frames;
};

TEST(Pacing, FramesEndOnTheirSlotsOrSkipDrawing) {
    const PacingCase cases[] = {
        {"frames of 5 ms keep 17, 17, 16",
         1000,
         {{5, 1017, 0, 0},
          {5, 1034, 0, 0},
          {5, 1050, 0, 0},
          {5, 1067, 0, 0},
          {5, 1084, 0, 0},
          {5, 1100, 0, 0},
          {5, 1117, 0, 0}}},
        {"one frame of 30 ms skips the next drawing, the lag shortens the next wait",
         1000,
         {{30, 1030, 1, 13}, {3, 1034, 0, 0}, {5, 1050, 0, 0}, {5, 1067, 0, 0}}},
        {"three slow frames: two skips, then drawn however late",
         1000,
         {{40, 1040, 1, 23}, {40, 1080, 1, 46}, {40, 1120, 0, 0}, {5, 1137, 0, 0}}},
        {"a slow third frame carries its lag into the next cycle",
         1000,
         {{5, 1017, 0, 0}, {5, 1034, 0, 0}, {30, 1064, 1, 14}, {1, 1067, 0, 0}}},
        {"frame exactly on budget is not late",
         1000,
         {{17, 1017, 0, 0}, {17, 1034, 0, 0}, {16, 1050, 0, 0}}},
        {"the clock wraps inside frames 0 and 2: each counts as on budget",
         582600,
         {{10, 4, 0, 0}, {5, 21, 0, 0}, {5, 26, 0, 0}, {5, 43, 0, 0}}},
        {"the clock wraps during the wait: the wait ends at once", 582590, {{5, 0, 0, 0}}},
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(c.what);
        use_scripted_counter(c.start_ms * timer_ticks_per_ms, 1);
        reset_pacing();
        EXPECT_EQ(pace_last, c.start_ms);
        EXPECT_EQ(pace_cycle_start, c.start_ms);
        for (size_t i = 0; i < c.frames.size(); i++) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const Frame& f = c.frames[i];
            counter += f.work_ms * timer_ticks_per_ms;
            pace_frame();
            EXPECT_EQ(pace_last, f.end_ms);
            EXPECT_EQ(skip_draw, f.skip_draw);
            EXPECT_EQ(pace_lag, f.lag);
            EXPECT_EQ(pace_index, int32_t((i + 1) % 3));
        }
    }
}

TEST(Pacing, ResetDropsLagAndSkipsOfThePreviousLoop) {
    use_scripted_counter(1000 * timer_ticks_per_ms, 1);
    reset_pacing();
    counter += 40 * timer_ticks_per_ms;
    pace_frame();
    ASSERT_EQ(skip_draw, 1);
    counter += 2 * timer_ticks_per_ms;
    reset_pacing();
    EXPECT_EQ(skip_draw, 0);
    EXPECT_EQ(pace_lag, 0);
    EXPECT_EQ(pace_skips, 0);
    EXPECT_EQ(pace_index, 0);
    EXPECT_EQ(pace_last, 1042u);
    counter += 5 * timer_ticks_per_ms;
    pace_frame();
    EXPECT_EQ(pace_last, 1059u);
}

TEST(Timer, WaitLengthsEndWhereTheSpinEnds) {
    // A sleeping wait sleeps through (most of) this many ticks: never past the moment its
    // spin would stop, above all not across the counter's wrap.
    constexpr uint64_t wrap = uint64_t(1) << 32;
    constexpr uint32_t tpm = timer_ticks_per_ms;
    struct Case {
        const char* what;
        uint32_t counter, target;
        uint64_t ticks;
    };
    const Case delays[] = {
        {"target ahead", 1000, 1000 + 3 * tpm, 3 * tpm},
        {"target reached", 5000, 5000, 0},
        {"target wrapped below the counter", 0xFFFFFF00u, 0x100, 0},
    };
    for (const Case& c : delays) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ticks_until_counter(c.counter, c.target), c.ticks);
    }
    struct SlotCase {
        const char* what;
        uint32_t counter, first_ms, end_ms;
        uint64_t ticks;
    };
    const SlotCase slots[] = {
        {"inside the slot", 1000 * tpm + 5, 1000, 1017, 17 * tpm - 5},
        {"last tick before the end", 1017 * tpm - 1, 1000, 1017, 1},
        {"clock at the end", 1017 * tpm, 1000, 1017, 0},
        {"one tick past the end", 1017 * tpm + 1, 1000, 1017, 0},
        {"clock below the slot's first millisecond", 999 * tpm, 1000, 1017, 0},
        {"clock wrapped to a small value", 3 * tpm, 582600, 582617, 0},
        {"slot end past the wrap: the wait ends with the wrap", 582600u * tpm, 582600, 582617,
         wrap - 582600u * tpm},
        {"last tick before the wrap", 0xFFFFFFFFu, 582600, 582617, 1},
    };
    for (const SlotCase& c : slots) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ticks_until_slot_end(c.counter, c.first_ms, c.end_ms), c.ticks);
    }
}

TEST(Timer, WaitsOnTheMonotonicClockNeverEndEarly) {
    // The default source: these waits sleep before they spin, and must still last their time.
    const uint32_t before = read_timer_counter();
    if (before > 0xFFFFFFFFu - 200 * timer_ticks_per_ms) GTEST_SKIP() << "too close to the wrap";
    for (uint32_t ms : {0u, 1u, 3u, 25u}) {
        const uint32_t start = read_timer_counter();
        delay_ms(ms);
        EXPECT_GE(read_timer_counter() - start, ms * timer_ticks_per_ms) << ms;
    }
    reset_pacing();
    const uint32_t cycle_start = pace_cycle_start;
    for (uint32_t frame = 1; frame <= 3; frame++) {
        pace_frame();
        // However busy the machine, a frame ends no earlier than its slot.
        EXPECT_GE(pace_last - cycle_start, frame == 3 ? 50u : 17u * frame) << frame;
    }
}

// The monotonic clock in counter ticks, wrapped to 32 bits like the counter.
uint32_t monotonic_ticks(const timespec& t) {
    const uint64_t ms = uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec) / 1000000;
    const uint64_t ns_in_ms = uint64_t(t.tv_nsec) % 1000000;
    return uint32_t(ms * timer_ticks_per_ms + ns_in_ms * timer_ticks_per_ms / 1000000);
}

TEST(Timer, DefaultCounterIsTheMonotonicClockInTicks) {
    // A counter read between two readings of the monotonic clock lies between them.
    for (int i = 0; i < 100; i++) {
        timespec before, after;
        clock_gettime(CLOCK_MONOTONIC, &before);
        const uint32_t counter = read_timer_counter();
        clock_gettime(CLOCK_MONOTONIC, &after);
        const uint32_t low = monotonic_ticks(before);
        EXPECT_LE(counter - low, monotonic_ticks(after) - low) << i;
    }
}

// This build's clock has no register window, so closing it has nothing to say.
TEST(Timer, ClosingPrintsNothing) {
    open_timer();
    testing::internal::CaptureStdout();
    close_timer();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
