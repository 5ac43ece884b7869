/*
 * Checks that a scripted game_rand_source sets what game_rand returns.
 */
#include <gtest/gtest.h>

#include "platform/random.h"

TEST(RandomSource, ScriptedSourceReplacesTheStandardOne) {
    game_rand_source = [] { return 7; };
    EXPECT_EQ(game_rand(), 7);
}
