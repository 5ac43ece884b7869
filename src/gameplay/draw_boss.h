// Drawing of the boss and of the wave that chases the heroine in the last boss's stage.
#pragma once

// Logical frame of the boss for its state and time in state (facing left).
int boss_logical_frame();
// Entry of boss_frames that shows logical frame L with the boss's facing; -1 when out of range
// (facing right, only the first half has mirror images).
int boss_frame_entry(int logical);
// Rows hidden while VAZEDOR sinks into the ground in its own sequence.
int boss_sink_depth();
// state is the stage loop's state (the pause holds the hit flash); camera the view's left edge.
void draw_boss(int state, int camera);
void draw_chase_wave();
