// The play frame of the test driver: the lists move in the stage loop's order and gating.
#include <gtest/gtest.h>

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "gameplay/shots.h"
#include "support/frame_driver.h"
#include "support/level_builder.h"

namespace {

// Builds a 60-column stage with ground on row 20 and a crumbling tile (code 4) at column 40 of
// that row. It then puts one entry in each list the frame moves: an enemy walking left, a started
// crumble, one sparkle and one bouncing shot, so the tests can count how far each advanced.
void open_stage() {
    LevelBuilder b(60);
    b.ground(0, 59, 20);
    b.fill(40, 42, 20, 20, 4);
    load_built_level(b, 0);
    start_test_stage();
    for (Enemy& e : enemies) e = Enemy{};
    enemies[0] = Enemy{1, 300, 142, -1, 0, 0, 0};
    start_tile_crumble(40, 20);
    spawn_sparkle(10, 10, SPARKLE_LIFE);
    player_shots[0] = Shot{200 * 1024, 40 * 1024, 0, SHOT_BOUNCING, 0, -16};
    player_shot_count = 1;
}

// In twelve frames the enemy moves 6 pixels (one every second frame) and the shot moves 24 pixels
// (two per frame). The crumble advances two codes and the sparkle loses two of life, one each
// sixth frame.
TEST(PlayFrame, EnemiesMoveEverySecondFrameAndAnimationsEverySixth) {
    open_stage();
    const int x = enemies[0].x;
    run_frames(12, 0);
    EXPECT_EQ(enemies[0].x, x - 6);
    EXPECT_EQ(level.tiles0[cell_index(40, 20)], CRUMBLE_FIRST_CODE + 2);
    EXPECT_EQ(sparkles.count, 1);
    EXPECT_EQ(sparkles.life[0], SPARKLE_LIFE - 2);
    EXPECT_EQ(player_shots[0].fine_x, 224 * 1024);
}

// A flash of 13 holds the enemy, the shot and the crumble for all twelve frames while the sparkle
// still ages. The shot's single 2-pixel step two frames later shows that only the thirteenth held
// frame was left.
TEST(PlayFrame, AFormChangeHoldsTheListsAndTheCrumblingButNotTheOtherAnimations) {
    open_stage();
    powerup_flash = 13;
    player_weapon = 0;
    const int x = enemies[0].x;
    run_frames(12, 0);
    EXPECT_EQ(enemies[0].x, x);
    EXPECT_EQ(player_shots[0].fine_x, 200 * 1024);
    EXPECT_EQ(level.tiles0[cell_index(40, 20)], CRUMBLE_FIRST_CODE);
    EXPECT_EQ(sparkles.life[0], SPARKLE_LIFE - 2);
    run_frames(2, 0);  // the flash has run out
    EXPECT_EQ(player_shots[0].fine_x, 202 * 1024);
}

}  // namespace
