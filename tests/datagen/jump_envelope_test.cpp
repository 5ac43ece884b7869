// The level checker's jump envelope against the heroine herself: every crossing the checker
// accepts at its limits, the real update makes with a run-up and a held jump.
#include <gtest/gtest.h>

#include "gameplay/player.h"
#include "level_check.h"
#include "support/frame_driver.h"
#include "support/level_builder.h"

namespace {

constexpr int HELD_RIGHT = 0x20;
constexpr int HELD_JUMP = 0x08;
constexpr int TAKEOFF_END = 29;  // last ground column before the pit

LevelBuilder crossing(int gap, int rise) {
    LevelBuilder b(100);
    b.ground(0, TAKEOFF_END, 22);
    b.ground(TAKEOFF_END + 1 + gap, 99, 22 - rise);
    b.fill(90, 90, 0, 21 - rise, 239);
    return b;
}

// Runs right from the start and jumps, holding the button, when the body's left column reaches
// the second-last ground column; true when she lands beyond the pit.
bool heroine_crosses(int gap, int rise) {
    load_built_level(crossing(gap, rise), 0);
    start_test_stage();
    bool jumped = false;
    for (int frame = 0; frame < 900; frame++) {
        if (!jumped && ((player.x + 4) >> 3) >= TAKEOFF_END - 1) jumped = true;
        run_frame(HELD_RIGHT | (jumped ? HELD_JUMP : 0));
        if (dying) return false;
        bool standing = jump_velocity == 0 && fall_speed == 0;
        if (jumped && standing && player.x > 8 * TAKEOFF_END) return true;
    }
    return false;
}

bool checker_accepts(int gap, int rise) {
    std::vector<uint8_t> bytes = crossing(gap, rise).bytes();
    bytes.resize(129 + 30 * 100);  // the map without the builder's end column
    LevelFacts facts;
    check_level({"crossing", CHECKED_STAGE, 0, 0, bytes}, &facts);
    return facts.exit_reachable;
}

TEST(JumpEnvelope, CheckerAcceptsOnlyCrossingsTheHeroineMakes) {
    struct Case {
        int gap, rise;
        bool checker;  // what the checker says
        bool heroine;  // what the heroine does
    };
    const Case cases[] = {
        {12, 0, true, true},  {10, 4, true, true}, {7, 6, true, true},    {7, 7, true, true},
        {14, 0, false, true}, {3, 8, false, true}, {20, 0, false, false}, {2, 11, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checker_accepts(c.gap, c.rise), c.checker) << c.gap << " / " << c.rise;
        EXPECT_EQ(heroine_crosses(c.gap, c.rise), c.heroine) << c.gap << " / " << c.rise;
    }
}

}  // namespace
