/*
 * Installs a random source that hands out a scripted list in order and counts the draws; once the
 * list runs out it returns 0 and the count stops.
 */
#include "support/scripted_random.h"

#include <cstddef>
#include <utility>

#include "platform/random.h"

namespace {

std::vector<int> script;
size_t script_at = 0;

int scripted_rand() {
    return script_at < script.size() ? script[script_at++] : 0;
}

}  // namespace

void script_rand(std::vector<int> values) {
    script = std::move(values);
    script_at = 0;
    game_rand_source = scripted_rand;
}

int draws_taken() {
    return int(script_at);
}
