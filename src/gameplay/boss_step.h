// The boss's animation steps: every tenth frame as a rule the boss's state_time moves on; at a
// state's end the AI chooses the next state. Also the state-5 sequences of bosses 1 to 5.
#pragma once

// One frame of play or of the stage's scenes (not the dialogue): the AI runs when ai_may_run.
void step_boss_animation(int ai_may_run);
// One frame of the dialogue: the boss loops its current animation, nothing else moves.
void loop_boss_animation();
