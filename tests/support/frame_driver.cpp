#include "support/frame_driver.h"

#include "gameplay/attempt.h"
#include "gameplay/contacts.h"
#include "gameplay/player.h"
#include "platform/input.h"

int run_frame(int held, const FrameOptions& options) {
    input_held = held;
    const int result = update_player(options.bonus_stage, options.boss_stage, options.state);
    // The stage loop's per-frame countdowns.
    if (player.invulnerable > 0) --player.invulnerable;
    frame_cycle = frame_cycle <= 1 ? 6 : frame_cycle - 1;
    return result;
}

int run_frames(int count, int held, const FrameOptions& options) {
    int result = 0;
    for (int i = 0; i < count && result == 0; ++i) result = run_frame(held, options);
    return result;
}

void start_test_stage(int time_limit) {
    lives = 3;
    player.health = 5;
    player.invulnerable = 0;
    health_bar = 80;
    perfect_run = 1;
    checkpoint_reached = 0;
    start_level_attempt(ATTEMPT_NEW, time_limit, 0, nullptr);
}
