// Cheat and trainer words that last the whole run.
#pragma once

extern int extra_lives_cheat;       // lives added to a new game from the title
extern int extra_time_cheat;        // seconds added to every ordinary stage's limit
extern int trainer_start_level;     // the position a new game from the title starts at; -1 none
extern int trainer_infinite_lives;  // lives are never lost
extern int trainer_infinite_time;   // the stage clock stands still
