// The play side of the state loop: one frame of play, the pause, the death and its fade,
// game over, the warp and unlock messages and the stage clock.
#pragma once
#include <cstdint>

#include "screens/stage.h"

enum PlayStepResult { PLAY_GO_ON, PLAY_PAUSED, PLAY_LEAVE };
enum InputResult { INPUT_GO_ON, INPUT_TO_WORLD_STEP, INPUT_LEAVE };

constexpr int DEATH_HOLD_FRAMES = 112;

// The first part of a play frame: song start, death step, input, pause, the heroine's
// update and its result, the play lists.
PlayStepResult run_play_steps(StageRun& run);
// The death step; PLAY_LEAVE ends a bonus stage, otherwise it may turn the run to game
// over or to the get-ready banners of the next attempt.
PlayStepResult step_death(StageRun& run);
void react_to_player_result(StageRun& run, int result);
// Every sixth frame of a death with rubies left one is spilled from the top of the view.
void spill_ruby();
InputResult step_pause(StageRun& run);
void step_play_fade(StageRun& run);
void step_stage_clock(StageRun& run, uint32_t now);
// The stage's weather for a new attempt (it draws one random number, as it always has).
void start_stage_weather();
// The unlock message's outcome for the rubies held when it ends.
int unlock_outcome(int rubies_held);
// The play lists after the heroine's update: enemies and items every second frame, the ruby
// spill, the bob, flying rubies, debris, popups, shots, rocks and cracking blocks.
void run_play_lists(const StageRun& run);
// Enemies, items and the small lists that go on behind the stage-end messages.
void run_background_scene(StageRun& run);
// Standstill while a form or shield change is shown.
int powerup_standstill();
