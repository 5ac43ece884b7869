// Power-up items walking out of bonus blocks, and the rocks of boss 4's arena.
#include "gameplay/items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/random.h"
#include "support/frame_driver.h"
#include "support/level_builder.h"

namespace {

constexpr int COLUMNS = 40;
constexpr int GROUND = 20;
// Items are 16 pixels tall, so on ground at row 20 (top y 160) one stands at 144.
constexpr int ITEM_Y = 8 * GROUND - 16;  // an item standing on the ground

// Unlike the enemy map, this map starts empty, so each test lays its own ground. Every item slot
// is reset to no cell with state -1, which the release tests treat as no item being out.
void open_map(const std::function<void(LevelBuilder&)>& build) {
    LevelBuilder b(COLUMNS);
    build(b);
    load_built_level(b, 0);
    boss_index = -1;
    start_test_stage();
    for (PowerUpItem& item : powerup_items) item = PowerUpItem{NO_ITEM_CELL, 0, 0, 0, -1, 0};
}

// Puts a walking item in slot 0 with state 0 and no source cell, then returns the slot so the test
// can follow it across updates.
PowerUpItem& put_item(int x, int y, int dx) {
    powerup_items[0] = PowerUpItem{NO_ITEM_CELL, x, y, dx, 0, 1};
    return powerup_items[0];
}

TEST(Items, WalkOnePixelPerStepAndTurnAtWallsLiquidAndHazards) {
    struct Case {
        const char* what;
        std::function<void(LevelBuilder&)> extra;
        int want_furthest;
    };
    // The item walks right from x 100; column 20 (x 160) holds what it meets.
    const Case cases[] = {
        {"open ground", [](LevelBuilder&) {}, 160},
        {"wall", [](LevelBuilder& b) { b.set(20, GROUND - 1, BUILDER_SOLID); }, 135},
        {"liquid ahead", [](LevelBuilder& b) { b.set(20, GROUND, 11); }, 135},
        {"hazard ahead", [](LevelBuilder& b) { b.set(20, GROUND, 6); }, 135},
        {"marker over ground", [](LevelBuilder& b) { b.set(20, GROUND, 60); }, 135},
    };
    // On open ground, 60 steps at one pixel move the item from 100 to 160. Every blocking case
    // peaks at 135 and leaves it heading left, and in no case does its height change.
    for (const Case& c : cases) {
        open_map([&](LevelBuilder& b) {
            b.ground(0, COLUMNS - 1, GROUND);
            c.extra(b);
        });
        PowerUpItem& item = put_item(100, ITEM_Y, 1);
        int furthest = 0;
        for (int i = 0; i < 60; ++i) {
            update_powerup_items();
            furthest = std::max(furthest, static_cast<int>(item.x));
            EXPECT_EQ(item.y, ITEM_Y) << c.what;
        }
        EXPECT_EQ(furthest, c.want_furthest) << c.what;
        EXPECT_EQ(item.dx, c.want_furthest < 160 ? -1 : 1) << c.what;
    }
}

TEST(Items, WalkOffLedgesFallWhenTheLastSupportColumnGoesAndWalkOnBelow) {
    struct Case {
        const char* what;
        int dx;
        int high_first, high_last;  // columns of the ledge at GROUND; the others lie at row 24
        int want_fall_x;            // x while it falls: its body still reaches the ledge's edge
    };
    // The ledge's edge lies at x 128, between columns 15 and 16. An item stands on every column
    // under its 16 pixels and falls instead of stepping where none of them would hold it: to
    // the right from x 127 (its first pixel over column 15), to the left from x 113 (its last
    // pixel, 128, over column 16).
    const Case cases[] = {
        {"leaving to the right", 1, 0, 15, 127},
        {"leaving to the left", -1, 16, COLUMNS - 1, 113},
    };
    for (const Case& c : cases) {
        open_map([&](LevelBuilder& b) {
            b.ground(0, COLUMNS - 1, 24);
            b.ground(c.high_first, c.high_last, GROUND);
        });
        PowerUpItem& item = put_item(120, ITEM_Y, c.dx);
        // Seven one-pixel steps from 120 reach 127 going right or 113 going left; at that point
        // the next step would find no ledge column under it.
        for (int i = 0; i < 7; ++i) update_powerup_items();
        EXPECT_EQ(item.x, c.want_fall_x) << c.what;
        EXPECT_EQ(item.y, ITEM_Y) << c.what;
        // It falls 2 pixels per step straight down. 16 steps cover the 32 pixels to row 24, where
        // it stands at 8 * 24 - 16 = 176 and walks on.
        for (int i = 1; i <= 16; ++i) {
            update_powerup_items();
            EXPECT_EQ(item.x, c.want_fall_x) << c.what;
            EXPECT_EQ(item.y, ITEM_Y + 2 * i) << c.what;
        }
        update_powerup_items();
        EXPECT_EQ(item.x, c.want_fall_x + c.dx) << c.what;
        EXPECT_EQ(item.y, 8 * 24 - 16) << c.what;
    }
}

TEST(Items, TurnAtTheMapsLeftEdge) {
    open_map([](LevelBuilder& b) { b.ground(0, COLUMNS - 1, GROUND); });
    // Starting at x 3 and heading left, it reaches 0 and turns to dx 1 within ten steps.
    PowerUpItem& item = put_item(3, ITEM_Y, -1);
    int least = 100;
    for (int i = 0; i < 10; ++i) {
        update_powerup_items();
        least = std::min(least, static_cast<int>(item.x));
    }
    EXPECT_EQ(least, 0);
    EXPECT_EQ(item.dx, 1);
}

TEST(Items, AnItemThatFallsOutOfTheMapKeepsFallingWithoutOverflow) {
    open_map([](LevelBuilder&) {});
    // With no ground at all, the fall stops at ITEM_LOST_Y rather than letting y grow without
    // bound, and x stays where the item left the ground.
    PowerUpItem& item = put_item(100, 100, 1);
    for (int i = 0; i < 5000; ++i) update_powerup_items();
    EXPECT_EQ(item.y, ITEM_LOST_Y);
    EXPECT_EQ(item.x, 100);
    EXPECT_EQ(item.state, 0) << "still out: a lost item holds back later releases";
    EXPECT_EQ(choose_released_item(cell_index(5, 5)), -1);
}

TEST(Items, CellsAboveTheMapAreOutsideItForAnItemOnTopOfAPillar) {
    // A pillar reaching up to row 1 under a walking item at y -8; the cells that row -1 would
    // alias (the previous columns' bottom rows) are solid ground.
    open_map([](LevelBuilder& b) {
        b.ground(0, COLUMNS - 1, GROUND);
        b.fill(8, 14, 1, GROUND - 1, BUILDER_SOLID);
    });
    // x 88 and a 16-pixel body put it over columns 11..12 of the pillar, with its feet on row 1's
    // top; ten steps to the left take it to 78.
    PowerUpItem& item = put_item(88, -8, -1);
    for (int i = 0; i < 10; ++i) update_powerup_items();
    EXPECT_EQ(item.x, 78) << "it walks on instead of turning at a cell above the map";
    EXPECT_EQ(item.y, -8);
}

TEST(Items, TheReleaseTakesTheFirstItemOfTheCellOnlyWhileNoneIsOut) {
    open_map([](LevelBuilder& b) { b.ground(0, COLUMNS - 1, GROUND); });
    // When two slots share one cell, the lower slot, 1, is chosen; a cell that no slot names gives
    // -1.
    powerup_items[1].cell = cell_index(11, 15);
    powerup_items[4].cell = cell_index(11, 15);
    EXPECT_EQ(choose_released_item(cell_index(11, 15)), 1);
    EXPECT_EQ(choose_released_item(cell_index(12, 15)), -1);
    // With slot 5 in state 2, even the matching cell gives -1.
    powerup_items[5].state = 2;
    EXPECT_EQ(choose_released_item(cell_index(11, 15)), -1);
}

TEST(Items, ReleasedItemsTakeTheKindDueAndOneOutsideTheMapIsPlacedByTheEdgeRules) {
    struct Case {
        int col, row;
        int want_y;
    };
    // Expected y per case: a column left of the map gives -8 at row 10; one right of it gives 8 *
    // 10 - 16 = 64; rows 0 and -3 give 8 * row - 8, that is -8 and -32. In every case x is 8 *
    // column.
    const Case cases[] = {{-2, 10, -8}, {COLUMNS + 1, 10, 64}, {5, 0, -8}, {5, -3, -32}};
    for (const Case& c : cases) {
        open_map([](LevelBuilder& b) { b.ground(0, COLUMNS - 1, GROUND); });
        // The released item takes next_powerup_kind as its kind, which is checked below as -1.
        next_powerup_kind = -1;
        release_powerup_item(2, c.col, c.row);
        EXPECT_EQ(powerup_items[2].y, c.want_y) << c.col << "," << c.row;
        EXPECT_EQ(powerup_items[2].x, 8 * c.col);
        EXPECT_EQ(powerup_items[2].kind, -1);
        EXPECT_EQ(powerup_items[2].state, 0);
    }
}

// Returns 0, 100, 200 and so on. The counter is static and never reset, so the values below hold
// only for the first rocks drawn in this process.
int scripted_rand() {
    static int next = 0;
    return next++ * 100;
}

TEST(Rocks, FourRocksDropInAStaggeredLineUpToTheListsCapacity) {
    open_map([](LevelBuilder&) {});
    game_rand_source = scripted_rand;
    // Each rock's x is its draw minus 24, and each rock starts 18 pixels above the one before it,
    // beginning at y 0.
    spawn_falling_rocks();
    ASSERT_EQ(falling_rocks.count, 4);
    const int want_x[] = {-24, 76, 176, 276};
    const int want_y[] = {0, -18, -36, -54};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(falling_rocks.x[i], want_x[i]);
        EXPECT_EQ(falling_rocks.y[i], want_y[i]);
    }
    // Two slots short of ROCK_CAPACITY, a spawn of four adds only two.
    falling_rocks.count = ROCK_CAPACITY - 2;
    spawn_falling_rocks();
    EXPECT_EQ(falling_rocks.count, ROCK_CAPACITY);
}

TEST(Rocks, BurstIntoDebrisWhenTheyReach184) {
    open_map([](LevelBuilder&) {});
    player.x = 0;
    player.y = 0;
    falling_rocks.count = 2;
    falling_rocks.x[0] = 200;
    falling_rocks.y[0] = 182;
    falling_rocks.x[1] = 250;
    falling_rocks.y[1] = 180;
    // Both rocks fall 2 pixels. The one reaching 184 bursts into DEBRIS_BURST pieces whose first y
    // is 176, and the survivor moves down to index 0.
    update_falling_rocks();
    ASSERT_EQ(falling_rocks.count, 1);
    EXPECT_EQ(falling_rocks.x[0], 250);
    EXPECT_EQ(falling_rocks.y[0], 182);
    EXPECT_EQ(debris.count, DEBRIS_BURST);
    EXPECT_EQ(debris.y[0], 184 - 8);
    // With the debris list full, the remaining rock, now at 182, still bursts on its next step to
    // 184.
    debris.count = DEBRIS_CAPACITY;
    update_falling_rocks();
    EXPECT_EQ(falling_rocks.count, 0) << "a rock bursts even when its debris does not fit";
}

TEST(Rocks, ARockOnTheHeroineHurtsAShieldAndKillsOtherwise) {
    struct Case {
        const char* what;
        int shield, invulnerable, dying;
        int want_health, want_dying;
    };
    // Expected outcomes: a shield costs 2 health unless she is invulnerable; without a shield she
    // dies with health 0, invulnerable or not; once she is dying, nothing changes.
    const Case cases[] = {
        {"shield", 1, 0, 0, 3, 0},        {"shield while invulnerable", 1, 10, 0, 5, 0},
        {"no shield", 0, 0, 0, 0, 1},     {"no shield while invulnerable", 0, 10, 0, 0, 1},
        {"already dying", 0, 0, 1, 5, 1},
    };
    for (const Case& c : cases) {
        open_map([](LevelBuilder&) {});
        player.x = 100;
        player.y = 100;
        player.health = 5;
        player.invulnerable = c.invulnerable;
        player_shield = c.shield;
        dying = c.dying;
        falling_rocks.count = 1;
        // The rock at (100, 94) overlaps her at (100, 100).
        falling_rocks.x[0] = 100;
        falling_rocks.y[0] = 94;
        update_falling_rocks();
        EXPECT_EQ(player.health, c.want_health) << c.what;
        EXPECT_EQ(dying, c.want_dying) << c.what;
    }
}

TEST(Rocks, ARockBesideTheHeroineMissesHer) {
    open_map([](LevelBuilder&) {});
    player.x = 100;
    player.y = 100;
    player.health = 5;
    falling_rocks.count = 2;
    falling_rocks.x[0] = 117;  // its left edge 4 pixels in lies past her body's right edge
    falling_rocks.y[0] = 100;
    falling_rocks.x[1] = 100;
    falling_rocks.y[1] = 128;  // just below her feet after its step
    update_falling_rocks();
    EXPECT_EQ(dying, 0);
    EXPECT_EQ(player.health, 5);
}

}  // namespace
