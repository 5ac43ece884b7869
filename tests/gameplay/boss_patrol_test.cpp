// Bosses 1 to 5: the patrol walk and its turn points, each boss's actions against where the
// heroine stands, with a scripted random source, and the animations that carry them out
// through the boss's animation steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/boss_ai.h"
#include "gameplay/boss_data.h"
#include "gameplay/boss_step.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/trig_tables.h"
#include "support/frame_driver.h"
#include "support/level_builder.h"
#include "support/scripted_random.h"
#include "support/wait_until.h"

namespace {

// Each test rebuilds this 40-column arena so that no enemy and no scripted draw carries over from
// an earlier test. The Voruvod tests pass 21 to lay the ground three rows higher.
void open_arena(int floor_row = 24) {
    LevelBuilder b(40);
    b.ground(0, 39, floor_row);
    load_built_level(b, 0, 13, "boss1");
    start_test_stage();
    for (Enemy& e : enemies) e = Enemy{};
    // An empty script. Tests that need draws load their own values afterwards with script_rand.
    script_rand({});
}

// A boss as setup_boss leaves it (without its graphics), walking.
void place_boss(int index, int x, int facing, int speed = 0) {
    boss_index = index;
    boss = BossState{};
    // Width and height come from the same geometry table the game uses, so the centre and edge
    // arithmetic in the tests follows each boss's real size.
    boss.width = boss_geometry[index][GEOMETRY_WIDTH];
    boss.height = boss_geometry[index][GEOMETRY_HEIGHT];
    boss.x = x;
    boss.fine_x = 16 * x;
    // The boss's bottom edge sits at pixel 192, or at 184 for boss 3. home_y keeps that height for
    // the moves that return to it, such as Vezod's jump, which must land back on home_y.
    boss.y = boss.home_y = (index == 3 ? 184 : 192) - boss.height;
    boss.facing = facing;
    boss.state = 2;
    boss.speed = speed;
    boss.hit_points = boss_params[index][PARAM_HIT_POINTS];
    // The phase threshold lies four bar steps below full health. For example, 72 hit points with a
    // bar step of 6 would give 48.
    boss_phase_threshold = boss.hit_points - 4 * boss_params[index][PARAM_BAR_STEP];
    boss.attack_timer = 0;
    boss_anim_timer = 10;
    boss_aggression = 16;
    boss_timer = 0;
    boss_rage = 0;
    // Facing 1 walks left. A turn point of 0 when walking left, or 400 when walking right, lies
    // beyond the 320-pixel arena, so the walk never reaches it unless a test sets its own.
    boss_target_x = facing == 1 ? 0 : 400;  // far ahead: no turn
    boss_frame_count = index == 4 ? 20 : 16;
    boss_shots.count = 0;
}

// Fine coordinates are 8 times the pixel ones. Zeroing both vertical speeds makes her count as
// standing, which the platform and staircase cycles require. Tests set fall_speed afterwards to
// put her in the air.
void put_heroine(int x, int y) {
    player.x = x;
    player.fine_x = 8 * x;
    player.y = y;
    player.fine_y = 8 * y;
    jump_velocity = 0;
    fall_speed = 0;
}

// Heroine heights used as "on the floor" and "up on a platform" in the action tables. No platform
// tiles are built for them, so only the height differs.
constexpr int ON_FLOOR = 168;
constexpr int ON_PLATFORM = 100;

}  // namespace

TEST(BossPatrol, SpeedsUpToItsLimitBrakesPastTheTurnPointAndTurns) {
    open_arena();
    place_boss(1, 200, 1);
    boss_target_x = 150;
    put_heroine(300, ON_FLOOR);  // behind it: no action is considered
    int fine_x = boss.fine_x;
    // Each call moves the boss by the speed it had and then adds one, up to 16. For example, call
    // 3 moves it back 2 and leaves speed 3.
    for (int call = 1; call <= 20; call++) {
        const int cx = boss.x + 40;
        const int speed_before = boss.speed;
        update_boss_ai();
        const int expected_speed = call < 16 ? call : 16;
        // Only calls made while its centre is still right of the turn point are checked, because
        // past 150 it brakes instead.
        if (cx > 150) {
            fine_x -= speed_before;  // it moves at the speed it had, then speeds up
            ASSERT_EQ(boss.speed, expected_speed) << call;
            ASSERT_EQ(boss.fine_x, fine_x) << call;
            ASSERT_EQ(boss.x, fine_x >> 4) << call;
        }
    }
    // The heroine at 300 is behind a boss facing left, so none of the 20 calls draws a random
    // value.
    EXPECT_EQ(draws_taken(), 0) << "a boss facing away never draws for an action";
    // Past the turn point it brakes by one a call; the call that brings it to 0 or below
    // turns it with speed 0 and a turn point on the other side.
    ASSERT_GE(steps_until([] { return boss.x + 40 <= 150; }, update_boss_ai, 200), 0)
        << "the boss never passed its turn point";
    // One value for the new turn point, drawn on the turning call: 50 % 92 - 80 + 224 = 194, to
    // the right, where it now faces.
    script_rand({50});
    int calls = 0;
    // The cap of 100 calls keeps a boss that never turns from hanging the test.
    while (boss.facing == 1 && calls < 100) {
        update_boss_ai();
        calls++;
    }
    // Braking by one from 16 reaches 0 on the 16th call, and that same call turns it.
    EXPECT_EQ(calls, 16) << "from speed 16 down to 0";
    EXPECT_EQ(boss.speed, 0);
    EXPECT_EQ(boss_target_x, 50 % 92 - 80 + 224);
}

TEST(BossPatrol, EachBossDrawsItsTurnPointsOnTheOtherSide) {
    struct Case {
        int boss, facing_before, rand, target_after;
    };
    // Each row gives a draw and the turn point it must produce, written out as arithmetic. Boss 1
    // turning left with 95 gets 128 - 95 = 33. Boss 2 with 183 gets the same point as with 91,
    // since 183 % 92 = 91. Boss 4 with 81 gets 80 - 1 = 79.
    const Case cases[] = {
        {1, 0, 95, 128 - 95},       {1, 1, 91, 91 - 80 + 224}, {2, 0, 7, 128 - 7},
        {2, 1, 183, 91 - 80 + 224}, {3, 0, 79, 40 + 80 - 79},  {3, 1, 85, 5 + 240},
        {4, 0, 81, 80 - 1},         {4, 1, 79, 79 - 80 + 320}, {5, 0, 17, 1 + 80 + 24},
        {5, 1, 15, 296 - 80 - 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "boss " << c.boss << " facing " << c.facing_before);
        open_arena();
        place_boss(c.boss, 120, c.facing_before, 0);
        boss_target_x = 160;  // its centre stands on the turn point
        // The heroine stands behind the boss in each direction, so the single scripted value can
        // only go to the turn point.
        put_heroine(c.facing_before == 1 ? 300 : 0, ON_FLOOR);
        script_rand({c.rand});
        update_boss_ai();
        EXPECT_EQ(boss.facing, 1 - c.facing_before);
        // A turn leaves the boss at rest and still walking in state 2.
        EXPECT_EQ(boss.speed, 0);
        EXPECT_EQ(boss_target_x, c.target_after);
        EXPECT_EQ(boss.state, 2);
    }
}

TEST(Zurav, ThrowsAtAHeroineOnAPlatformAndChargesOneOnTheFloor) {
    struct Case {
        const char* what;
        int heroine_x, heroine_y, attack_timer, rand, state, attack_timer_after;
    };
    // The boss faces left with its centre at 240.
    const Case cases[] = {
        {"throw from afar at a platform", 100, ON_PLATFORM, 0, 86, 4, 100},
        {"no throw before the cooldown", 100, ON_PLATFORM, 1, 86, 2, 1},
        {"no throw at the floor", 100, ON_FLOOR, 0, 86, 2, 0},
        {"no throw when near", 150, ON_PLATFORM, 0, 96, 2, 0},
        {"no throw on a low draw", 100, ON_PLATFORM, 0, 85, 2, 0},
        {"charge on the floor", 120, ON_FLOOR, 0, 98, 3, 0},
        {"the charge ignores the cooldown", 120, ON_FLOOR, 40, 98, 3, 40},
        {"no charge at a platform", 120, ON_PLATFORM, 40, 98, 2, 40},
        {"no charge from too far", 100, ON_FLOOR, 0, 98, 2, 0},
    };
    // With the heroine ahead of it, every case takes exactly one draw, whether an action follows
    // or not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_arena();
        // Speed 4, facing left. A cooldown above 0 blocks the throw (draw 86) but not the charge
        // (draw 98), and the charge leaves the cooldown as it found it. The throw sets the
        // cooldown to 100.
        place_boss(1, 200, 1, 4);
        boss.attack_timer = c.attack_timer;
        put_heroine(c.heroine_x, c.heroine_y);
        script_rand({c.rand});
        update_boss_ai();
        EXPECT_EQ(boss.state, c.state);
        EXPECT_EQ(boss.attack_timer, c.attack_timer_after);
        EXPECT_EQ(draws_taken(), 1);
    }
}

TEST(Zurav, TheThrowEndsWithACurvingShotAndTheChargeRunsAtTwiceItsLimit) {
    open_arena();
    place_boss(1, 200, 1, 4);
    put_heroine(100, ON_PLATFORM);
    script_rand({86});
    update_boss_ai();
    ASSERT_EQ(boss.state, 4);
    const int thrower_x = boss.x;
    // Forty frames at an animation timer of 10 cover the throw's four steps.
    for (int frame = 0; frame < 40; frame++) step_boss_animation(1);
    ASSERT_EQ(boss_shots.count, 1) << "the shot leaves as the fourth frame ends";
    EXPECT_EQ(boss.state, 2);
    // The blade starts 32 pixels ahead of the left-facing thrower and sets off up and to the left.
    EXPECT_EQ(boss_shots.x[0], thrower_x - 32);
    EXPECT_EQ(boss_shots.dx[0], -1);
    EXPECT_EQ(boss_shots.dy[0], -1);
    // The blade sweeps forward and up and is gone after 63 frames.
    put_heroine(0, ON_FLOOR);
    int min_y = boss_shots.y[0];
    int frames = 0;
    while (boss_shots.count > 0 && frames < 100) {
        update_boss_shots();
        if (boss_shots.count > 0) min_y = std::min(min_y, boss_shots.y[0]);
        frames++;
    }
    // The call that empties the list is counted too, so 64 calls means 63 frames of flight.
    EXPECT_EQ(frames, 64);
    // Its highest point must clear the boss's top by more than 40 pixels.
    EXPECT_LT(min_y, boss.y - 40);

    // The charge: steps 6 to 9 move it, 36 frames at 2 x 16 / 16 pixels after the first.
    place_boss(1, 200, 1, 16);
    put_heroine(120, ON_FLOOR);
    script_rand({98});
    update_boss_ai();
    ASSERT_EQ(boss.state, 3);
    const int x_before = boss.x;
    // Capped at 100 frames so that a charge that never ends fails instead of looping.
    for (int frame = 0; frame < 100 && boss.state == 3; frame++) step_boss_animation(1);
    EXPECT_EQ(boss.state, 2) << "the charge never ended";
    EXPECT_EQ(boss.speed, 0);
    EXPECT_EQ(x_before - boss.x, 1 + 35 * 2) << "one frame at its walking speed, then twice it";
}

TEST(Zurav, PlatformsAppearOneAfterAnotherOnlyWhileTheHeroineStands) {
    open_arena();
    place_boss(1, 200, 1);
    boss.state = 1;  // idling keeps the walk out of the way
    put_heroine(0, ON_FLOOR);
    // Tiles are stored column by column, 30 to a column, so column * 30 + 15 is row 15 of that
    // column, where the platforms appear.
    auto platform = [](int column) { return level.tiles0[column * 30 + 15] != 0; };
    // The first platform appears on the 256th call, not before.
    for (int call = 1; call < 256; call++) update_boss1();
    EXPECT_FALSE(platform(6));
    update_boss1();
    EXPECT_TRUE(platform(6));
    // While she falls, boss_timer holds at 256 through all 300 calls.
    fall_speed = 3;  // in the air the cycle stands still
    for (int call = 0; call < 300; call++) update_boss1();
    EXPECT_EQ(boss_timer, 256);
    fall_speed = 0;
    // Each row is the state after another 256 calls, for k = 2 to 9, over columns 6, 19 and 31.
    // For example, row k = 3 shows only column 19, and k = 9 brings back column 6.
    const int expected[][3] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1},
                               {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    for (int k = 2; k < 10; k++) {
        for (int call = 0; call < 256; call++) update_boss1();
        SCOPED_TRACE(k);
        EXPECT_EQ(platform(6), expected[k - 2][0] != 0);
        EXPECT_EQ(platform(19), expected[k - 2][1] != 0);
        EXPECT_EQ(platform(31), expected[k - 2][2] != 0);
    }
}

TEST(Zavuzuv, AimedShotCloseAttackAndTheNewestShotOnlyWhenOneWasAdded) {
    struct Case {
        const char* what;
        int heroine_x, heroine_y, rand, state, attack_timer_after;
    };
    // An aimed shot sets the cooldown to 50 and a close attack sets it to 25. A heroine at
    // platform height is out of the close attack's reach.
    const Case cases[] = {
        {"aimed shot from afar", 60, ON_FLOOR, 86, 4, 50},
        {"close attack", 200, ON_FLOOR, 71, 3, 25},
        {"no close attack up high", 200, ON_PLATFORM, 71, 2, 0},
        {"nothing on a low draw", 60, ON_FLOOR, 70, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_arena();
        place_boss(2, 200, 1, 4);
        put_heroine(c.heroine_x, c.heroine_y);
        script_rand({c.rand});
        update_boss_ai();
        EXPECT_EQ(boss.state, c.state);
        EXPECT_EQ(boss.attack_timer, c.attack_timer_after);
    }
    // The aimed shot comes at the end of state 4, facing left: direction -1.
    open_arena();
    place_boss(2, 200, 1);
    boss.state = 4;
    boss.state_time = 4;
    put_heroine(60, ON_FLOOR);
    // A shot already in slot 0 with x0 77 shows that the new shot is appended in slot 1 and the
    // old one is left alone.
    boss_shots.count = 1;
    boss_shots.y0[0] = 0;
    boss_shots.x0[0] = 77;
    update_boss2();
    ASSERT_EQ(boss_shots.count, 2);
    EXPECT_EQ(boss_shots.y0[1], 1);
    EXPECT_EQ(boss_shots.x0[1], -1);
    EXPECT_EQ(boss_shots.x0[0], 77);
    // With the list full no shot is added and none of the others is changed.
    boss.state = 4;
    boss.state_time = 4;
    // A full list of zeroed shots. The last slot must stay zero, yet the state still returns to 2.
    boss_shots.count = BOSS_SHOT_CAPACITY;
    for (int i = 0; i < BOSS_SHOT_CAPACITY; i++) boss_shots.x0[i] = boss_shots.y0[i] = 0;
    update_boss2();
    EXPECT_EQ(boss_shots.count, BOSS_SHOT_CAPACITY);
    EXPECT_EQ(boss_shots.y0[BOSS_SHOT_CAPACITY - 1], 0);
    EXPECT_EQ(boss_shots.x0[BOSS_SHOT_CAPACITY - 1], 0);
    EXPECT_EQ(boss.state, 2);
}

TEST(Zavuzuv, RagesAtAHeroineAboveItRestsShakingAndBurstsOutOfTheArena) {
    open_arena();
    place_boss(2, 200, 1, 4);
    put_heroine(60, ON_PLATFORM - 20);  // above the boss's top
    fall_speed = 1;                     // in the air: no staircase change
    boss.attack_timer = 1;              // no aimed shot either
    // boss.x is taken from fine_x before each call, and fine_x is then reset, so the boss stays at
    // 200 while its rage counts up by one per call.
    for (int call = 0; call < 301; call++) {
        boss.x = boss.fine_x >> 4;
        boss.fine_x = 200 * 16;  // hold it in place
        update_boss2();
    }
    EXPECT_EQ(boss_rage, 301);
    EXPECT_EQ(boss.state, 2) << "no rest while the cooldown runs";
    boss.attack_timer = 0;
    // With the cooldown at 0, a draw of 91 sends it to rest in state 1 at speed 0, with a cooldown
    // of 20.
    script_rand({91});
    update_boss2();
    ASSERT_EQ(boss.state, 1);
    EXPECT_EQ(boss.speed, 0);
    EXPECT_EQ(boss.attack_timer, 20);
    // Resting, its steps come every five frames; after 20 of them it bursts out.
    boss_anim_timer = 10;
    boss.state_time = 0;
    int frames = 0;
    while (boss.state == 1 && frames < 200) {
        step_boss_animation(1);
        frames++;
    }
    // Twenty steps, five frames apart, make 100 frames.
    EXPECT_EQ(frames, 100);
    EXPECT_EQ(boss.state, 5);
    // It bursts out to x 320, the arena's right edge, clearing its rage and starting a 60-frame
    // flash.
    EXPECT_EQ(boss.x, 320);
    EXPECT_EQ(boss_rage, 0);
    EXPECT_EQ(flash_timer, 60);
    EXPECT_EQ(boss_shots.count, 5) << "the fan with its upward shot";
    // Eight steps later it is back, flashing, and stands until the flash is over.
    script_rand({100});
    for (int frame = 0; frame < 80; frame++) step_boss_animation(1);
    EXPECT_EQ(boss.state, 1);
    EXPECT_EQ(boss.flash, 48);
    EXPECT_EQ(boss.x, 100 % 232 + 16);
    const int x = boss.x;
    // During the flash it stays in place and keeps standing in state 1.
    for (int frame = 0; frame < 30; frame++) step_boss_animation(1);
    EXPECT_EQ(boss.x, x);
    EXPECT_EQ(boss.state, 1);
}

TEST(Zavuzuv, TheStaircaseBuildsUpSkipsChangesInTheAirAndStartsAgain) {
    open_arena();
    place_boss(2, 200, 1);
    boss.state = 1;
    // A flash this long keeps it in state 1, so each call only advances the staircase.
    boss.flash = 1000;  // keeps it standing: only the staircase runs
    put_heroine(0, ON_FLOOR);
    auto block = [](int column) { return level.tiles0[column * 30 + 15] != 0; };
    auto run_calls = [](int n) {
        for (int i = 0; i < n; i++) update_boss2();
    };
    // The structures change every 256 calls: columns 10 and 27 first, then 14 and 23, then 18 and
    // 21.
    run_calls(256);
    EXPECT_TRUE(block(10) && block(27));
    EXPECT_FALSE(block(14));
    run_calls(256);
    EXPECT_TRUE(block(14) && block(23));
    run_calls(256);
    EXPECT_TRUE(block(18) && block(21));
    EXPECT_EQ(level.tiles0[19 * 30 + 14], 149) << "the wide structure has its top";
    // The change at 1024 falls on a call in the air and is skipped.
    run_calls(255);
    fall_speed = 2;
    run_calls(1);
    fall_speed = 0;
    EXPECT_TRUE(block(18));
    run_calls(256);  // 1280: clear 14 and 23
    EXPECT_FALSE(block(14));
    EXPECT_TRUE(block(18));
    run_calls(256);  // 1536: clear 10 and 27
    EXPECT_FALSE(block(10));
    run_calls(256);  // 1792 is k = 7: back to 256, the first structures again
    EXPECT_EQ(boss_timer, 256);
    EXPECT_TRUE(block(10) && block(27));
}

TEST(Voruvod, WindsUpStompsAndCracksTheFloorAroundIt) {
    // A higher floor for Voruvod, whose bottom edge sits at 184.
    open_arena(21);
    place_boss(3, 120, 1, 2);  // centre 160: the middle of the arena
    put_heroine(40, 144);
    boss.attack_timer = 0;
    // A draw of 91 with the cooldown at 0 starts a 60-call wind-up while it is still in state 2.
    // Only the 60th call after it starts the stomp, with a cooldown of 30.
    script_rand({91});
    update_boss_ai();
    EXPECT_EQ(boss_timer, 60);
    EXPECT_EQ(boss.state, 2);
    for (int call = 0; call < 59; call++) update_boss_ai();
    EXPECT_EQ(boss.state, 2);
    update_boss_ai();
    ASSERT_EQ(boss.state, 4);
    EXPECT_EQ(boss.attack_timer, 30);
    // The stomp ends with its cracks: under its feet, at both edges and in the middle.
    boss.state_time = 4;
    boss.x = 120;  // where it stomps: its centre at 160
    boss.fine_x = 16 * 120;
    const int ox = boss.x;
    update_boss_ai();
    EXPECT_EQ(boss.state, 2);
    std::vector<int> columns;
    // column + 1 must stay within 39, because each crack covers its column and the next one.
    for (int i = 0; i < cracking_blocks.count; i++) {
        columns.push_back(cracking_blocks.column[i]);
        EXPECT_LE(cracking_blocks.column[i] + 1, 39);
    }
    ASSERT_EQ(cracking_blocks.count, 5);
    // With ox 120 the cracks fall at columns 17 and 23 under its feet, then 25 behind it, then 19
    // in the middle, then 15.
    EXPECT_EQ(columns[0], (ox + 16) / 8);
    EXPECT_EQ(columns[1], (ox + 64) / 8);
    EXPECT_EQ(columns[2], (ox + 80) / 8) << "behind it first";
    EXPECT_EQ(columns[3], 19);
    EXPECT_EQ(cracking_blocks.row[3], 14);
    EXPECT_EQ(cracking_blocks.timer[3], 180);
    EXPECT_EQ(columns[4], ox / 8);
}

TEST(Voruvod, NearAttackCracksAheadAndAStompAtTheEdgeStaysInTheMap) {
    open_arena(21);
    // Facing right with x 240 puts its front at the arena's last columns. The near attack cracks
    // 38 and 39.
    place_boss(3, 240, 0, 2);  // facing right at the right wall
    boss.state = 3;
    boss.state_time = 4;
    update_boss_ai();
    ASSERT_EQ(cracking_blocks.count, 1) << "the crack ahead, at the arena's last columns";
    EXPECT_EQ(cracking_blocks.column[0], 38);
    boss.x = 240;
    boss.fine_x = 16 * 240;
    boss.state = 4;
    boss.state_time = 4;
    update_boss_ai();
    EXPECT_GE(cracking_blocks.count, 3);
    for (int i = 0; i < cracking_blocks.count; i++) {
        EXPECT_GE(cracking_blocks.column[i], 0);
        EXPECT_LE(cracking_blocks.column[i] + 1, 39);
        // No crack may fall outside the map or at the middle column when the stomp is made at the
        // wall.
        EXPECT_NE(cracking_blocks.column[i], 19) << "no middle crack from the wall";
    }
}

TEST(Voruvod, LeapsIntoTheHeroinesHalfWhenFacingAwayAndStompsOnLanding) {
    struct Case {
        int facing, heroine_x, rand, x;
    };
    // A draw of 98 starts the leap, and the second draw places it in the heroine's half: 160 + 79
    // = 239 on the right, or 5 on the left.
    const Case cases[] = {{1, 300, 79, 160 + 79}, {0, 10, 5, 5}};
    for (const Case& c : cases) {
        open_arena(21);
        place_boss(3, 120, c.facing, 2);
        put_heroine(c.heroine_x, 144);
        script_rand({98, c.rand});
        update_boss_ai();
        ASSERT_EQ(boss.state, 5);
        EXPECT_EQ(boss.x, c.x);
        EXPECT_EQ(boss.fine_x, 16 * c.x);
        EXPECT_EQ(boss_target_x, 0);
        // One draw of 10 for the turn point set on landing: 40 + 80 - 10 = 110 when it was facing
        // left, or 10 + 240 = 250 when facing right.
        script_rand({10});
        for (int frame = 0; frame < 160; frame++) step_boss_animation(1);
        EXPECT_EQ(boss.state, 4) << "its stomp";
        EXPECT_EQ(boss.flash, 16);
        EXPECT_EQ(boss_target_x, c.facing == 1 ? 40 + 80 - 10 : 10 + 240);
    }
}

TEST(Vazedor, StrikeShowsItsWindUpThreeTimesThenWalksFromGaitPhaseZero) {
    open_arena();
    place_boss(4, 200, 1, 4);
    put_heroine(20, ON_FLOOR);
    // A draw of 96 starts the strike with boss_timer 2 and a cooldown of 50.
    script_rand({96});
    update_boss_ai();
    ASSERT_EQ(boss.state, 4);
    EXPECT_EQ(boss_timer, 2);
    EXPECT_EQ(boss.attack_timer, 50);
    // Only changes of state_time are recorded while in state 4. Frames 0 and 1 alternate three
    // times before 2, 4 and 6.
    std::vector<int> shown{boss.state_time};
    for (int frame = 0; frame < 200 && boss.state == 4; frame++) {
        step_boss_animation(1);
        if (boss.state == 4 && shown.back() != boss.state_time) shown.push_back(boss.state_time);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 1, 0, 1, 2, 4, 6}));
    EXPECT_EQ(boss.state, 2);
    EXPECT_EQ(boss_timer, 0);
}

TEST(Vazedor, TheGaitSwaysBetweenHalfAndOneAndAHalfTimesItsSpeed) {
    open_arena();
    place_boss(4, 250, 1, 32);
    boss_aggression = 32;
    put_heroine(300, ON_FLOOR);
    int min_step = 1000, max_step = 0;
    for (int call = 0; call < 64; call++) {
        const int before = boss.fine_x;
        update_boss_ai();
        const int step = before - boss.fine_x;
        // The phase advances 8 a call, so 64 calls cover all 512 table entries. The expected 16
        // and 48 imply that the table peaks at ±1024, since (32 * 1024) >> 11 = 16.
        EXPECT_EQ(step, 32 + ((32 * sine_table[(8 * (call + 1)) & 511]) >> 11)) << call;
        min_step = std::min(min_step, step);
        max_step = std::max(max_step, step);
    }
    EXPECT_EQ(boss_timer, 0) << "one sway every 64 calls";
    EXPECT_EQ(min_step, 16);
    EXPECT_EQ(max_step, 48);
}

TEST(Vazedor, TheRoarDropsItsRocksOnceQuakesAndBurrows) {
    open_arena();
    place_boss(4, 150, 1, 4);
    put_heroine(120, ON_FLOOR);
    // A draw of 81 starts the roar with a cooldown of 25.
    script_rand({81});
    update_boss_ai();
    ASSERT_EQ(boss.state, 3);
    EXPECT_EQ(boss.attack_timer, 25);
    script_rand({});
    int frames = 0;
    int rocks_seen = 0;
    while (boss.state == 3 && frames < 200) {
        step_boss_animation(1);
        frames++;
        rocks_seen = std::max(rocks_seen, falling_rocks.count);
        // Holding boss_rage at 32 keeps the quake going past the end of the roar.
        if (boss_rage > 0) boss_rage = 32;  // the quake outlasts the roar
    }
    EXPECT_EQ(frames, 30 + 20);
    EXPECT_EQ(rocks_seen, 4) << "one drop of four rocks";
    EXPECT_EQ(falling_rocks.count, 4);
    EXPECT_EQ(boss_rage, 32);
    EXPECT_EQ(boss.state, 5) << "it burrows";
    // Once burrowed, the boss is stepped until it leaves state 5, for at most 250 frames, and must
    // end standing in state 1.
    for (int frame = 0; frame < 250 && boss.state == 5; frame++) step_boss_animation(1);
    EXPECT_EQ(boss.state, 1) << "it never came up again";
}

TEST(Vezod, HoldsItsShotThroughTheThrowAndLetsItBounceAway) {
    open_arena();
    place_boss(5, 200, 1, 4);
    put_heroine(40, ON_FLOOR);
    // Far away with an even draw, it throws.
    script_rand({86});  // far, even draw: the throw
    update_boss_ai();
    ASSERT_EQ(boss.state, 4);
    const int thrower_x = boss.x;
    for (int frame = 0; frame < 40; frame++) step_boss_animation(1);
    ASSERT_EQ(boss.state, 3);
    ASSERT_EQ(boss_shots.count, 1);
    const int x = boss_shots.x[0], y = boss_shots.y[0];
    // The held shot starts 16 pixels ahead of the thrower and 48 pixels below the boss's top.
    EXPECT_EQ(x, thrower_x - 16);
    EXPECT_EQ(y, boss.y + 48);
    // For 39 frames, with both the animation and the shots running, the shot stays fixed where it
    // was made.
    for (int frame = 0; frame < 39; frame++) {
        step_boss_animation(1);
        update_boss_shots();
        ASSERT_EQ(boss_shots.x[0], x);
        ASSERT_EQ(boss_shots.y[0], y);
    }
    step_boss_animation(1);
    EXPECT_EQ(boss.state, 2);
    // Released, the shot moves 3 pixels left a frame. Its height first changes on the second
    // update, by bounce_arc[3].
    EXPECT_EQ(boss_shots.dx[0], -3);
    update_boss_shots();
    EXPECT_EQ(boss_shots.x[0], x - 3);
    EXPECT_EQ(boss_shots.y[0], y);
    update_boss_shots();
    EXPECT_EQ(boss_shots.y[0], y - bounce_arc[3]);

    // A near attack with no held shot changes no shot.
    boss.state = 3;
    boss.state_time = 4;
    update_boss5();
    EXPECT_EQ(boss_shots.dx[0], -3);
}

TEST(Vezod, JumpsOnlyAtSpeedFiveOnAnOddDrawAndLandsAfterSixtyFourFrames) {
    struct Case {
        int speed, rand, state;
    };
    const Case cases[] = {{4, 87, 4}, {5, 86, 4}, {5, 87, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " draw " << c.rand);
        open_arena();
        // Placed one speed below the case's value, because the call speeds it up by one before
        // choosing. Speed 4 or an even draw throws, and only speed 5 with an odd draw jumps. Every
        // case sets the cooldown to 50.
        place_boss(5, 200, 1, c.speed - 1);
        put_heroine(40, ON_FLOOR);
        script_rand({c.rand});
        update_boss_ai();
        EXPECT_EQ(boss.state, c.state);
        EXPECT_EQ(boss.attack_timer, 50);
    }
    // The jump from the last case: it keeps its walking speed sideways.
    ASSERT_EQ(boss.state_time, -10);
    const int home = boss.home_y;
    int top = home, frames = 0, between = 0;
    boss_anim_timer = 10;
    while (boss.state == 5 && frames < 200) {
        const int before = boss_anim_timer;
        step_boss_animation(1);
        // Counts only the frames that fall between animation steps, where the timer was above 1
        // before the step. The jump must take 64 of them and rise 28 pixels.
        if (before > 1) between++;
        frames++;
        top = std::min(top, boss.y);
    }
    EXPECT_EQ(boss.state, 2) << "the jump never landed";
    EXPECT_EQ(boss.y, home);
    EXPECT_EQ(between, 64);
    EXPECT_EQ(home - top, 28);
}
