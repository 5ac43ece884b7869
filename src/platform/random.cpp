/*
 * game_rand calls whatever game_rand_source holds, std::rand by default, while game_srand only
 * ever seeds std::rand.
 */
#include "platform/random.h"

#include <cstdlib>

static int standard_rand() {
    return std::rand();
}

RandomSource game_rand_source = standard_rand;

int game_rand() {
    return game_rand_source();
}

void game_srand(unsigned seed) {
    std::srand(seed);
}
