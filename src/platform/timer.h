// Millisecond clock and frame pacing.
//
// The game times itself on a free-running 32-bit tick counter (7372 ticks per millisecond)
// that wraps at 2^32. On a PC the counter is emulated from CLOCK_MONOTONIC, and waits on it
// sleep through most of their time; tests replace the counter source to script frame
// durations and to reach the wrap, and waits on a replaced source spin.
#pragma once
#include <cstdint>

constexpr uint32_t timer_ticks_per_ms = 7372;
// The millisecond clock takes this many values, 0 to 582,605, then falls back to 0 with the
// counter. Clock values that may lie on both sides of that wrap are compared modulo it.
constexpr uint32_t timer_clock_period_ms = UINT32_MAX / timer_ticks_per_ms + 1;

// Source of the raw tick counter. Defaults to the monotonic-clock emulation.
using TimerCounterSource = uint32_t (*)();
extern TimerCounterSource timer_counter_source;

// Pacing state (all shared by every paced loop; each loop starts with reset_pacing).
extern uint32_t pace_cycle_start;
extern uint32_t pace_last;
extern int32_t pace_index;
extern int32_t pace_lag;
extern int32_t pace_skips;
extern int32_t skip_draw;

void open_timer();
void close_timer();
uint32_t read_timer_counter();
uint32_t read_timer_ms();
void delay_ms(uint32_t n);
// Counter ticks left of a wait that lasts while the counter is below target: 0 when the
// target is not above the counter (a target that wrapped ends the wait at once).
uint64_t ticks_until_counter(uint32_t counter, uint32_t target);
// Counter ticks left of a frame's wait that lasts while first_ms <= clock < end_ms: until the
// clock reaches end_ms or, sooner, the counter wraps; 0 when the clock is outside already.
uint64_t ticks_until_slot_end(uint32_t counter, uint32_t first_ms, uint32_t end_ms);
void reset_pacing();
void pace_frame();
