// Enemies walking, turning, falling, flying, hopping and bobbing on small built maps.
#include "gameplay/enemies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/level.h"
#include "support/frame_driver.h"
#include "support/level_builder.h"

namespace {

constexpr int COLUMNS = 40;
constexpr int GROUND = 20;
// Tile rows are 8 pixels high, so ground from row 20 has its top at y 160, and a walker 18 pixels
// tall stands at 160 - 18 = 142.
constexpr int WALKER_Y = 8 * GROUND - 18;  // kind 1 standing on the ground

// Builds a 40-column map floored from row 20 down, lets the case add its tiles, and loads it as
// world 0 with no boss. Every enemy slot is cleared after the stage starts, so only the enemies
// each test places take part.
void open_map(const std::function<void(LevelBuilder&)>& build) {
    LevelBuilder b(COLUMNS);
    b.ground(0, COLUMNS - 1, GROUND);
    build(b);
    load_built_level(b, 0);
    boss_index = -1;
    start_test_stage();
    for (Enemy& e : enemies) e = Enemy{};
}

// Runs the enemy update count times; a count of zero or less does nothing.
void steps(int count) {
    for (int i = 0; i < count; ++i) update_enemies();
}

TEST(Walkers, TurnBeforeLedgesPitsLiquidHazardsWallsAndCrumblingFloor) {
    struct Case {
        const char* what;
        std::function<void(LevelBuilder&)> build;
        bool turns;
    };
    // The walker goes right from x 80; column 16 is the first it must not enter (x 104).
    const Case cases[] = {
        {"ledge", [](LevelBuilder& b) { b.fill(16, COLUMNS - 1, GROUND, 29, 0); }, true},
        {"liquid pit", [](LevelBuilder& b) { b.set(16, GROUND, 11); }, true},
        {"hazard at its feet", [](LevelBuilder& b) { b.set(16, GROUND, 6); }, true},
        {"hazard in its lowest body row", [](LevelBuilder& b) { b.set(16, GROUND - 1, 6); }, true},
        {"animated marker above ground", [](LevelBuilder& b) { b.set(16, GROUND - 1, 60); }, true},
        {"wall", [](LevelBuilder& b) { b.set(16, GROUND - 2, BUILDER_SOLID); }, true},
        {"open ground", [](LevelBuilder&) {}, false},
    };
    // Each case reloads the map, so no tile or enemy from the previous case remains. On open
    // ground, 60 steps at one pixel each carry the walker from 80 to 140; every blocking case
    // peaks at 103 instead, and in no case does it change height.
    for (const Case& c : cases) {
        open_map(c.build);
        enemies[0] = Enemy{1, 80, WALKER_Y, 1, 0, 0, 0};
        int furthest = 0;
        for (int i = 0; i < 60; ++i) {
            update_enemies();
            furthest = std::max(furthest, static_cast<int>(enemies[0].x));
        }
        EXPECT_EQ(furthest, c.turns ? 103 : 140) << c.what;
        EXPECT_EQ(enemies[0].y, WALKER_Y) << c.what;
    }
}

// Code 4 floor in columns 16..18 carries the walker like open ground until start_tile_crumble
// marks its first cell; after that it turns at 103, as it does at a ledge.
TEST(Walkers, NeverStepOntoAFloorThatHasStartedToCrumble) {
    for (const bool crumbling : {false, true}) {
        open_map([](LevelBuilder& b) { b.fill(16, 18, GROUND, GROUND, 4); });
        if (crumbling) start_tile_crumble(16, GROUND);
        enemies[0] = Enemy{1, 80, WALKER_Y, 1, 0, 0, 0};
        int furthest = 0;
        for (int i = 0; i < 60; ++i) {
            update_enemies();
            furthest = std::max(furthest, static_cast<int>(enemies[0].x));
        }
        EXPECT_EQ(furthest, crumbling ? 103 : 140);
    }
}

TEST(Walkers, TurnAtTheMapEnds) {
    open_map([](LevelBuilder&) {});
    enemies[0] = Enemy{1, 4, WALKER_Y, -1, 0, 0, 0};
    // 8 * 40 - 28 = 292, and the walker gains three more pixels, to 295, before it turns back.
    enemies[1] = Enemy{1, 8 * COLUMNS - 28, WALKER_Y, 1, 0, 0, 0};
    int least = 1000;
    int most = 0;
    for (int i = 0; i < 20; ++i) {
        update_enemies();
        least = std::min(least, static_cast<int>(enemies[0].x));
        most = std::max(most, static_cast<int>(enemies[1].x));
    }
    EXPECT_EQ(least, 0);
    EXPECT_EQ(most, 8 * COLUMNS - 25) << "its body never reaches past the last column";
}

TEST(Walkers, FallWhenTheFloorGoesAndWalkOnWhereTheyLand) {
    open_map([](LevelBuilder& b) {
        b.fill(0, COLUMNS - 1, GROUND, 23, 0);
        b.ground(0, COLUMNS - 1, 24);
        b.fill(5, 20, GROUND, GROUND, BUILDER_SOLID);
    });
    enemies[0] = Enemy{1, 80, WALKER_Y, 1, 0, 0, 0};
    enemies[1] = Enemy{1, 120, WALKER_Y, -1, 0, 0, 1};  // parked
    // The strip is cleared in tiles0 after loading, so both walkers start on it and find no floor
    // on their first update.
    for (int c = 5; c <= 20; ++c) level.tiles0[cell_index(c, GROUND)] = 0;
    // They drop 2 pixels per step without moving sideways; 16 steps cover the 32 pixels from row
    // 20's top to row 24's.
    for (int i = 1; i <= 16; ++i) {
        update_enemies();
        EXPECT_EQ(enemies[0].y, WALKER_Y + 2 * i);
        EXPECT_EQ(enemies[0].x, 80);
    }
    EXPECT_EQ(enemies[1].parked, 0);
    EXPECT_EQ(enemies[1].direction, 1) << "a parked enemy that falls walks right";
    // On the step after landing, each walks one pixel, and the one that was parked goes right.
    update_enemies();
    EXPECT_EQ(enemies[0].y, WALKER_Y + 32);
    EXPECT_EQ(enemies[0].x, 81);
    EXPECT_EQ(enemies[1].x, 121);
}

TEST(Walkers, ParkedEnemiesNeverMoveAndStopWhenBoxedInOnTheRight) {
    open_map([](LevelBuilder& b) { b.set(13, GROUND - 1, BUILDER_SOLID); });
    // x 80 puts its body over columns 10..12, so the block in column 13, row 19 sits right against
    // it. It ends with direction 0, while the unblocked parked enemy keeps -1.
    enemies[0] = Enemy{1, 80, WALKER_Y, -1, 0, 0, 1};  // wall right of it at column 13
    enemies[1] = Enemy{1, 200, WALKER_Y, -1, 0, 0, 1};
    steps(30);
    EXPECT_EQ(enemies[0].x, 80);
    EXPECT_EQ(enemies[0].direction, 0);
    EXPECT_EQ(enemies[1].x, 200);
    EXPECT_EQ(enemies[1].direction, -1);
}

TEST(Flyers, KeepTheirHeightOverPitsAndTurnAtWalls) {
    open_map([](LevelBuilder& b) {
        b.fill(10, 25, GROUND, 29, 0);  // no ground under the flight
        b.fill(5, 5, 0, 29, BUILDER_SOLID);
        b.fill(30, 30, 0, 29, BUILDER_SOLID);
    });
    // Kinds 5 and 9 move 2 pixels per step, and the pit under columns 10..25 does not pull them
    // down; 300 steps give both time to reach their walls.
    enemies[0] = Enemy{5, 160, 100, -2, 0, 0, 0};
    enemies[1] = Enemy{9, 160, 60, 2, 0, 0, 0};
    int least = 1000;
    int most = 0;
    for (int i = 0; i < 300; ++i) {
        update_enemies();
        EXPECT_EQ(enemies[0].y, 100);
        EXPECT_EQ(enemies[1].y, 60);
        least = std::min(least, static_cast<int>(enemies[0].x));
        most = std::max(most, static_cast<int>(enemies[1].x));
    }
    // 48 = 8 * 6, the first pixel of column 6.
    EXPECT_EQ(least, 48) << "just right of the wall in column 5";
    EXPECT_EQ(most, 214) << "its lead column stops short of the wall in column 30";
}

TEST(BobbingEnemies, StayPutAndCycleTheirPhase) {
    open_map([](LevelBuilder&) {});
    enemies[0] = Enemy{7, 80, 100, 0, 126, 0, 0};
    enemies[1] = Enemy{10, 120, 90, 0, 5, 0, 0};
    enemies[2] = Enemy{1, 200, WALKER_Y, -1, 0, 0, 0};
    // update_enemies leaves the direction-0 bobbers in place; only advance_enemy_bob changes their
    // phase, by one per call: 126 goes to 127 and then 0, while 5 goes to 7.
    update_enemies();
    EXPECT_EQ(enemies[0].x, 80);
    EXPECT_EQ(enemies[0].y, 100);
    advance_enemy_bob();
    advance_enemy_bob();
    EXPECT_EQ(enemies[0].jump_phase, 0) << "the phase wraps after 127";
    EXPECT_EQ(enemies[1].jump_phase, 7);
    EXPECT_EQ(enemies[2].jump_phase, 0) << "walkers are not bobbed";
}

TEST(Hoppers, WaitThenHopAlongTheArcAndComeDownFromItsTop) {
    open_map([](LevelBuilder&) {});
    // A phase above 128 is a wait: ten steps count 139 down to 129 while the walker stands still.
    enemies[0] = Enemy{1, 200, WALKER_Y, -1, 139, 0, 0};
    steps(10);
    EXPECT_EQ(enemies[0].x, 200);
    EXPECT_EQ(enemies[0].y, WALKER_Y);
    EXPECT_EQ(enemies[0].jump_phase, 129);
    // The eleventh step starts the hop, moving it one pixel left and setting phase 2; from then on
    // the phase rises by one per step.
    update_enemies();
    EXPECT_EQ(enemies[0].x, 199);
    EXPECT_EQ(enemies[0].jump_phase, 2);
    steps(61);
    EXPECT_EQ(enemies[0].jump_phase, 63);
    EXPECT_EQ(enemies[0].y, WALKER_Y) << "the arc only moves its drawn top";
    // Past phase 63 the hop ends with phase 0, y set to (142 - 56) & ~1 = 86 and speed -2. The
    // next 28 steps fall those 56 pixels at 2 each, with x held.
    update_enemies();
    EXPECT_EQ(enemies[0].jump_phase, 0);
    EXPECT_EQ(enemies[0].y, (WALKER_Y - 56) & ~1);
    EXPECT_EQ(enemies[0].direction, -2);
    const int x = enemies[0].x;
    steps(28);
    EXPECT_EQ(enemies[0].y, WALKER_Y);
    EXPECT_EQ(enemies[0].x, x);
    update_enemies();
    EXPECT_EQ(enemies[0].x, x - 2);
}

TEST(Hoppers, LeaveTheHopAtASpeedSetBySlotAndDirection) {
    struct Case {
        int slot, direction, want;
    };
    // On leaving the hop, direction 1 becomes 1 in even slots and 2 in odd slots; directions -1
    // and 0 become -2 in even slots and -1 in odd slots.
    const Case cases[] = {{0, 1, 1}, {1, 1, 2}, {0, -1, -2}, {1, -1, -1}, {2, 0, -2}, {3, 0, -1}};
    for (const Case& c : cases) {
        open_map([](LevelBuilder&) {});
        // Phase 63 is the last phase of the arc, so a single update ends the hop and sets the new
        // direction.
        enemies[c.slot] = Enemy{1, 160, 100, c.direction, 63, 0, 0};
        update_enemies();
        EXPECT_EQ(enemies[c.slot].jump_phase, 0);
        EXPECT_EQ(enemies[c.slot].direction, c.want) << "slot " << c.slot;
    }
}

TEST(KnockedOutEnemies, LieStillOnTheGroundAndFallOutOfTheMapOtherwise) {
    open_map([](LevelBuilder& b) { b.fill(20, 25, GROUND, 29, 0); });
    // A negative kind is knocked out. On ground it neither walks nor falls; over the pit it drops
    // 2 pixels per step, from 100 to 120 in ten steps, with x unchanged.
    enemies[0] = Enemy{-1, 80, WALKER_Y, 1, 0, 4, 0};
    enemies[1] = Enemy{-5, 170, 100, -2, 0, 4, 0};  // a knocked-out flyer over the pit
    enemies[2] = Enemy{3, 176, 227, 1, 0, 0, 0};    // a walker deep in the pit
    steps(10);
    EXPECT_EQ(enemies[0].x, 80);
    EXPECT_EQ(enemies[0].y, WALKER_Y);
    EXPECT_EQ(enemies[1].y, 120);
    EXPECT_EQ(enemies[1].x, 170);
    // Falling 2 pixels per step from 227, the walker passes 239 at 241 after seven steps; its kind
    // is then negated and it is no longer updated.
    EXPECT_EQ(enemies[2].kind, -3) << "lost below the map";
    EXPECT_EQ(enemies[2].y, 241);
    steps(10);
    EXPECT_EQ(enemies[2].y, 241) << "skipped for good";
}

TEST(KnockedOutEnemies, EveryEnemyThatFallsOutOfTheMapIsKnockedOut) {
    // Walkers stand at even or odd heights; both leave play knocked out.
    struct Case {
        int kind;
        int height;
    };
    // Height 18 gives y 142 and height 13 gives y 147, so the two fall on even and odd pixel rows;
    // 80 steps at 2 pixels each take either one past 239.
    for (const Case& c : {Case{1, 18}, Case{3, 13}}) {
        open_map([](LevelBuilder& b) { b.fill(20, 25, GROUND, 29, 0); });
        enemies[0] = Enemy{c.kind, 176, 8 * GROUND - c.height, 1, 0, 0, 0};
        steps(80);
        EXPECT_GT(enemies[0].y, 239) << "kind " << c.kind;
        EXPECT_EQ(enemies[0].kind, -c.kind) << "kind " << c.kind << " at y " << enemies[0].y;
    }
}

}  // namespace
