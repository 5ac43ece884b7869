/*
 * Drives play frames in tests by calling the heroine's update and the stage loop's steps directly,
 * on a StageRun built from FrameOptions and the current camera. run_frame checks
 * powerup_standstill twice, once before the update and once before the play lists, so a standstill
 * the update begins also skips that frame's lists.
 */
#include "support/frame_driver.h"

#include "gameplay/attempt.h"
#include "gameplay/contacts.h"
#include "gameplay/player.h"
#include "platform/input.h"
#include "screens/play.h"
#include "screens/scene_ticks.h"
#include "screens/stage.h"

namespace {

// The run a play frame of the stage loop would hand to its steps.
StageRun run_of(const FrameOptions& options) {
    StageRun run{};
    run.state = options.state;
    run.bonus_stage = options.bonus_stage;
    run.boss_stage = options.boss_stage;
    run.fade = -1;
    run.banner_x.fill(BANNER_GONE);
    // The run starts where the camera already is, so the world step and frame ticks see the view
    // as the last frame left it.
    run.view_x = camera_x;
    return run;
}

}  // namespace

int run_frame(int held, const FrameOptions& options) {
    input_held = held;
    const bool standstill = !options.heroine_only && powerup_standstill();
    const int result =
        standstill ? 0 : update_player(options.bonus_stage, options.boss_stage, options.state);
    if (options.heroine_only) {
        if (player.invulnerable > 0) --player.invulnerable;
        // frame_cycle counts down 6 to 1 and wraps: 3 becomes 2, while 1 (or 0) becomes 6.
        frame_cycle = frame_cycle <= 1 ? 6 : frame_cycle - 1;
        return result;
    }
    StageRun run = run_of(options);
    if (!powerup_standstill()) run_play_lists(run);
    run_world_step(run);
    run_frame_ticks(run);
    return result;
}

int run_frames(int count, int held, const FrameOptions& options) {
    int result = 0;
    // Stops at the first non-zero result and returns it; the result is 0 when all count frames
    // ran.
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
