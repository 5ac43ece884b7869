// Runs play frames in tests: sets the held buttons, then the heroine's update and the stage
// loop's play lists, six-frame steps and frame ticks in the game's order.
#pragma once

struct FrameOptions {
    int bonus_stage = 0;
    int boss_stage = 0;
    int state = 0;
    // Only the heroine's update and the frame counters, no lists, animations or countdowns
    // but her invulnerability: for tests that look at what the update alone left behind.
    bool heroine_only = false;
};

// One frame: input_held = held, update_player, the play lists (enemies and items every second
// frame, flying rubies, debris, popups, shots, rocks, cracking blocks), the six-frame steps when
// frame_cycle wraps, the weather and the frame countdowns.
int run_frame(int held, const FrameOptions& options = {});
// Runs frames until update_player returns non-zero or the count runs out; returns the last result.
int run_frames(int count, int held, const FrameOptions& options = {});
// The play lists of one frame, as the stage loop runs them after the heroine's update.
void run_play_lists(const FrameOptions& options = {});
// frame_cycle -1; when it wraps to 6 the tile and effect animations advance.
void run_world_step();
// The per-frame ticks: weather particles, the animation counter and the frame countdowns.
void run_frame_ticks(const FrameOptions& options = {});
// A plain stage: the heroine's counters for a new game, the attempt started on the loaded level.
void start_test_stage(int time_limit = 160);
