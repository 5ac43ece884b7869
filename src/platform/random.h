// The game's one random source. Defaults to the standard generator; tests may script it.
#pragma once

using RandomSource = int (*)();
extern RandomSource game_rand_source;

int game_rand();
void game_srand(unsigned seed);
