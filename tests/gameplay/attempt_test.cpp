/*
 * Drives start_level_attempt on maps made with LevelBuilder and load_built_level, then reads the
 * globals it sets: the heroine's position, the camera, counters and per-life state. Most cases
 * rebuild and reload a map before starting, because the attempt reads bonus_return_x and _y,
 * checkpoint_reached, the trainer_* options and boss_index as earlier code left them. Positions
 * are checked in coarse and fine form, and each fine value expected is eight times the coarse one.
 */
#include "gameplay/attempt.h"

#include <gtest/gtest.h>

#include "gameplay/boss.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "gameplay/shots.h"
#include "platform/input.h"
#include "support/frame_driver.h"
#include "support/level_builder.h"

namespace {

// The expected camera is x less 160, held between 0 and the map's pixel width (8 per column) less
// 320. So x 500 gives 340, x 161 gives 1, and in 400 columns (3200 pixels) x 3150 stops at 2880. A
// 20-column map is only 160 pixels wide and stays at 0.
TEST(Camera, KeepsTheHeroineCentredWithinTheMap) {
    struct Case {
        int columns;
        int x;
        int camera;
    };
    const Case cases[] = {
        {400, 100, 0}, {400, 500, 340}, {400, 3150, 2880}, {400, 159, 0}, {400, 160, 0},
        {400, 161, 1}, {20, 100, 0},    {20, 150, 0}};  // a map narrower than the screen stays at 0
    for (const Case& c : cases) {
        LevelBuilder b(c.columns);
        b.ground(0, c.columns - 1, 20);
        load_built_level(b, 0);
        bonus_return_x = c.x;
        bonus_return_y = 136;
        // Resume puts her at bonus_return_x, so c.x is the position the camera follows.
        start_level_attempt(ATTEMPT_RESUME, 100, 0, nullptr);
        EXPECT_EQ(camera_x, c.camera) << "x " << c.x << " in " << c.columns << " columns";
    }
}

// Every expected x is a column times 8, and every y is the standing row times 8 less 24. Flat
// ground on row 20 gives y 136. The row-2 ledge in column 1 gives x 8 and y -8. Liquid over
// columns 0..7 moves the start to column 8 on row 22, which is y 152.
TEST(StartSearch, FindsTheFirstColumnWithFreeSpaceOverFooting) {
    struct Case {
        const char* what;
        void (*build)(LevelBuilder&);
        int x;
        int y;
    };
    const Case cases[] = {
        {"flat ground at row 20", [](LevelBuilder& b) { b.ground(0, 59, 20); }, 0, 136},
        {"after a bottomless gap the next column scans from row 2 without free space",
         [](LevelBuilder& b) {
             b.ground(1, 59, 20);
             b.fill(1, 3, 2, 2, BUILDER_SOLID);
         },
         8, -8},
        {"a hazard abandons the column and looks for free space again",
         [](LevelBuilder& b) {
             b.ground(0, 59, 20);
             b.set(2, 20, 100);
         },
         24, 136},
        {"liquid under the start is a hazard",
         [](LevelBuilder& b) {
             b.ground(0, 59, 22);
             b.fill(0, 7, 16, 21, 11);
         },
         64, 152},
        {"a marker over ground is a hazard",
         [](LevelBuilder& b) {
             b.ground(0, 59, 20);
             b.set(1, 19, 60);
         },
         16, 136},
        {"a warp block is no footing",
         [](LevelBuilder& b) {
             b.ground(0, 59, 20);
             b.set(1, 10, 159);
         },
         0, 136},
        {"no start anywhere: dropped in at the top-left", [](LevelBuilder&) {}, 0, -24},
    };
    for (const Case& c : cases) {
        LevelBuilder b(60);
        c.build(b);
        load_built_level(b, 0);
        start_level_attempt(ATTEMPT_NEW, 100, 0, nullptr);
        EXPECT_EQ(player.x, c.x) << c.what;
        EXPECT_EQ(player.y, c.y) << c.what;
        EXPECT_EQ(player.fine_x, 8 * c.x) << c.what;
        EXPECT_EQ(player.fine_y, 8 * c.y) << c.what;
    }
}

// On boss 6's map the new attempt starts at column 32 (x 256), facing 1, with the camera still at
// 0.
TEST(StartSearch, ChaseStageStartsAtColumn32) {
    LevelBuilder b(100);
    b.ground(0, 99, 20);
    load_built_level(b, 6, 13, "boss7");
    boss_index = 6;
    start_level_attempt(ATTEMPT_NEW, 100, 0, nullptr);
    EXPECT_EQ(player.x, 256);
    EXPECT_EQ(player.facing, 1);
    EXPECT_EQ(camera_x, 0);
}

TEST(Attempt, ModesPlaceTheHeroine) {
    LevelBuilder b(100);
    b.ground(0, 99, 20);
    b.set(41, 19, 199);  // checkpoint cell at (40, 18)
    load_built_level(b, 0);

    // The return value is the time passed in, which is also stored in time_left.
    EXPECT_EQ(start_level_attempt(ATTEMPT_NEW, 123, 1, nullptr), 123);
    EXPECT_EQ(player.x, 0);
    EXPECT_EQ(player.y, -24);
    EXPECT_EQ(time_left, 123);

    checkpoint_reached = 0;
    // With no checkpoint reached, respawn repeats the start search and lands on the floor at x 0,
    // y 136.
    start_level_attempt(ATTEMPT_RESPAWN, 50, 0, nullptr);
    EXPECT_EQ(player.x, 0);
    EXPECT_EQ(player.y, 136);
    checkpoint_reached = 1;
    start_level_attempt(ATTEMPT_RESPAWN, 50, 0, nullptr);
    // With the checkpoint reached she stands on the checkpoint cell named above: 40 times 8 and 18
    // times 8.
    EXPECT_EQ(player.x, 320);
    EXPECT_EQ(player.y, 144);

    bonus_return_x = 500;
    bonus_return_y = 100;
    bonus_return_rubies = 137;
    player.health = 3;
    // Resume takes bonus_return_x and _y (fine_y 800 is 8 times 100) and sets rubies from
    // bonus_return_rubies, where 137 gives 37. Health 3 shows as a bar of 48.
    start_level_attempt(ATTEMPT_RESUME, 77, 0, nullptr);
    EXPECT_EQ(player.x, 500);
    EXPECT_EQ(player.fine_y, 800);
    EXPECT_EQ(rubies, 37);
    EXPECT_EQ(health_bar, 48);
    EXPECT_EQ(time_left, 77);

    player.x = 33;
    player.y = 44;
    start_level_attempt(7, 10, 0, nullptr);  // unknown mode: she stays where she is
    // The fine position is recomputed from the coarse 33 and 44 she already had.
    EXPECT_EQ(player.fine_x, 264);
    EXPECT_EQ(player.fine_y, 352);
}

TEST(Attempt, RespawnTakesThePowersFromTheTrainerOptions) {
    struct Case {
        int shield, powered, weapon;
        int expect_shield, expect_powered, expect_weapon, expect_next;
    };
    // With -1 options every power is off and next_powerup_kind is 0. Options that are given are
    // copied as they stand, and next_powerup_kind becomes -1 with a shield and 3 without one. Each
    // case also clears rubies and power_level.
    const Case cases[] = {
        {-1, -1, -1, 0, 0, 0, 0},
        {1, 1, 3, 1, 1, 3, -1},
        {0, 1, 2, 0, 1, 2, 3},
    };
    LevelBuilder b(60);
    b.ground(0, 59, 20);
    load_built_level(b, 0);
    for (const Case& c : cases) {
        trainer_shield = c.shield;
        trainer_powered = c.powered;
        trainer_weapon = c.weapon;
        rubies = 40;
        power_level = 2;
        start_level_attempt(ATTEMPT_RESPAWN, 10, 0, nullptr);
        EXPECT_EQ(player_shield, c.expect_shield);
        EXPECT_EQ(player_powered, c.expect_powered);
        EXPECT_EQ(player_weapon, c.expect_weapon);
        EXPECT_EQ(next_powerup_kind, c.expect_next);
        EXPECT_EQ(rubies, 0);
        EXPECT_EQ(power_level, 0);
    }
}

TEST(Attempt, RestoresTheMapAndEmptiesThePerLifeState) {
    LevelBuilder b(60);
    b.ground(0, 59, 20);
    b.ruby(10, 10);
    load_built_level(b, 0);
    start_level_attempt(ATTEMPT_NEW, 10, 0, nullptr);
    level.tiles0[cell_index(10, 10)] = 0;  // a change for this attempt only
    jump_velocity = 9;
    fall_speed = 3;
    dying = 1;
    death_fall = 5;
    combo = 3;
    input_held = INPUT_JUMP | INPUT_RIGHT;
    popups.count = 5;
    player_shot_count = 7;
    flying_ruby_count = 2;
    powerup_items[2].state = 1;
    player.frame = 8;
    player.speed = 40;
    player.health = 2;
    player.invulnerable = 9;
    start_level_attempt(ATTEMPT_RESPAWN, 10, 0, nullptr);
    // The cell is back to the value b.ruby built, taken again from the loaded map.
    EXPECT_EQ(level.tiles0[cell_index(10, 10)], 43);
    EXPECT_EQ(jump_velocity, 0);
    EXPECT_EQ(fall_speed, 0);
    EXPECT_EQ(dying, 0);
    EXPECT_EQ(death_fall, 0);
    // combo resets to -1, not 0.
    EXPECT_EQ(combo, -1);
    EXPECT_EQ(input_held, 0);
    EXPECT_EQ(popups.count, 0);
    EXPECT_EQ(player_shot_count, 0);
    EXPECT_EQ(flying_ruby_count, 0);
    for (const PowerUpItem& item : powerup_items) EXPECT_EQ(item.state, -1);
    EXPECT_EQ(player.frame, 0);
    EXPECT_EQ(player.speed, 0);
    EXPECT_EQ(player.health, 2);  // health and invulnerability are the stage loop's
    EXPECT_EQ(player.invulnerable, 9);
    EXPECT_EQ(frame_cycle, 1);
}

TEST(Attempt, ChaseRespawnRevivesKnockedOutEnemiesAndResetsTheBoss) {
    LevelBuilder b(100);
    b.ground(0, 99, 20);
    load_built_level(b, 6, 13, "boss7");
    boss_index = 6;
    boss.height = 120;
    boss.x = 700;
    boss.fine_x = 1400;
    boss.state = 3;
    enemies[0] = Enemy{-3, 40, 100, -1, 0, 4, 0};
    enemies[1] = Enemy{-3, 40, 300, -1, 0, 4, 0};  // fallen off the screen: stays out
    // Enemy 0 is knocked out near the start and comes back as kind 3. Enemy 1, out at 300, keeps
    // its negative kind.
    start_level_attempt(ATTEMPT_RESPAWN, 10, 0, nullptr);
    EXPECT_EQ(enemies[0].kind, 3);
    EXPECT_EQ(enemies[1].kind, -3);
    // The boss goes back to state 1 at x 0, y 72, with its aggression and animation timer reset.
    EXPECT_EQ(boss.state, 1);
    EXPECT_EQ(boss.x, 0);
    EXPECT_EQ(boss.y, 72);
    EXPECT_EQ(boss_aggression, 36);
    EXPECT_EQ(boss_anim_timer, 10);
}

}  // namespace
