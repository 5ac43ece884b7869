// Waits in tests for something the game should bring about. Every wait has a bound, so that a
// wrong number in the game makes the test fail at once, saying what did not happen, instead of
// looping until CTest gives up on it.
#pragma once

// Calls step() until done() holds, at most max times. Returns how many steps ran before done()
// held, or -1 when it still did not hold after max steps.
template <typename Done, typename Step>
int steps_until(Done done, Step step, int max) {
    for (int steps = 0; steps < max; steps++) {
        if (done()) return steps;
        step();
    }
    return done() ? max : -1;
}
