// Runs play frames of the heroine in tests: sets the held buttons and calls the per-frame steps.
#pragma once

struct FrameOptions {
    int bonus_stage = 0;
    int boss_stage = 0;
    int state = 0;
};

// One frame: input_held = held, update_player, then the frame counters of the stage loop.
int run_frame(int held, const FrameOptions& options = {});
// Runs frames until update_player returns non-zero or the count runs out; returns the last result.
int run_frames(int count, int held, const FrameOptions& options = {});
// A plain stage: the heroine's counters for a new game, the attempt started on the loaded level.
void start_test_stage(int time_limit = 160);
