// The stage-end tally: the walk-out under "WELL DONE!", the rubies counted, time x rubies
// counted into the score, the perfect bonus and the summary; in a bonus stage the rubies
// counted into the ones held before the visit.
#pragma once

#include "screens/stage.h"

// The bonus of a stage finished without a hit: 1000 in world 1 up to 7000 in world 7.
int world_bonus();
// The world step's part: bonus rubies move into the count, a life for each hundred.
void step_bonus_ruby_tally();
// Start or jump in states 21 to 24 adds what is left at once and shows the summary; in the
// summary it ends the run. Returns 1 when the run is to leave.
int step_tally_input(StageRun& run);
// The counting of states 20 to 24 after pacing. Returns 1 when the run is to leave.
int step_tally_timers(StageRun& run);
