/*
 * Holds the cheat and trainer settings for the whole run; all start off, and the start level
 * starts at -1.
 */
#include "gameplay/cheats.h"

int extra_lives_cheat = 0;
int extra_time_cheat = 0;
int trainer_start_level = -1;
int trainer_infinite_lives = 0;
int trainer_infinite_time = 0;
