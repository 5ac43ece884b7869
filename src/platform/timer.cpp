// Millisecond clock and frame pacing on the free-running 32-bit tick counter.
//
// The PC has no such counter register, so the default source derives one from the monotonic
// clock: 7372 ticks per millisecond, truncated to 32 bits so that it wraps like the real one
// (the millisecond clock falls back to 0 after 582,605 ms). All waiting is busy-waiting.
#include "platform/timer.h"

#include <time.h>

static uint32_t read_monotonic_counter() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
    uint64_t ns_in_ms = uint64_t(now.tv_nsec) % 1000000;
    return uint32_t(ms * timer_ticks_per_ms + ns_in_ms * timer_ticks_per_ms / 1000000);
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

void delay_ms(uint32_t n) {
    // Near the counter's wrap the target may come out below the counter: no wait then.
    uint32_t target = read_timer_counter() + n * timer_ticks_per_ms;
    while (target > read_timer_counter()) {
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
        if (remaining > 0) {
            uint32_t end = pace_last + uint32_t(remaining);
            for (;;) {
                uint32_t clock = read_timer_ms();
                if (!(pace_last <= clock && clock < end)) break;
            }
        }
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
