// The small clocks of the state loop: the world step (boss, six-frame animations, storm
// flash) and the frame ticks of every state (sky, weather, shake, liquid, counters).
#pragma once
#include "screens/stage.h"

constexpr int STORM_FLASH_FRAMES = 60;
constexpr int STORM_PICTURE_FRAMES = 120;

void run_world_step(StageRun& run);
void run_six_frame_steps(StageRun& run);
void step_storm_flash(StageRun& run);
void launch_storm_pictures();
void run_frame_ticks(StageRun& run);
// camera_x plus the screen shake of a power-up flash or a raging boss (-2 to +2 pixels).
int shaken_view_x();
