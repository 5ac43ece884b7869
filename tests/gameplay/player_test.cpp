/*
 * Tests the heroine's per-frame update through run_frame on small stages made with LevelBuilder:
 * jump and fall curves, walking acceleration and braking under each weather, the wall, feet and
 * ledge probes, hazards and pits, and tiles that end, warp or change the stage. Each test rebuilds
 * its stage with load_built_level and start_test_stage, usually through flat_stage, and only then
 * sets the shared globals it needs, such as the weather, shields or timers. Her position is kept
 * both in pixels and in fine units of an eighth of a pixel, and place and flat_stage set both
 * forms so they agree.
 */
#include "gameplay/player.h"

#include <gtest/gtest.h>

#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/level.h"
#include "platform/input.h"
#include "support/frame_driver.h"
#include "support/level_builder.h"

namespace {

constexpr int HAZARD = 100;  // a hazard tile of the plain tileset
constexpr int GROUND_ROW = 20;
// The y at which she stands on the ground row: 8 * (20 - 3) = 136 pixels, three rows above it.
constexpr int STANDING_Y = 8 * (GROUND_ROW - 3);

// A flat stage of the plain tileset with the heroine standing at x.
void flat_stage(int x, int columns = 200, void (*extra)(LevelBuilder&) = nullptr) {
    LevelBuilder b(columns);
    b.ground(0, columns - 1, GROUND_ROW);
    // The extra builder runs after the ground is laid, so it can overwrite ground cells, for
    // example to dig a pit.
    if (extra) extra(b);
    load_built_level(b, 0);
    start_test_stage();
    player.x = x;
    player.fine_x = 8 * x;
    player.y = STANDING_Y;
    player.fine_y = 8 * STANDING_Y;
}

// Sets pixel and fine coordinates together (fine = 8 * pixel), so a test never leaves the two
// forms disagreeing.
void place(int x, int y) {
    player.x = x;
    player.fine_x = 8 * x;
    player.y = y;
    player.fine_y = 8 * y;
}

// Fine units risen per frame while she goes up.
std::vector<int> rises_after(int held_frames) {
    // Holds jump for the first held_frames frames and records each frame's upward move. Frames
    // before the rise are skipped, and the run is capped at 80 frames.
    std::vector<int> rises;
    int previous = player.fine_y;
    for (int frame = 0; frame < 80; ++frame) {
        run_frame(frame < held_frames ? INPUT_JUMP : 0);
        const int rise = previous - player.fine_y;
        previous = player.fine_y;
        if (rise > 0) rises.push_back(rise);
        // The first frame without a rise, once rising has begun, ends the list, so the top of the
        // arc and the fall are not counted.
        if (rise <= 0 && !rises.empty()) break;
    }
    return rises;
}

int sum(const std::vector<int>& values) {
    int total = 0;
    for (int v : values) total += v;
    return total;
}

// One held frame gives two full steps of 22, then the rise shrinks by 5 a frame: 17, 12, 7, 2, a
// total of 82.
TEST(HeroineJump, TappedJumpRises82FineUnits) {
    flat_stage(40);
    const std::vector<int> rises = rises_after(1);
    EXPECT_EQ(rises, (std::vector<int>{22, 22, 17, 12, 7, 2}));
    EXPECT_EQ(sum(rises), 82);
}

// Held throughout, she keeps 22 for 16 frames and then slows by one a frame from 21 to 1: 16 * 22
// + 231 = 583.
TEST(HeroineJump, HeldJumpRises583FineUnitsOver37Frames) {
    flat_stage(40);
    const std::vector<int> rises = rises_after(60);
    ASSERT_EQ(rises.size(), 37u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(rises[i], 22);
    for (int i = 16; i < 37; ++i) EXPECT_EQ(rises[i], 21 - (i - 16));
    EXPECT_EQ(sum(rises), 583);
}

// After 120 held frames she is standing again with no jump. Holding the button does not restart
// the jump; a release frame followed by a press starts one at JUMP_SPEED.
TEST(HeroineJump, HoldingThroughALandingStartsNoNewJump) {
    flat_stage(40);
    run_frames(120, INPUT_JUMP);
    EXPECT_EQ(player.fine_y, 8 * STANDING_Y);
    EXPECT_EQ(jump_velocity, 0);
    run_frame(0);
    run_frame(INPUT_JUMP);
    EXPECT_EQ(jump_velocity, JUMP_SPEED);
}

TEST(HeroineFall, FallSpeedGrowsByOneUpTo18) {
    flat_stage(40);
    // Placed 16 pixels above the map's top so the fall is long enough to reach its top speed
    // before she lands.
    place(40, -16);
    std::vector<int> steps;
    int previous = player.fine_y;
    const FrameOptions heroine{.heroine_only = true};
    for (int i = 0; i < 30; ++i) {
        run_frame(0, heroine);
        steps.push_back(player.fine_y - previous);
        previous = player.fine_y;
    }
    // Frame i falls i fine units, so frame 0 moves nothing and the speed reaches 18 on frame 18.
    for (int i = 0; i <= 18; ++i) EXPECT_EQ(steps[i], i) << "frame " << i;
    // The loop stops at the landing frame, whose step may be cut short by the floor.
    for (int i = 19; i < 30 && steps[i] > 0 && player.fine_y < 8 * STANDING_Y; ++i)
        EXPECT_EQ(steps[i], 18);
    run_frames(60, 0, heroine);
    EXPECT_EQ(player.fine_y, 8 * STANDING_Y);
    EXPECT_EQ(fall_speed, 0);
    EXPECT_EQ(player.frame, 0);
    // After landing, the fall speed and the animation frame are back to 0 and a dust timer of 4 is
    // running.
    EXPECT_EQ(dust_timer, 4);
}

// One weather setup: count and kind go to weather_count and weather_kind, bonus to the frame's
// bonus_stage option, and full_step is the expected top move in fine units per frame.
struct WeatherCase {
    int count;
    int kind;
    int bonus;
    int full_step;
};

TEST(HeroineWalk, AcceleratesToTheCapOfTheGround) {
    // Without weather the cap is 13. Weather kind 0 lowers it to 11 and kind 3 to 12, but in a
    // bonus stage kind 0 leaves it at 13.
    const WeatherCase cases[] = {{0, -1, 0, 13}, {10, 0, 0, 11}, {10, 3, 0, 12}, {10, 0, 1, 13}};
    for (const WeatherCase& c : cases) {
        flat_stage(40, 300);
        weather_count = c.count;
        weather_kind = c.kind;
        FrameOptions options;
        options.bonus_stage = c.bonus;
        std::vector<int> moves;
        for (int i = 0; i < 20; ++i) {
            const int before = player.fine_x;
            run_frame(INPUT_RIGHT, options);
            moves.push_back(player.fine_x - before);
        }
        // The move grows by one a frame, so frames 0 to ramp - 1 move 1 to ramp and the cap is
        // first reached on frame ramp. For a cap of 13, frames 0 to 11 move 1 to 12 and frame 12
        // moves 13.
        const int ramp = c.full_step - 1;
        for (int i = 0; i < ramp; ++i)
            EXPECT_EQ(moves[i], i + 1) << "weather " << c.kind << " frame " << i;
        for (int i = ramp; i < 20; ++i)
            EXPECT_EQ(moves[i], c.full_step) << "weather " << c.kind << " frame " << i;
    }
}

TEST(HeroineWalk, ReleaseAtFullSpeedStopsAfter12FramesOr40OnSwayingWeather) {
    struct Case {
        int count;
        int kind;
        int frames_to_stop;
    };
    // With swaying weather the cap is 40 and the brake 1: 40 frames.
    const Case cases[] = {{0, -1, 12}, {10, 0, 40}, {10, 1, 22}};
    for (const Case& c : cases) {
        flat_stage(40, 400);
        weather_count = c.count;
        weather_kind = c.kind;
        run_frames(30, INPUT_RIGHT);
        int frames = 0;
        // The 100-frame limit ends the loop if she never comes to rest.
        while (player.speed > 0 && frames < 100) {
            run_frame(0);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames_to_stop) << "weather kind " << c.kind;
    }
    flat_stage(40, 400);
    run_frames(30, INPUT_RIGHT);
    std::vector<int> moves;
    for (int i = 0; i < 13; ++i) {
        const int before = player.fine_x;
        run_frame(0);
        moves.push_back(player.fine_x - before);
    }
    // Without weather the first released frame already moves 12, one below the cap of 13, and each
    // later frame moves one less until 0.
    EXPECT_EQ(moves, (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

// She runs right from x 400, then holds left. Each braking frame still carries her right; facing
// flips on the 13th frame with no move, and the frame after that moves one fine unit left.
TEST(HeroineWalk, OppositeDirectionBrakesFirstAndTurnsOnlyAtStandstill) {
    flat_stage(400, 300);
    run_frames(30, INPUT_RIGHT);
    int frames = 0;
    // Facing 0 is right and 1 is left, as the left-input checks show.
    while (player.facing == 0 && frames < 30) {
        const int before = player.fine_x;
        const int speed = player.speed;
        run_frame(INPUT_LEFT);
        ++frames;
        if (player.facing == 1) {
            EXPECT_EQ(speed, 0);
            EXPECT_EQ(player.fine_x, before);  // the turning frame moves nothing
        } else {
            EXPECT_GT(player.fine_x, before);
        }
    }
    EXPECT_EQ(frames, 13);
    const int before = player.fine_x;
    run_frame(INPUT_LEFT);
    EXPECT_EQ(player.fine_x, before - 1);
}

// With mirrored controls, holding right turns her to face left and moves her left.
TEST(HeroineWalk, MirroredControlsSwapLeftAndRight) {
    flat_stage(400, 300);
    mirror_controls = 1;
    run_frames(5, INPUT_RIGHT);
    EXPECT_EQ(player.facing, 1);
    EXPECT_LT(player.x, 400);
}

TEST(HeroineWalk, AWallStopsHerOnTheGroundWhileTheWalkCycleRuns) {
    // A solid column at column 10, rows 10 to 19, stands in her path.
    flat_stage(40, 100, [](LevelBuilder& b) { b.fill(10, 10, 10, 19, BUILDER_SOLID); });
    run_frames(60, INPUT_RIGHT);
    EXPECT_EQ(player.x, 59);  // the probe two columns right of her body's left edge meets column 10
    EXPECT_EQ(player.speed, 0);
    // Pressed against the wall she no longer moves, but the walk animation keeps cycling through
    // frames 1 to 6.
    const int frame = player.frame;
    run_frames(6, INPUT_RIGHT);
    EXPECT_NE(player.frame, frame);
    EXPECT_GE(player.frame, 1);
    EXPECT_LE(player.frame, 6);
}

TEST(HeroineWalk, BlockedInTheAirButOpenAtMidHeightMovesToTheMeanHeight) {
    // A single solid cell at column 7, row 10, sits in her path at head height while she is in the
    // air.
    flat_stage(36, 100, [](LevelBuilder& b) { b.set(7, 10, BUILDER_SOLID); });
    player.fine_y = 722;
    player.y = 90;
    jump_velocity = 22;
    jump_hold = 16;
    jump_locked = 1;
    player.speed = 48;
    run_frame(INPUT_RIGHT);
    EXPECT_EQ(player.fine_x, 288 + 13);
    // 711 is the mean of the start 722 and the full rise to 700, and y 88 is 711 / 8 rounded down;
    // she also moves 13 fine units right.
    EXPECT_EQ(player.fine_y, 711);
    EXPECT_EQ(player.y, 88);
}

TEST(HeroineHazards, StandingStillTheWallProbeLooksTwoColumnsRight) {
    struct Case {
        int x;
        int hazard_col;
        bool hurt;
    };
    // x 40: body columns 5..7; x 36: body columns 5..6 and the probe one column right of them.
    const Case cases[] = {{40, 7, true}, {36, 7, true}, {40, 4, false}, {36, 8, false}};
    for (const Case& c : cases) {
        LevelBuilder b(60);
        b.ground(0, 59, GROUND_ROW);
        // The hazard is two rows above the ground, beside her body, so only the wall probe can
        // touch it.
        b.set(c.hazard_col, GROUND_ROW - 2, HAZARD);
        load_built_level(b, 0);
        start_test_stage();
        place(c.x, STANDING_Y);
        run_frame(0);
        EXPECT_EQ(dying, c.hurt ? 1 : 0) << "x " << c.x << " hazard column " << c.hazard_col;
        if (c.hurt) {
            // A hazard hit starts a hurt bounce of 6 frames.
            EXPECT_EQ(hurt_bounce, 6);
        }
    }
}

TEST(HeroineProbes, FeetAndLedgeColumnsFollowTheBodysOverlapOfTheCells) {
    // x = 36 + r puts her body's left edge x + 4 at pixel r of column 5. The feet probe takes the
    // columns her body overlaps by two pixels or more, the ledge test those overlapped by three.
    struct Case {
        int r;
        int probe_first, probe_last;
        int inner_first, inner_last;
    };
    const Case cases[] = {{0, 5, 6, 5, 6}, {1, 5, 6, 5, 6}, {2, 5, 7, 5, 6}, {3, 5, 7, 5, 7},
                          {4, 5, 7, 5, 7}, {5, 5, 7, 5, 7}, {6, 5, 7, 6, 7}, {7, 6, 7, 6, 7}};
    for (const Case& c : cases) {
        // Each column 4 to 8 is tried twice per offset: first as a hazard in the floor, then as
        // the only floor cell.
        for (int col = 4; col <= 8; ++col) {
            const bool probed = col >= c.probe_first && col <= c.probe_last;
            const bool inner = col >= c.inner_first && col <= c.inner_last;
            // A hazard cell in the floor hurts only under a probe column.
            LevelBuilder hazard(60);
            hazard.ground(0, 59, GROUND_ROW);
            hazard.set(col, GROUND_ROW, HAZARD);
            load_built_level(hazard, 0);
            start_test_stage();
            place(36 + c.r, STANDING_Y);
            run_frame(0, {.heroine_only = true});
            EXPECT_EQ(dying, probed ? 1 : 0) << "r " << c.r << " hazard column " << col;

            // A floor of one column holds her under a probe column; held by no inner column
            // she teeters on it.
            LevelBuilder ledge(60);
            ledge.ground(col, col, GROUND_ROW);
            load_built_level(ledge, 0);
            start_test_stage();
            place(36 + c.r, STANDING_Y);
            run_frame(0, {.heroine_only = true});
            // A fall speed of 1 means she started to fall on this frame; 0 means the floor cell
            // held her.
            EXPECT_EQ(fall_speed, probed ? 0 : 1) << "r " << c.r << " floor column " << col;
            EXPECT_EQ(ledge_slip, probed && !inner ? 1 : 0)
                << "r " << c.r << " floor column " << col;
        }
    }
}

TEST(HeroineHazards, PitUnderTheWholeBodyKillsAtOnceAndTheFallStopsAfter253) {
    // The pit spans columns 4 to 8 and rows 20 to 29, all the columns her body covers at x 40.
    flat_stage(40, 60, [](LevelBuilder& b) { b.fill(4, 8, GROUND_ROW, 29, 0); });
    player_shield = 1;  // a pit kills even a protected heroine
    int frames = 0;
    // The 200-frame limit ends the loop if she never dies.
    while (!dying && frames < 200) {
        run_frame(0);
        ++frames;
    }
    ASSERT_EQ(dying, 1) << "she never died in the pit";
    EXPECT_EQ(hurt_bounce, 0);
    // A pit death skips the hurt bounce and instead starts a death fall of 24 with no jump,
    // showing animation frame 8.
    EXPECT_EQ(death_fall, 24);
    EXPECT_EQ(jump_velocity, 0);
    EXPECT_EQ(player.frame, 8);
    const int death_y = player.fine_y;
    run_frames(60, 0);
    EXPECT_EQ(player.fine_y - death_y, 253);
    // Over the next 60 frames she sinks 253 fine units, while the death fall counts down to 1.
    EXPECT_EQ(death_fall, 1);
}

TEST(HeroineHazards, HazardUnderSomeColumnsHurtsOrKillsAfterTheDelayedBounce) {
    struct Case {
        int shield;
        int dying;
        int health;
    };
    const Case cases[] = {{0, 1, 0}, {1, 0, 3}};
    for (const Case& c : cases) {
        // Tile 11 at column 6 of the floor row lies under only part of her body.
        flat_stage(40, 60, [](LevelBuilder& b) { b.set(6, GROUND_ROW, 11); });
        player_shield = c.shield;
        run_frame(0);
        EXPECT_EQ(dying, c.dying);
        // With a shield she survives, and her health ends at 3.
        EXPECT_EQ(player.health, c.health);
        if (c.dying) {
            EXPECT_EQ(hurt_bounce, 6);
            EXPECT_EQ(jump_velocity, 0);
            run_frames(5, 0);
            EXPECT_EQ(jump_velocity, 0);
            run_frame(0);
            EXPECT_GT(jump_velocity, 0);  // the bounce comes six frames later
        }
    }
}

TEST(HeroineHazards, ProtectedInvulnerableHeroineSinksThroughHazardsOntoTheFloor) {
    flat_stage(40, 60, [](LevelBuilder& b) {
        // A row of hazards replaces the floor row, with solid ground one row lower.
        b.fill(0, 59, GROUND_ROW, GROUND_ROW, HAZARD);
        b.ground(0, 59, GROUND_ROW + 1);
    });
    player_shield = 1;
    player.invulnerable = 200;
    place(40, STANDING_Y - 40);
    run_frames(60, 0);
    EXPECT_EQ(player.health, 5);
    EXPECT_EQ(dying, 0);
    // Shielded and invulnerable, she loses no health and comes to rest standing on the lower
    // ground, at y 8 * 18 = 144.
    EXPECT_EQ(player.y, 8 * (GROUND_ROW + 1 - 3));
    EXPECT_EQ(fall_speed, 0);
}

TEST(HeroineLedge, TwoPixelHoldSlipsOffAfter90Frames) {
    // With the ground gone from column 10 onward, she stands at x 74 held only by the last floor
    // column.
    flat_stage(74, 60, [](LevelBuilder& b) { b.fill(10, 59, GROUND_ROW, 29, 0); });
    run_frames(90, 0);
    EXPECT_EQ(ledge_slip, 1);
    EXPECT_EQ(player.x, 74);
    EXPECT_EQ(fall_speed, 0);
    run_frame(0, {.heroine_only = true});
    // The slip moves her 2 pixels off the edge, starts her fall and sets animation frame 7 and a
    // flash of 6.
    EXPECT_EQ(player.x, 76);
    EXPECT_EQ(fall_speed, 1);
    EXPECT_EQ(player.frame, 7);
    EXPECT_EQ(powerup_flash, 6);
}

// The step restarts the hold count: 60 frames after it she still holds, and within the following
// 40 she slips off to x 76 and falls.
TEST(HeroineLedge, AStepResetsTheCount) {
    flat_stage(74, 60, [](LevelBuilder& b) { b.fill(10, 59, GROUND_ROW, 29, 0); });
    run_frames(60, 0);
    run_frame(INPUT_RIGHT);  // a step of a fine unit
    EXPECT_EQ(ledge_slip, 0);
    run_frames(60, 0);
    EXPECT_EQ(fall_speed, 0);
    EXPECT_EQ(ledge_slip, 1);
    EXPECT_EQ(player.x, 74);
    run_frames(40, 0);
    EXPECT_EQ(player.x, 76);
    EXPECT_GT(fall_speed, 0);
}

TEST(HeroineMap, HeadBumpOnTheWarpBlockReturnsWarp) {
    flat_stage(40, 60, [](LevelBuilder& b) {
        b.set(6, 13, 159);
        b.set(6, 12, 159);
        b.set(5, 12, 159);
        b.set(7, 12, 159);  // a 3x2 warp block leaves its bottom-middle cell
    });
    EXPECT_EQ(run_frames(40, INPUT_JUMP), PLAYER_WARP);
}

TEST(HeroineMap, HeadBumpUnderASolidCeilingStopsTheRise) {
    // A solid ceiling covers all of row 12.
    flat_stage(40, 60, [](LevelBuilder& b) { b.fill(0, 59, 12, 12, BUILDER_SOLID); });
    int highest = player.fine_y;
    for (int i = 0; i < 60; ++i) {
        run_frame(INPUT_JUMP);
        if (player.fine_y < highest) highest = player.fine_y;
    }
    // 13 * 64 is the top of row 13 in fine units, since 8 pixels per row times 8 fine units per
    // pixel is 64.
    EXPECT_EQ(highest, 13 * 64);  // just under the ceiling row
    EXPECT_EQ(player.y, STANDING_Y);
}

TEST(HeroineMap, ExitTileAndTheMapsRightEndFinishTheStage) {
    // An exit tile (239) fills column 30, rows 17 to 19.
    flat_stage(40, 80, [](LevelBuilder& b) { b.fill(30, 30, 17, 19, 239); });
    EXPECT_EQ(run_frames(200, INPUT_RIGHT), PLAYER_FINISHED);
    // She finishes before her x reaches the exit column's pixel 240.
    EXPECT_LT(player.x, 30 * 8);
    flat_stage(40, 40);
    EXPECT_EQ(run_frames(200, INPUT_RIGHT), PLAYER_FINISHED);
    // On a 40-column map she finishes only once her x reaches the right end at 320 pixels.
    EXPECT_GE(player.x, 320);
}

TEST(HeroineMap, TouchingARubyTakesItOnce) {
    flat_stage(40, 60, [](LevelBuilder& b) { b.ruby(12, 17); });
    rubies = 5;
    score = 0;
    run_frames(40, INPUT_RIGHT);
    EXPECT_EQ(rubies, 6);
    EXPECT_EQ(score, 10);
    // The ruby is cleared from the live tiles and also from level_loaded, including the cell at
    // (13, 18) diagonal to its origin.
    EXPECT_EQ(level.tiles0[cell_index(12, 17)], 0);
    EXPECT_EQ(level_loaded.tiles0[cell_index(13, 18)], 0);
}

TEST(HeroineMap, LandingOnAnEntranceRunRewritesItAndEntersTheBonusStage) {
    flat_stage(80, 60, [](LevelBuilder& b) {
        b.fill(4, 4, GROUND_ROW, GROUND_ROW, 12);
        b.fill(30, 34, GROUND_ROW, GROUND_ROW, 33);  // entrance 1
        b.fill(10, 14, GROUND_ROW, GROUND_ROW, 33);  // entrance 0
    });
    // The entrances are numbered by column, so the run at columns 10 to 14 is entrance 0 even
    // though it was filled last.
    ASSERT_EQ(bonus_entry_count, 2);
    EXPECT_EQ(run_frame(0), PLAYER_BONUS_ENTRANCE + 0);
    // Landing rewrites the run in alternating tiles 5 and 4, in both the live tiles and
    // level_loaded.
    const int expected[] = {5, 4, 5, 4, 5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(level.tiles0[cell_index(10 + i, GROUND_ROW)], expected[i]);
        EXPECT_EQ(level_loaded.tiles0[cell_index(10 + i, GROUND_ROW)], expected[i]);
    }
    // x 256 is column 32, inside entrance 1.
    place(256, STANDING_Y);
    EXPECT_EQ(run_frame(0), PLAYER_BONUS_ENTRANCE + 1);
}

TEST(HeroineMap, CrumblingFloorStartsToGiveWayUnderHerFeet) {
    // Crumbling tiles (code 4) fill columns 5 to 7 of the floor row, right under her.
    flat_stage(40, 60, [](LevelBuilder& b) { b.fill(5, 7, GROUND_ROW, GROUND_ROW, 4); });
    run_frame(0, {.heroine_only = true});
    // One frame standing on them starts all three cells, and the first cell shows
    // CRUMBLE_FIRST_CODE.
    EXPECT_EQ(crumbling_tiles.count, 3);
    EXPECT_EQ(level.tiles0[cell_index(5, GROUND_ROW)], CRUMBLE_FIRST_CODE);
}

TEST(HeroineStage, TimeOutKillsOrEndsABonusStage) {
    struct Case {
        int bonus;
        int state;
        int result;
        int dying;
    };
    const Case cases[] = {
        {0, 0, 0, 1}, {1, 0, PLAYER_BONUS_TIMEOUT, 0}, {0, 20, 0, 0}, {0, 16, 0, 0}};
    for (const Case& c : cases) {
        flat_stage(40);
        time_left = 0;
        FrameOptions options;
        options.bonus_stage = c.bonus;
        options.state = c.state;
        EXPECT_EQ(run_frame(0, options), c.result);
        EXPECT_EQ(dying, c.dying);
    }
}

TEST(HeroineStage, LevelDoneWalksHerOutUnhurtAndStopsPastTheEnd) {
    // A hazard at column 20 stands in her way out.
    flat_stage(40, 60, [](LevelBuilder& b) { b.set(20, GROUND_ROW - 1, HAZARD); });
    FrameOptions done;
    done.state = STATE_LEVEL_DONE;
    int result = 0;
    // The loop stops at the first non-zero result, with at most 300 frames.
    for (int i = 0; i < 300 && result == 0; ++i) result = run_frame(0, done);
    EXPECT_EQ(result, PLAYER_FINISHED) << "the stage never finished";
    EXPECT_EQ(dying, 0);
    const int x = player.x;
    // Once finished she stays put, and every later frame returns 0.
    EXPECT_EQ(run_frame(0, done), 0);
    EXPECT_EQ(player.x, x);
}

TEST(HeroineStage, CheckpointIsMarkedWhenPassed) {
    flat_stage(40, 60, [](LevelBuilder& b) { b.set(21, GROUND_ROW - 1, 199); });
    // The checkpoint tile (199) at column 21 sets the checkpoint one column to its left, at column
    // 20.
    ASSERT_EQ(level.checkpoint_col, 20);
    run_frames(10, INPUT_RIGHT);
    EXPECT_EQ(checkpoint_reached, 0);
    run_frames(120, INPUT_RIGHT);
    EXPECT_EQ(checkpoint_reached, 1);
}

TEST(HeroineStage, CellTestsAtTheMapsEdges) {
    flat_stage(40, 20);
    // Left of the map counts as solid. Right of it is open and harmless, below it is a pit (hazard
    // 2), above it is no hazard, and rows above the top behave like row 0.
    EXPECT_TRUE(cell_blocks(-1, 5));
    EXPECT_FALSE(cell_open(-1, 5));
    EXPECT_FALSE(cell_blocks(20, 25));  // right of the map: open and harmless
    EXPECT_EQ(cell_hazard(20, 35), 0);
    EXPECT_EQ(cell_hazard(5, 30), 2);  // below the map: a pit
    EXPECT_EQ(cell_hazard(5, -1), 0);
    EXPECT_TRUE(cell_blocks(5, -3) == cell_blocks(5, 0));
    EXPECT_EQ(collect_tile(20, 10, 0), 0);
    EXPECT_EQ(collect_tile(5, -1, 0), 0);
}

TEST(HeroineMap, AnUnlistedEntranceRunIsRewrittenAllTheSame) {
    // A run of entrance tiles from column 0 is not listed as an entrance.
    flat_stage(0, 60, [](LevelBuilder& b) { b.fill(0, 3, GROUND_ROW, GROUND_ROW, 33); });
    ASSERT_EQ(bonus_entry_count, 0);  // a run from column 0 is no entrance
    EXPECT_EQ(run_frame(0), PLAYER_CONTINUE);
    const int expected[] = {5, 4, 5, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(level_loaded.tiles0[cell_index(i, GROUND_ROW)], expected[i]);
    run_frame(0);
    EXPECT_EQ(fall_speed, 0);  // and she stands on the crumbling floor it became
    // Three of the four rewritten cells are crumbling under her.
    EXPECT_EQ(crumbling_tiles.count, 3);
}

TEST(HeroineStage, ChaseViewFollowsTheBossAndFallingBehindItIsDeath) {
    struct Case {
        int boss_fine_x;
        int boss_x;
        int heroine_x;
        int camera;
        int dying;
    };
    // The heroine lives while she is right of the camera's left edge (300 against 200) and dies
    // behind it (150). With the boss at 1500 the camera stops at 1280 and she still dies.
    const Case cases[] = {
        {400, 100, 300, 200, 0},      // ahead of the view's left edge
        {400, 100, 150, 200, 1},      // behind it
        {6000, 1500, 1400, 1280, 1},  // the boss reached the map's end
    };
    for (const Case& c : cases) {
        flat_stage(c.heroine_x, 200);
        boss_index = 6;
        boss.fine_x = c.boss_fine_x;
        boss.x = c.boss_x;
        boss.width = 120;
        // Boss index 6 with these frame options runs the chase view.
        run_frame(0, FrameOptions{0, 1, 0});
        EXPECT_EQ(camera_x, c.camera) << "boss at " << c.boss_x;
        EXPECT_EQ(dying, c.dying) << "boss at " << c.boss_x;
    }
}

}  // namespace
