// The boss's animation steps: every tenth frame as a rule the boss's state_time moves on; at a
// pose's end the AI chooses the next pose. Also the own sequences (POSE_OWN_SEQUENCE) of ZURAV,
// ZAVUZUV, VORUVOD, VAZEDOR and VEZOD.
#pragma once

// One frame of play or of the stage's scenes (not the dialogue): the AI runs when ai_may_run.
void step_boss_animation(int ai_may_run);
// One frame of the dialogue: the boss loops its current animation, nothing else moves.
void loop_boss_animation();
