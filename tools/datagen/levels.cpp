// The level archives: "w1".."w7" hold a world's eight stages and its boss stage, "bonus" the
// fifteen bonus levels; the test level is a plain file of the run folder.
#include <cstdio>

#include "dataset.h"
#include "gameplay/attempt.h"  // STAGES_PER_WORLD
#include "levelgen.h"

static ZdaEntry level_entry(const char* format, int a, int b, std::vector<uint8_t> bytes) {
    char name[40];
    std::snprintf(name, sizeof name, format, a, b);
    return {name, std::move(bytes)};
}

std::vector<ZdaEntry> make_world_level_entries(int world) {
    std::vector<ZdaEntry> entries;
    for (int stage = 1; stage < STAGES_PER_WORLD; stage++)
        entries.push_back(
            level_entry("world%d_level%d.lev", world, stage, build_stage_level(world, stage)));
    entries.push_back(level_entry("boss%d.lev", world, 0, build_boss_level(world)));
    return entries;
}

std::vector<ZdaEntry> make_bonus_level_entries() {
    std::vector<ZdaEntry> entries;
    for (int n = 1; n <= 15; n++)
        entries.push_back(level_entry("bonus%d.lev", n, 0, build_bonus_level(n)));
    return entries;
}

std::vector<uint8_t> make_test_level() {
    return build_test_level();
}
