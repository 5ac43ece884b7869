// Runs play frames in tests: sets the held buttons, then the heroine's update and the stage
// loop's own play lists, world step and frame ticks in the game's order.
#pragma once

struct FrameOptions {
    int bonus_stage = 0;
    int boss_stage = 0;
    int state = 0;
    // Only the heroine's update and the frame counters, no lists, animations or countdowns
    // but her invulnerability: for tests that look at what the update alone left behind.
    bool heroine_only = false;
};

// One frame: input_held = held, update_player and the stage loop's play lists (both skipped
// while the power-up standstill holds, as in the game), its world step and frame ticks for a
// run in options.state.
int run_frame(int held, const FrameOptions& options = {});
// Runs frames until update_player returns non-zero or the count runs out; returns the last result.
int run_frames(int count, int held, const FrameOptions& options = {});
// A plain stage: the heroine's counters for a new game, the attempt started on the loaded level.
void start_test_stage(int time_limit = 160);
