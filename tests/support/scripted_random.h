// A scripted random source for tests that need to know what the game draws.
#pragma once
#include <vector>

// From now on the game draws these values in turn; once they run out it gets 0.
void script_rand(std::vector<int> values);
// How many scripted values the game has drawn since the last script_rand.
int draws_taken();
