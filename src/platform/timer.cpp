// Millisecond clock and frame pacing on the free-running 32-bit tick counter.
//
// The PC has no such counter register, so the default source derives one from the monotonic
// clock: 7372 ticks per millisecond, truncated to 32 bits so that it wraps like the real one
// (the millisecond clock falls back to 0 after 582,605 ms).
//
// Waits on the monotonic counter sleep through all but their last 1.5 milliseconds and spin
// only that rest, so a wait still ends on the tick it always did without keeping a
// processor core busy. A replaced counter source (the tests' scripted clock) cannot be slept
// on: its waits spin on it, reading it exactly as often as they always have.
#include "platform/timer.h"

#include <errno.h>
#include <time.h>

#include <algorithm>

// A sleeping thread wakes a little after its deadline (tens of microseconds on an idle
// machine); the wait spins this last stretch. All of it is processor time, 60 times a second:
// 1.5 ms a frame is 9 % of a core, which leaves room for the game's own work under 15 %.
constexpr int64_t spin_margin_ns = 1500000;

static uint32_t counter_at(const timespec& t) {
    uint64_t ms = uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec) / 1000000;
    uint64_t ns_in_ms = uint64_t(t.tv_nsec) % 1000000;
    return uint32_t(ms * timer_ticks_per_ms + ns_in_ms * timer_ticks_per_ms / 1000000);
}

static uint32_t read_monotonic_counter() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return counter_at(now);
}

TimerCounterSource timer_counter_source = read_monotonic_counter;

uint32_t pace_cycle_start = 0;
uint32_t pace_last = 0;
int32_t pace_index = 0;
int32_t pace_lag = 0;
int32_t pace_skips = 0;
int32_t skip_draw = 0;

// The monotonic clock needs no register window: opening cannot fail, and closing has nothing
// to unmap and nothing to report.
void open_timer() {}

void close_timer() {}

uint32_t read_timer_counter() {
    return timer_counter_source();
}

uint32_t read_timer_ms() {
    return read_timer_counter() / timer_ticks_per_ms;
}

uint64_t ticks_until_counter(uint32_t counter, uint32_t target) {
    return target > counter ? target - counter : 0;
}

uint64_t ticks_until_slot_end(uint32_t counter, uint32_t first_ms, uint32_t end_ms) {
    const uint32_t clock = counter / timer_ticks_per_ms;
    if (!(first_ms <= clock && clock < end_ms)) return 0;
    // The counter wraps before the clock can reach a slot end past 582,605 ms.
    const uint64_t end = std::min(uint64_t(end_ms) * timer_ticks_per_ms, uint64_t(1) << 32);
    return end - counter;
}

// Whether waits may sleep: only the monotonic counter is known to move on while we sleep.
static bool waits_can_sleep() {
    return timer_counter_source == read_monotonic_counter;
}

// Sleeps until spin_margin_ns before `ticks` counter ticks have passed since `at`.
static void sleep_before(const timespec& at, uint64_t ticks) {
    const int64_t ns = int64_t(ticks * 1000000 / timer_ticks_per_ms) - spin_margin_ns;
    if (ns <= 0) return;
    timespec wake = at;
    wake.tv_sec += time_t(ns / 1000000000);
    wake.tv_nsec += long(ns % 1000000000);
    if (wake.tv_nsec >= 1000000000) {
        wake.tv_nsec -= 1000000000;
        wake.tv_sec += 1;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
}

void delay_ms(uint32_t n) {
    timespec at{};
    const bool can_sleep = waits_can_sleep();
    uint32_t counter;
    if (can_sleep) {
        clock_gettime(CLOCK_MONOTONIC, &at);
        counter = counter_at(at);
    } else {
        counter = read_timer_counter();
    }
    // Near the counter's wrap the target may come out below the counter: no wait then.
    uint32_t target = counter + n * timer_ticks_per_ms;
    if (can_sleep) sleep_before(at, ticks_until_counter(counter, target));
    while (target > read_timer_counter()) {
    }
}

// Waits while first <= clock < end; a clock that wrapped below first ends the wait.
static void wait_for_slot_end(uint32_t first, uint32_t end) {
    if (waits_can_sleep()) {
        timespec at;
        clock_gettime(CLOCK_MONOTONIC, &at);
        sleep_before(at, ticks_until_slot_end(counter_at(at), first, end));
    }
    for (;;) {
        uint32_t clock = read_timer_ms();
        if (!(first <= clock && clock < end)) break;
    }
}

void reset_pacing() {
    uint32_t t = read_timer_ms();
    pace_cycle_start = pace_last = t;
    pace_index = pace_lag = pace_skips = skip_draw = 0;
}

void pace_frame() {
    uint32_t now = read_timer_ms();
    uint32_t prev = pace_last;
    pace_last = now;
    int32_t budget;
    if (pace_index <= 1) {
        budget = 17;
        if (now < prev) {  // the clock wrapped: the frame counts as exactly on budget
            now = prev + 17;
            pace_last = now;
        }
        pace_lag += int32_t(now - prev);
    } else {
        // The third frame is measured from the start of the cycle.
        budget = 50;
        if (now < pace_cycle_start) {
            now = pace_cycle_start + 50;
            pace_last = now;
        }
        pace_lag += int32_t(now - pace_cycle_start);
    }

    if (pace_lag > budget && pace_skips < 2) {
        pace_lag -= budget;
        skip_draw = 1;
        pace_skips += 1;
    } else {
        int32_t remaining = budget - pace_lag;
        if (remaining > 0) wait_for_slot_end(pace_last, pace_last + uint32_t(remaining));
        pace_skips = pace_lag = skip_draw = 0;
    }

    uint32_t t = read_timer_ms();
    if (pace_index == 2) {
        pace_cycle_start = t;
        pace_index = 0;
    } else {
        pace_index += 1;
    }
    pace_last = t;
}
