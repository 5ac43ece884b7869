// Rubies, bonus blocks, bricks, crumbling floors and cracking blocks on small built maps.
#include "gameplay/blocks.h"

#include <gtest/gtest.h>

#include <functional>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "support/frame_driver.h"
#include "support/level_builder.h"

namespace {

// Every map here is 40 columns wide with a solid floor on row 20, unless a test passes another
// width to open_map.
constexpr int COLUMNS = 40;
constexpr int GROUND = 20;

// Builds the floor, adds the test's own cells, loads the map and starts a test stage. It then
// resets the globals that earlier tests change: score, rubies, lives 3 and secret_step -1. It also
// hides every power-up item with no cell, removes all hidden-ruby bricks and sets every enemy to
// its default. boss_index -1 and level_position 9 keep boss and first-stage rules out unless a
// test sets them afterwards.
void open_map(const std::function<void(LevelBuilder&)>& build, int columns = COLUMNS) {
    LevelBuilder b(columns);
    b.ground(0, columns - 1, GROUND);
    build(b);
    load_built_level(b, 0);
    boss_index = -1;
    level_position = 9;
    start_test_stage();
    score = 0;
    rubies = 0;
    lives = 3;
    secret_step = -1;
    for (PowerUpItem& item : powerup_items) item = PowerUpItem{NO_ITEM_CELL, 0, 0, 0, -1, 0};
    hidden_ruby_brick_count = 0;
    for (Enemy& e : enemies) e = Enemy{};
}

// tile reads the live map, and loaded_tile reads the loaded copy that a new attempt restores from.
// Both take the column, then the row.
int tile(int col, int row) {
    return level.tiles0[cell_index(col, row)];
}
int loaded_tile(int col, int row) {
    return level_loaded.tiles0[cell_index(col, row)];
}
int mark(int col, int row) {
    return level.marks0[cell_index(col, row)];
}

// collect_tile returns 0 here. Touching any one of the ruby's 2 by 2 cells clears all four in both
// maps and counts one ruby and 10 points. It also adds one sparkle of life 6 at the ruby's
// top-left corner, (80, 80) for cell (10, 10).
TEST(Rubies, TouchingAnyOfItsFourCellsTakesTheWholeRubyOnce) {
    const int touches[4][2] = {{10, 10}, {11, 10}, {10, 11}, {11, 11}};
    for (const auto& touch : touches) {
        open_map([](LevelBuilder& b) { b.ruby(10, 10); });
        EXPECT_EQ(collect_tile(touch[0], touch[1], 0), 0);
        for (int dc = 0; dc < 2; ++dc) {
            for (int dr = 0; dr < 2; ++dr) {
                EXPECT_EQ(tile(10 + dc, 10 + dr), 0);
                EXPECT_EQ(loaded_tile(10 + dc, 10 + dr), 0) << "a taken ruby stays taken";
            }
        }
        EXPECT_EQ(rubies, 1);
        EXPECT_EQ(score, 10);
        ASSERT_EQ(sparkles.count, 1);
        EXPECT_EQ(sparkles.x[0], 80);
        EXPECT_EQ(sparkles.y[0], 80);
        EXPECT_EQ(sparkles.life[0], 6);
        EXPECT_EQ(collect_tile(touch[0], touch[1], 0), 0);
        EXPECT_EQ(rubies, 1) << "the second touch finds nothing";
        EXPECT_EQ(score, 10);
    }
}

// Outside bonus stages the 100th ruby sets the count back to 0 and extra_life_orbit to 64. From 98
// lives it adds a life and raises health 3 to 5; at 99 lives neither lives nor health changes. In
// a bonus stage the count reaches 100 and gives nothing more.
TEST(Rubies, TheHundredthRubyGivesALifeBelowNinetyNineLives) {
    struct Case {
        const char* what;
        int rubies, lives, health, bonus_stage;
        int want_rubies, want_lives, want_health, want_orbit;
    };
    const Case cases[] = {
        {"98 lives", 99, 98, 3, 0, 0, 99, 5, 64},
        {"99 lives", 99, 99, 3, 0, 0, 99, 3, 64},
        {"bonus stage counts on", 99, 3, 4, 1, 100, 3, 4, 0},
        {"plain ruby", 50, 3, 4, 0, 51, 3, 4, 0},
    };
    for (const Case& c : cases) {
        open_map([](LevelBuilder& b) { b.ruby(10, 10); });
        rubies = c.rubies;
        lives = c.lives;
        player.health = c.health;
        extra_life_orbit = 0;
        collect_tile(10, 10, c.bonus_stage);
        EXPECT_EQ(rubies, c.want_rubies) << c.what;
        EXPECT_EQ(lives, c.want_lives) << c.what;
        EXPECT_EQ(player.health, c.want_health) << c.what;
        EXPECT_EQ(extra_life_orbit, c.want_orbit) << c.what;
    }
}

TEST(Rubies, RubiesCutByTheMapEdgesNeverReachPastIt) {
    // Rows run 0..29. The ruby anchored at (3, 29) would reach row 30, and clearing it must stop
    // at the map's end rather than run into column 4's top row. The ruby at column 0 has its left
    // half off the map, and a touch still clears the two cells that are shown.
    open_map([](LevelBuilder& b) {
        b.set(0, 5, 44);  // the right half of a ruby anchored left of the map
        b.set(0, 6, 84);
        b.set(3, 29, 43);  // a ruby anchored in the last row
        b.set(4, 29, 44);
        b.fill(4, 5, 0, 0, BUILDER_SOLID);  // the next columns' top cells
    });
    collect_tile(0, 6, 0);
    EXPECT_EQ(tile(0, 5), 0);
    EXPECT_EQ(tile(0, 6), 0);
    EXPECT_EQ(rubies, 1);
    collect_tile(4, 29, 0);
    EXPECT_EQ(tile(3, 29), 0);
    EXPECT_EQ(tile(4, 29), 0);
    EXPECT_EQ(tile(4, 0), BUILDER_SOLID) << "row 30 of column 3 is not the top of column 4";
    EXPECT_EQ(tile(5, 0), BUILDER_SOLID);
    EXPECT_EQ(rubies, 2);
    // Touches left of, right of and below the map find nothing and return 0.
    EXPECT_EQ(collect_tile(-1, 5, 0), 0);
    EXPECT_EQ(collect_tile(COLUMNS, 5, 0), 0);
    EXPECT_EQ(collect_tile(3, 30, 0), 0);
}

// Boss 6's chase: rubies leave the loaded map alone; the second-last one makes the last 40 columns
// safe, the last one beats the boss.
TEST(Rubies, TheChaseEndsSafeAtTheSecondLastRubyAndBeatsTheBossAtTheLast) {
    // The map is 80 columns wide, so its last 40 columns start at column 40. Every table cell
    // below lies in that tail except the pit 40 columns from the end.
    open_map(
        [](LevelBuilder& b) {
            b.ruby(10, 5);
            b.ruby(14, 5);
            b.ruby(18, 5);
        },
        80);
    const int last = map_columns(level) - 1;
    struct Cell {
        const char* what;
        int col, row, plane0, plane1;
        bool cleared;
    };
    const Cell cells[] = {
        {"a pit", last - 2, 25, 11, 0, true},
        {"a hazard in the front plane", last - 4, 25, 0, 157, true},
        {"a marker", last - 6, 20, 60, 0, true},
        {"a marker in the last row", last - 6, 29, 60, 0, false},
        {"a marker over a hazard", last - 12, 20, 60, 0, true},
        {"the hazard under that marker", last - 12, 21, 157, 0, true},
        {"liquid under its front tile", last - 8, 25, 11, 9, false},
        {"a pit before the last 40 columns", last - 40, 25, 11, 0, false},
        {"ground", last - 10, 25, BUILDER_SOLID, 0, false},
    };
    // Each cell is written into both planes with mark 5. That way a cleared cell must read 0 in
    // all three arrays, and a kept cell must read back its own values.
    for (const Cell& c : cells) {
        set_map_tile(level, 0, c.col, c.row, c.plane0);
        set_map_tile(level, 1, c.col, c.row, c.plane1);
        level.marks0[cell_index(c.col, c.row)] = 5;
    }
    boss_index = 6;
    // With three rubies left, the first touch changes nothing in the tail. The second leaves 1 and
    // clears the cells the table marks. The third takes all 20 of the boss's hit points and sets
    // flash_timer to 60.
    rubies_to_collect = 3;
    boss.hit_points = 20;
    boss.flash = 0;
    flash_timer = 0;

    collect_tile(10, 5, 0);
    EXPECT_EQ(loaded_tile(10, 5), 43) << "the chase never changes the loaded map";
    EXPECT_EQ(tile(last - 2, 25), 11) << "nothing made safe at the third-last ruby";
    collect_tile(14, 5, 0);
    EXPECT_EQ(rubies_to_collect, 1);
    for (const Cell& c : cells) {
        const int cell = cell_index(c.col, c.row);
        EXPECT_EQ(level.tiles0[cell], c.cleared ? 0 : c.plane0) << c.what;
        EXPECT_EQ(level.tiles1[cell], c.cleared ? 0 : c.plane1) << c.what;
        EXPECT_EQ(level.marks0[cell], c.cleared ? 0 : 5) << c.what;
    }
    EXPECT_EQ(boss.hit_points, 20);
    collect_tile(18, 5, 0);
    EXPECT_EQ(boss.hit_points, 0);
    EXPECT_EQ(flash_timer, 60);
}

// A flash from a shot does not stop the last ruby from beating the boss. A dying heroine does, and
// the boss keeps 20 hit points. A beaten boss gets flash 128.
TEST(Rubies, TheLastChaseRubyBeatsTheBossAlsoWhileAShotsHitFlashIsShowing) {
    struct Case {
        const char* what;
        int flash;
        int dying;
        int want_hit_points;
    };
    const Case cases[] = {
        {"plain", 0, 0, 0},
        {"just hit by a shot", 20, 0, 0},
        {"the heroine is dying", 0, 1, 20},
    };
    for (const Case& c : cases) {
        open_map([](LevelBuilder& b) { b.ruby(10, 5); });
        boss_index = 6;
        rubies_to_collect = 1;
        boss.hit_points = 20;
        boss.flash = c.flash;
        dying = c.dying;
        collect_tile(10, 5, 0);
        EXPECT_EQ(boss.hit_points, c.want_hit_points) << c.what;
        if (c.want_hit_points == 0) {
            EXPECT_EQ(boss.flash, 128) << c.what << ": the defeat countdown runs";
        }
    }
}

// A bonus block at columns 10..12, rows 14..15: the heroine bumps its cell (11, 15).
void open_bonus_block() {
    open_map([](LevelBuilder& b) { b.bonus_block(10, 14); });
    // Item 0 waits hidden at the bumped cell. next_powerup_kind 2 becomes its kind, and the odd
    // time_left 101 gives it a rightward walk.
    powerup_items[0].cell = cell_index(11, 15);
    next_powerup_kind = 2;
    time_left = 101;
}

// The item appears at x 88 (column 11 times 8) and y 96, which is free row 13 times 8 less 8. The
// bump is listed under the block's top-left cell (10, 14) with countdown 6, and the block's marks
// are cleared in both the live and the loaded map.
TEST(BonusBlocks, ABumpReleasesTheHiddenItemOnTopOfTheBlock) {
    open_bonus_block();
    EXPECT_EQ(hit_bonus_block(11, 15), 1);
    const PowerUpItem& item = powerup_items[0];
    EXPECT_EQ(item.state, 0);
    EXPECT_EQ(item.x, 88);
    EXPECT_EQ(item.y, 96);
    EXPECT_EQ(item.dx, 1);
    EXPECT_EQ(item.kind, 2);
    EXPECT_EQ(flying_ruby_count, 0);
    EXPECT_EQ(rubies, 1);
    ASSERT_EQ(block_bumps.count, 1);
    EXPECT_EQ(block_bumps.cell[0], cell_index(10, 14));
    EXPECT_EQ(block_bumps.countdown[0], 6);
    for (int c = 10; c <= 12; ++c) {
        for (int r = 14; r <= 15; ++r) {
            EXPECT_EQ(mark(c, r), 0);
            EXPECT_EQ(level_loaded.marks0[cell_index(c, r)], 0);
        }
    }
}

// While another item is out, the bump keeps item 0 hidden at its cell and throws a flying ruby
// instead. The ruby starts at (88, 112), the block's top row 14 times 8, rising 8, and still
// counts toward rubies.
TEST(BonusBlocks, ABumpWhileAnItemIsOutGivesAFlyingRubyAndKeepsTheItemHidden) {
    open_bonus_block();
    powerup_items[3].state = 1;  // another block's item walks about
    EXPECT_EQ(hit_bonus_block(11, 15), 1);
    EXPECT_EQ(powerup_items[0].state, -1);
    EXPECT_EQ(powerup_items[0].cell, cell_index(11, 15));
    ASSERT_EQ(flying_ruby_count, 1);
    EXPECT_EQ(flying_rubies[0].x, 88);
    EXPECT_EQ(flying_rubies[0].y, 112);
    EXPECT_EQ(flying_rubies[0].dx, 0);
    EXPECT_EQ(flying_rubies[0].rise, 8);
    EXPECT_EQ(rubies, 1);
}

// The expected y is the lowest free row above the block times 8, less 8. Solid rows 12..13 leave
// row 11, so y is 80. With no free row, or with the block on row 0, y is -8. dx is 1 at time 101
// and -1 at 100, except on boss 6's stage, where 100 gives 1.
TEST(BonusBlocks, TheItemStandsOnTheFirstFreeCellAboveAndWalksByTheClock) {
    struct Case {
        const char* what;
        int block_row;    // top row of the block
        int solid_above;  // solid cells stacked right above the bumped column
        int time, boss;
        int want_y, want_dx;
    };
    const Case cases[] = {
        {"free above", 14, 0, 101, -1, 96, 1},
        {"two cells covered", 14, 2, 100, -1, 80, -1},
        {"every cell up to row 0 covered", 14, 13, 100, -1, -8, -1},
        {"block at the top", 0, 0, 100, 6, -8, 1},
    };
    for (const Case& c : cases) {
        open_map([&](LevelBuilder& b) {
            b.bonus_block(10, c.block_row);
            if (c.solid_above > 0) b.fill(11, 11, c.block_row - c.solid_above, c.block_row - 1, 12);
        });
        const int hit_row = c.block_row + 1;
        powerup_items[0].cell = cell_index(11, hit_row);
        time_left = c.time;
        boss_index = c.boss;
        EXPECT_EQ(hit_bonus_block(11, hit_row), 1) << c.what;
        EXPECT_EQ(powerup_items[0].y, c.want_y) << c.what;
        EXPECT_EQ(powerup_items[0].dx, c.want_dx) << c.what;
    }
}

// update_block_bounces runs six steps: odd steps show the raised tiles, even steps the resting
// ones, and the entry leaves the list after the sixth. The 50 points and their popup at (80, 112)
// come together, so a full popup list adds neither. On boss 6's stage no popup appears, and the
// loaded map keeps the built tiles instead of the used ones, so the block returns on the next
// attempt.
TEST(BonusBlocks, TheBumpBouncesSixStepsAndPaysFiftyOnlyWhenItsPopupFits) {
    struct Case {
        const char* what;
        int boss;
        int popups_before;
        int want_score;
        int want_popups;
        bool lasting;
    };
    const Case cases[] = {
        {"plain stage", -1, 0, 50, 1, true},
        {"popup list full", -1, POPUP_CAPACITY, 0, POPUP_CAPACITY, true},
        {"boss 6's stage", 6, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        open_bonus_block();
        boss_index = c.boss;
        hit_bonus_block(11, 15);
        // score is zeroed after the hit so that only what the bounce adds is measured.
        score = 0;
        popups.count = c.popups_before;
        const int raised[2][3] = {{77, 78, 79}, {117, 118, 119}};
        const int resting[2][3] = {{40, 41, 42}, {80, 81, 82}};
        for (int step = 1; step <= 6; ++step) {
            update_block_bounces();
            const auto& look = step % 2 == 1 ? raised : resting;
            for (int dc = 0; dc < 3; ++dc) {
                for (int dr = 0; dr < 2; ++dr)
                    EXPECT_EQ(tile(10 + dc, 14 + dr), look[dr][dc]) << c.what << " step " << step;
            }
            EXPECT_EQ(block_bumps.count, step < 6 ? 1 : 0) << c.what;
        }
        EXPECT_EQ(score, c.want_score) << c.what;
        EXPECT_EQ(popups.count, c.want_popups) << c.what;
        if (c.want_popups == 1) {
            EXPECT_EQ(popups.kind[0], POPUP_CHAIN_50);
            EXPECT_EQ(popups.x[0], 80);
            EXPECT_EQ(popups.y[0], 112);
        }
        EXPECT_EQ(loaded_tile(10, 14), c.lasting ? 40 : 45) << c.what;
        EXPECT_EQ(loaded_tile(12, 15), c.lasting ? 82 : 87) << c.what;
    }
}

TEST(BonusBlocks, TheWarpBlockBouncesIntoAUsedBlockThatStaysAfterALostLife) {
    // The warp block returns -1 and counts no ruby, but it still throws a flying ruby. After six
    // steps both maps hold the resting tiles, so the used block stays after a lost life and a
    // second hit returns 0.
    open_map([](LevelBuilder& b) { b.set(11, 15, 159); });
    EXPECT_EQ(hit_bonus_block(11, 15), -1);
    EXPECT_EQ(rubies, 0) << "the warp block counts no ruby";
    ASSERT_EQ(flying_ruby_count, 1);
    EXPECT_EQ(flying_rubies[0].x, 88);
    EXPECT_EQ(flying_rubies[0].y, 112);
    for (int step = 0; step < 6; ++step) update_block_bounces();
    const int resting[2][3] = {{40, 41, 42}, {80, 81, 82}};
    for (int dc = 0; dc < 3; ++dc) {
        for (int dr = 0; dr < 2; ++dr) {
            EXPECT_EQ(tile(10 + dc, 14 + dr), resting[dr][dc]);
            EXPECT_EQ(loaded_tile(10 + dc, 14 + dr), resting[dr][dc]);
        }
    }
    EXPECT_EQ(hit_bonus_block(11, 15), 0) << "used up";
}

TEST(BonusBlocks, BumpsAtTheTopRowAndTheLeftEdgeStayInsideTheMap) {
    open_map([](LevelBuilder& b) {
        b.set(11, 0, 86);
        b.set(0, 5, 159);
        b.fill(12, 12, 29, 29, 12);
    });
    // A hit on the block at row 0 and a hit on the warp block at column 0 each return their usual
    // value. Neither adds a bump entry, because the block's rows or columns would start outside
    // the map. Between them they throw two flying rubies.
    EXPECT_EQ(hit_bonus_block(11, 0), 1);
    EXPECT_EQ(rubies, 1);
    EXPECT_EQ(block_bumps.count, 0) << "the block's top row would lie above the map";
    EXPECT_EQ(hit_bonus_block(0, 5), -1);
    EXPECT_EQ(block_bumps.count, 0) << "the warp block's left column would lie left of the map";
    EXPECT_EQ(flying_ruby_count, 2);
    EXPECT_EQ(rubies, 1) << "the warp block counts no ruby";
    for (int i = 0; i < 6; ++i) update_block_bounces();
    // After six steps cell (12, 29) still holds its built value.
    EXPECT_EQ(tile(12, 29), 12);
    // Hits left of or below the map return 0.
    EXPECT_EQ(hit_bonus_block(-1, 3), 0);
    EXPECT_EQ(hit_bonus_block(5, 30), 0);
}

TEST(BonusBlocks, AFullBumpListKeepsTheBlockAsItWas) {
    open_bonus_block();
    block_bumps.count = BUMP_CAPACITY;
    // With the bump list full the hit still returns 1, but no entry is added and the live tile
    // keeps its built value 86. The marks are cleared all the same.
    EXPECT_EQ(hit_bonus_block(11, 15), 1);
    EXPECT_EQ(block_bumps.count, BUMP_CAPACITY);
    EXPECT_EQ(tile(11, 15), 86);
    EXPECT_EQ(mark(10, 14), 0) << "drawn cell by cell from now on";
}

// The sequence ends only on level_position 0, with secret_step at 0, after seven hits whose facing
// matches secret_sequence. The last hit returns -2, leaves secret_step at 7 and adds neither a
// ruby nor a bump, so six of each are counted. The rubies held when the last hit lands must be 7
// or 8. Holding 9, facing the wrong way or being on another stage returns 1 and resets the step to
// 0.
TEST(SecretSequence, SevenMatchingHitsOnTheFirstStageEndItWithSevenOrEightRubies) {
    struct Case {
        const char* what;
        int first_stage;
        int rubies_before;  // rubies before the first hit; each hit adds one
        int wrong_hit;      // index of a hit made facing the other way, or -1
        int want_last;
        int want_step;
    };
    const Case cases[] = {
        {"seven rubies at the last hit", 1, 1, -1, -2, 7},
        {"eight rubies at the last hit", 1, 2, -1, -2, 7},
        {"nine rubies", 1, 3, -1, 1, 0},
        {"a wrong last facing starts over", 1, 1, 6, 1, 0},
        {"another stage", 0, 1, -1, 1, 0},
    };
    for (const Case& c : cases) {
        open_bonus_block();
        level_position = c.first_stage ? 0 : 9;
        secret_step = 0;
        rubies = c.rubies_before;
        int result = 0;
        for (int i = 0; i < SECRET_SEQUENCE_LENGTH; ++i) {
            // 1 minus the listed facing turns the chosen hit the other way.
            player.facing = i == c.wrong_hit ? 1 - secret_sequence[i] : secret_sequence[i];
            result = hit_bonus_block(11, 15);
        }
        EXPECT_EQ(result, c.want_last) << c.what;
        EXPECT_EQ(secret_step, c.want_step) << c.what;
        if (result == -2) {
            EXPECT_EQ(rubies, c.rubies_before + 6) << c.what << ": the last hit counts no ruby";
            EXPECT_EQ(block_bumps.count, 6) << c.what;
        }
    }
}

// A brick at columns 10..12, rows 10..11; hits land on its middle cell (11, 11).
void open_brick() {
    open_map([](LevelBuilder& b) { b.brick(10, 10); });
}

// A boss body (-1) or weapon 1 or 3 clears the brick at once with a debris burst. The weapons also
// pay 5 with a break popup, while the body pays nothing. Unarmed, the brick becomes smash frame
// 240 and pays 2 with a smash popup. Popups sit at (84, 80). The loaded map keeps the brick for
// the next attempt, and a second hit on the same cell returns 0.
TEST(Bricks, HowABrickBreaksDependsOnTheHitter) {
    struct Case {
        const char* what;
        int hitter;
        int want_top_left;
        int want_debris;
        int want_popup;  // -1 none
        int want_score;
    };
    const Case cases[] = {
        {"boss 6's body", -1, 0, DEBRIS_BURST, -1, 0},
        {"weapon 1", 1, 0, DEBRIS_BURST, POPUP_BRICK_BREAK, 5},
        {"weapon 3", 3, 0, DEBRIS_BURST, POPUP_BRICK_BREAK, 5},
        {"unarmed", 0, 240, 0, POPUP_BRICK_SMASH, 2},
    };
    for (const Case& c : cases) {
        open_brick();
        EXPECT_EQ(hit_brick(11, 11, c.hitter, c.hitter < 0), 1) << c.what;
        EXPECT_EQ(tile(10, 10), c.want_top_left) << c.what;
        EXPECT_EQ(debris.count, c.want_debris) << c.what;
        EXPECT_EQ(score, c.want_score) << c.what;
        if (c.want_popup < 0) {
            EXPECT_EQ(popups.count, 0) << c.what;
        } else {
            ASSERT_EQ(popups.count, 1) << c.what;
            EXPECT_EQ(popups.kind[0], c.want_popup);
            EXPECT_EQ(popups.x[0], 84);
            EXPECT_EQ(popups.y[0], 80);
        }
        EXPECT_EQ(mark(10, 10), 0) << c.what;
        EXPECT_EQ(mark(10, 11), 0) << c.what;
        EXPECT_EQ(loaded_tile(10, 10), 1) << c.what << ": whole again at the next attempt";
        EXPECT_EQ(hit_brick(11, 11, c.hitter, 1), 0) << c.what << ": no brick there any more";
    }
}

// The top-left frame steps by 3 from 240 to 249, and the bottom-right cell always shows the
// top-left frame plus 42 (282 at the start). The fourth update clears all six cells and drops the
// entry.
TEST(Bricks, ASmashedBrickShowsFourFramesAndIsGone) {
    open_brick();
    hit_brick(11, 11, 0, 0);
    EXPECT_EQ(tile(12, 11), 282);
    const int frames[] = {243, 246, 249};
    for (int frame : frames) {
        update_brick_smash_anims();
        EXPECT_EQ(tile(10, 10), frame);
        EXPECT_EQ(tile(12, 11), frame + 42);
        EXPECT_EQ(brick_smashes.count, 1);
    }
    update_brick_smash_anims();
    for (int c = 10; c <= 12; ++c) {
        EXPECT_EQ(tile(c, 10), 0);
        EXPECT_EQ(tile(c, 11), 0);
    }
    EXPECT_EQ(brick_smashes.count, 0);
}

// An update that finds the top-left cell changed drops the entry. The other cells are left alone
// and keep their smash frame.
TEST(Bricks, ASmashWhoseCellsWereOverwrittenLeavesTheList) {
    open_brick();
    hit_brick(11, 11, 0, 0);
    level.tiles0[cell_index(10, 10)] = 12;
    update_brick_smash_anims();
    EXPECT_EQ(brick_smashes.count, 0);
    EXPECT_EQ(tile(10, 10), 12);
    EXPECT_EQ(tile(11, 10), 241) << "the rest of the brick is left alone";
}

// A full smash list still turns the brick into frame 240 but adds no entry, so the brick never
// animates further.
TEST(Bricks, AFullSmashListKeepsTheFirstFrame) {
    open_brick();
    brick_smashes.count = BRICK_SMASH_CAPACITY;
    EXPECT_EQ(hit_brick(11, 11, 0, 0), 1);
    EXPECT_EQ(brick_smashes.count, BRICK_SMASH_CAPACITY);
    EXPECT_EQ(tile(10, 10), 240);
}

// Each of the first three hits returns 0, counts one ruby, throws one flying ruby and keeps a
// single blink entry. Its timer reads 6 after every hit, even though an update ran after the
// previous one. A fourth hit while the brick blinks gives nothing. The remaining five updates swap
// the anchor cells between 1 and 40 and end the blink; only then does a hit break the brick.
TEST(Bricks, AThreeRubyBrickGivesThreeRubiesHoldsWhileBlinkingThenBreaks) {
    open_brick();
    hidden_ruby_bricks[0] = {cell_index(10, 10), 3};
    hidden_ruby_brick_count = 1;
    for (int hit = 1; hit <= 3; ++hit) {
        EXPECT_EQ(hit_brick(11, 11, 0, 0), 0);
        EXPECT_EQ(rubies, hit);
        EXPECT_EQ(flying_ruby_count, hit);
        ASSERT_EQ(brick_blinks.count, 1);
        EXPECT_EQ(brick_blinks.timer[0], 6);
        update_brick_flashes();
    }
    EXPECT_EQ(hit_brick(11, 11, 0, 0), 0) << "holds while it blinks";
    EXPECT_EQ(rubies, 3);
    const int anchors[] = {1, 40, 1, 40, 1};
    for (int code : anchors) {
        update_brick_flashes();
        EXPECT_EQ(tile(10, 10), code);
        EXPECT_EQ(tile(10, 11), code);
    }
    EXPECT_EQ(brick_blinks.count, 0);
    EXPECT_EQ(hit_brick(11, 11, 0, 0), 1);
    EXPECT_EQ(tile(10, 10), 240);
}

TEST(Bricks, ABlinkingBrickBrokenByRivudiLeavesNoBrickBehind) {
    open_brick();
    hidden_ruby_bricks[0] = {cell_index(10, 10), 2};
    hidden_ruby_brick_count = 1;
    EXPECT_EQ(hit_brick(11, 11, 0, 0), 0);
    ASSERT_EQ(brick_blinks.count, 1);
    update_brick_flashes();
    // A hit with -1 and 1 breaks the blinking brick. The six updates that follow leave its cells
    // at 0 rather than drawing the brick again.
    EXPECT_EQ(hit_brick(11, 11, -1, 1), 1);
    for (int step = 0; step < 6; ++step) {
        update_brick_flashes();
        EXPECT_EQ(tile(10, 10), 0) << "step " << step;
        EXPECT_EQ(tile(10, 11), 0) << "step " << step;
    }
    EXPECT_EQ(brick_blinks.count, 0);
}

TEST(Bricks, BonusStagesAndRivudiSkipTheHiddenRubies) {
    open_brick();
    hidden_ruby_bricks[0] = {cell_index(10, 10), 2};
    hidden_ruby_brick_count = 1;
    // With hitter 2 and last argument 1 the brick breaks at once. No ruby is counted, and the
    // entry keeps both of its rubies.
    EXPECT_EQ(hit_brick(11, 11, 2, 1), 1);
    EXPECT_EQ(rubies, 0);
    EXPECT_EQ(hidden_ruby_bricks[0].rubies, 2);
}

TEST(Bricks, BricksAtTheMapEdgesAreLeftAlone) {
    open_map([](LevelBuilder& b) { b.set(39, 11, 2); });
    // A brick whose right column would lie past the map's end.
    level.marks0[cell_index(38, 10)] = 2;
    level.marks0[cell_index(38, 11)] = 2;
    // Marks on column 38 anchor the brick left of the hit, so its right column would be 40 in a
    // 40-column map. The hit returns 0 and the built cell keeps its value 2.
    EXPECT_EQ(hit_brick(39, 11, -1, 1), 0);
    EXPECT_EQ(tile(39, 11), 2);
    // Hits in the top row, left of and below the map.
    EXPECT_EQ(hit_brick(5, 0, -1, 1), 0);
    EXPECT_EQ(hit_brick(0, 10, -1, 1), 0);
    EXPECT_EQ(hit_brick(-3, 10, -1, 1), 0);
    EXPECT_EQ(hit_brick(5, 30, -1, 1), 0);
    EXPECT_EQ(hit_brick(COLUMNS + 5, 10, -1, 1), 0);
}

// A tile 4 cell crumbles, while the solid floor at column 5 does not. Starting sets the cell to
// 320, and each update adds one up to 327. The cell blocks only for steps 1 to 5. The eighth
// update clears it to 0 and drops the entry, and the neighbour keeps 4.
TEST(CrumblingFloor, RunsThroughItsFramesAndOpensAtTheSixth) {
    open_map([](LevelBuilder& b) { b.fill(10, 12, GROUND, GROUND, 4); });
    start_tile_crumble(10, GROUND);
    start_tile_crumble(5, GROUND);  // plain ground does not crumble
    ASSERT_EQ(crumbling_tiles.count, 1);
    EXPECT_EQ(tile(10, GROUND), 320);
    for (int step = 1; step <= 7; ++step) {
        update_crumbling_tiles();
        EXPECT_EQ(tile(10, GROUND), 320 + step);
        EXPECT_EQ(cell_blocks(10, GROUND), step < 6) << "step " << step;
    }
    update_crumbling_tiles();
    EXPECT_EQ(tile(10, GROUND), 0);
    EXPECT_EQ(crumbling_tiles.count, 0);
    EXPECT_EQ(tile(11, GROUND), 4);
}

TEST(CrumblingFloor, StaleEntriesFullListsAndCellsOutsideTheMapAreDropped) {
    open_map([](LevelBuilder& b) { b.fill(10, 12, GROUND, GROUND, 4); });
    // An entry whose cell was overwritten is dropped, and the new value stays.
    start_tile_crumble(10, GROUND);
    level.tiles0[cell_index(10, GROUND)] = 12;
    update_crumbling_tiles();
    EXPECT_EQ(crumbling_tiles.count, 0);
    EXPECT_EQ(tile(10, GROUND), 12);

    // Cells left of, right of and below the map add no entry.
    start_tile_crumble(-1, GROUND);
    start_tile_crumble(COLUMNS, GROUND);
    start_tile_crumble(11, 30);
    EXPECT_EQ(crumbling_tiles.count, 0);

    // With the list full, crumbling does not start and the tile stays 4.
    crumbling_tiles.count = CRUMBLE_CAPACITY;
    start_tile_crumble(11, GROUND);
    EXPECT_EQ(tile(11, GROUND), 4);
}

// A pixel position maps to a 2 by 2 block at x/8 and y/8, so (80, 160) covers columns 10..11 and
// rows 20..21. Spawns at column 11 or 9, one column from an existing block, are refused, while
// column 12 is accepted.
TEST(CrackingBlocks, NeverNextToEachOtherAndNeverPastTheMap) {
    open_map([](LevelBuilder&) {});
    spawn_cracking_block(80, 160, 30);  // column 10
    spawn_cracking_block(88, 160, 30);  // column 11: refused
    spawn_cracking_block(72, 160, 30);  // column 9: refused
    spawn_cracking_block(96, 160, 30);  // column 12
    ASSERT_EQ(cracking_blocks.count, 2);
    EXPECT_EQ(cracking_blocks.column[1], 12);
    EXPECT_EQ(tile(10, 20), 60);
    EXPECT_EQ(tile(11, 20), 61);
    EXPECT_EQ(tile(10, 21), 100);
    EXPECT_EQ(tile(11, 21), 101);

    // y 232 is row 29, so the block's lower row would be row 30. y -8 lies above the map.
    spawn_cracking_block(200, 232, 30);  // its lower row would be row 30
    spawn_cracking_block(200, -8, 30);
    EXPECT_EQ(cracking_blocks.count, 2);
    // 304 is the 40 columns times 8, less 16, so the block fills the last two columns, 38..39.
    spawn_cracking_block(1000, 80, 30);  // x limited to 304: column 38
    ASSERT_EQ(cracking_blocks.count, 3);
    EXPECT_EQ(cracking_blocks.column[2], 38);
}

// At tile_anim_tick 0 each of the four cells moves up one frame; at tick 3 none does. The block
// spawned with 3 is gone after three updates. Its cells are refilled with the loaded map's solid
// floor, and a sparkle is left at its spawn point.
TEST(CrackingBlocks, AnimateOnTheTickAndCloseFromTheLoadedMap) {
    open_map([](LevelBuilder&) {});
    spawn_cracking_block(80, 160, 3);
    tile_anim_tick = 0;
    update_cracking_blocks();
    EXPECT_EQ(tile(10, 20), 61);
    EXPECT_EQ(tile(11, 20), 62);
    EXPECT_EQ(tile(11, 21), 102);
    tile_anim_tick = 3;
    update_cracking_blocks();
    EXPECT_EQ(tile(10, 20), 61);
    update_cracking_blocks();
    EXPECT_EQ(cracking_blocks.count, 0);
    EXPECT_EQ(tile(10, 20), BUILDER_SOLID);
    EXPECT_EQ(tile(11, 21), BUILDER_SOLID);
    ASSERT_EQ(sparkles.count, 1);
    EXPECT_EQ(sparkles.x[0], 80);
    EXPECT_EQ(sparkles.y[0], 160);

    spawn_cracking_block(80, 160, 100);
    spawn_cracking_block(160, 160, 100);
    // restore_cracking_blocks closes every open block at once, each adding a sparkle, so the
    // sparkle count goes from 1 to 3.
    restore_cracking_blocks();
    EXPECT_EQ(cracking_blocks.count, 0);
    EXPECT_EQ(tile(10, 20), BUILDER_SOLID);
    EXPECT_EQ(tile(20, 20), BUILDER_SOLID);
    EXPECT_EQ(sparkles.count, 3);
}

// clear_block_cells zeroes the marks over the block anchored at the given cell. An anchor on row
// 29 does not run into column 6's row 0, and the indexes -1 and MAP_CELLS change nothing.
TEST(BlockCells, ClearingMarksStaysInsideTheMap) {
    open_map([](LevelBuilder& b) { b.bonus_block(10, 14); });
    ASSERT_NE(mark(10, 14), 0);
    clear_block_cells(level, 0, cell_index(10, 14));
    EXPECT_EQ(mark(10, 14), 0);
    EXPECT_EQ(mark(12, 15), 0);
    level.marks0[cell_index(6, 0)] = 7;
    clear_block_cells(level, 0, cell_index(5, 29));
    clear_block_cells(level, 0, -1);
    clear_block_cells(level, 0, MAP_CELLS);
    EXPECT_EQ(mark(6, 0), 7);
}

}  // namespace
