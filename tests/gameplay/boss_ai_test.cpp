// The first boss running from wall to wall with its hoppers, and the last boss's chase, frame by
// frame through the real play frame and world step with a scripted random source.
#include "gameplay/boss_ai.h"

#include <gtest/gtest.h>

#include <vector>

#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "levelgen.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/boss_fixture.h"
#include "support/frame_driver.h"
#include "support/level_builder.h"

namespace {

int scripted_value = 0;
int scripted_rand() {
    return scripted_value;
}

FrameOptions boss_frame() {
    FrameOptions options;
    options.boss_stage = 1;
    return options;
}

// Boss 0's arena with the heroine parked out of its way on a ledge at the top left.
void open_zideda_arena() {
    LevelBuilder b(40);
    b.ground(0, 39, 28);
    b.fill(0, 3, 6, 7, BUILDER_SOLID);
    load_built_level(b, 0, 13, "boss1");
    game_rand_source = scripted_rand;
    scripted_value = 0;
    boss_index = 0;
    start_test_stage();
    for (Enemy& e : enemies) e = Enemy{};
    player.x = 4;
    player.fine_x = 32;
    player.y = 24;
    player.fine_y = 8 * 24;
    use_uniform_boss_masks(32, 16, MASK_EMPTY);
}

void place_zideda(int x, int facing, int hit_points, int threshold) {
    boss = BossState{};
    boss.width = boss.height = 80;
    boss.x = x;
    boss.fine_x = 16 * x;
    boss.y = boss.home_y = 144;
    boss.facing = facing;
    boss.state = 2;
    boss.hit_points = hit_points;
    boss_phase_threshold = threshold;
    boss_anim_timer = 10;
    boss_substate = 0;
    boss_frame_count = 16;
}

}  // namespace

TEST(Zideda, AtTheRightWallItBrakesTurnsAndReleasesItsHoppers) {
    open_zideda_arena();
    place_zideda(210, 0, 72, 72);
    boss.speed = 3;
    // Three frames of braking in the wall margin (cap 32), then the turn.
    const int speeds[] = {2, 1, 0};
    int x = 210 * 16;
    for (int s : speeds) {
        run_frame(0, boss_frame());
        x += s;
        ASSERT_EQ(boss.speed, s);
        ASSERT_EQ(boss.fine_x, x);
        ASSERT_EQ(boss.facing, 0);
    }
    run_frame(0, boss_frame());
    EXPECT_EQ(boss.state, 1);
    EXPECT_EQ(boss.facing, 1);
    EXPECT_EQ(boss.fine_x, x) << "no move on the turn";
    EXPECT_EQ(boss_substate, 1);
    EXPECT_EQ(boss_phase_threshold, 48);

    run_frame(0, boss_frame());
    EXPECT_EQ(boss_substate, 2);
    for (int k = 0; k < 8; k++) {
        EXPECT_EQ(enemies[k].kind, 1) << k;
        EXPECT_EQ(enemies[k].direction, k - 4) << k;
    }
    // The hoppers start at (220, 208) and wait their turn to hop.
    EXPECT_EQ(boss0_minion_spots[2] - 12, 220);
    EXPECT_EQ(boss0_minion_spots[5] - 18, 208);
    EXPECT_EQ(enemies[0].x, 220);

    // The boss stands still while any hopper lives, then runs at the new speed cap 36.
    for (int i = 0; i < 100; i++) {
        run_frame(0, boss_frame());
        ASSERT_EQ(boss.fine_x, x) << i;
    }
    for (int k = 0; k < 8; k++) enemies[k].kind = 0;
    scripted_value = 50;  // it sets off, and no action is chosen
    for (int i = 0; i < 200 && boss.speed < 36; i++) run_frame(0, boss_frame());
    EXPECT_EQ(boss_substate, 0);
    EXPECT_LT(boss.fine_x, x);
    EXPECT_EQ(boss.speed, 36) << "the cap has risen";
    run_frame(0, boss_frame());
    EXPECT_EQ(boss.speed, 36);
}

TEST(Zideda, TurnsWithoutHoppersAboveItsThresholdAndAtTheLeftWall) {
    open_zideda_arena();
    place_zideda(210, 0, 70, 48);
    boss.speed = 0;
    run_frame(0, boss_frame());
    EXPECT_EQ(boss.facing, 1);
    EXPECT_EQ(boss_substate, 0);
    EXPECT_EQ(boss_phase_threshold, 48);

    place_zideda(40, 1, 20, 48);  // deep in its last phase, at the left wall
    boss.speed = 0;
    run_frame(0, boss_frame());
    EXPECT_EQ(boss.facing, 0);
    EXPECT_EQ(boss_substate, 0) << "the left wall never releases hoppers";
    EXPECT_EQ(boss_phase_threshold, 48);
}

TEST(Zideda, WaitsWhileAnyOfItsEightHoppersLives) {
    struct Case {
        const char* what;
        int first_slot, last_slot, kind;  // these slots hold kind, every other slot is empty
        bool waits;
    };
    // The hoppers take enemy slots 0 to 7; only a kind above 0 is alive.
    const Case cases[] = {
        {"all eight hopping", 0, 7, 1, true},
        {"the first one alone still hopping", 0, 0, 1, true},
        {"the last one alone still hopping", 7, 7, 1, true},
        {"every hopper beaten and falling", 0, 7, -1, false},
        {"the last one beaten, the others gone", 7, 7, -1, false},
        {"all gone", 0, 7, 0, false},
        {"a live enemy in the first slot past the hoppers", 8, 8, 1, false},
        {"live enemies in every slot past the hoppers", 8, 31, 1, false},
    };
    for (const Case& c : cases) {
        open_zideda_arena();
        place_zideda(210, 1, 72, 48);
        boss.state = 1;
        boss.speed = 0;
        boss_substate = 1;
        update_boss_ai();  // the release
        ASSERT_EQ(boss_substate, 2) << c.what;
        for (int k = 0; k < MAX_ENEMIES; k++)
            enemies[k].kind = k >= c.first_slot && k <= c.last_slot ? c.kind : 0;
        const int fine_x = boss.fine_x;
        update_boss_ai();
        EXPECT_EQ(boss_substate, c.waits ? 2 : 0) << c.what;
        EXPECT_EQ(boss.fine_x, fine_x) << c.what;
    }
}

TEST(Zideda, AttackAndChargeWindowsOnEachSide) {
    struct Case {
        const char* what;
        int boss_x, facing, heroine_x, heroine_y, speed, state;
    };
    // Facing right the front edge x + 80 must lie between hx - 56 and hx + 36; facing left
    // its left edge between hx - 8 and hx + 80; the heroine at most 16 above the boss's top.
    const Case cases[] = {
        {"right, front edge just inside", 100, 0, 146, 150, 10, 3},
        {"right, front edge at hx + 36", 100, 0, 144, 150, 10, 2},
        {"right, her odd x counts as the even one below", 100, 0, 145, 150, 10, 2},
        {"right, too high", 100, 0, 146, 127, 10, 2},
        {"right, just low enough", 100, 0, 146, 128, 10, 3},
        {"right, far away and fast: the charge", 60, 0, 300, 150, 32, 4},
        {"right, too near the far wall to charge", 100, 0, 300, 150, 32, 2},
        {"left, left edge just inside", 150, 1, 72, 150, 10, 3},
        {"left, left edge at hx + 80", 150, 1, 70, 150, 10, 2},
        {"left, left edge at hx - 8", 150, 1, 158, 150, 10, 2},
        {"left, the charge", 200, 1, 20, 150, 32, 4},
    };
    for (const Case& c : cases) {
        open_zideda_arena();
        place_zideda(c.boss_x, c.facing, 96, 72);
        boss.speed = c.speed;
        boss.state_time = 0;
        boss_anim_timer = 5;
        player.x = c.heroine_x;
        player.y = c.heroine_y;
        scripted_value = 95;  // r > 90: an action if one fits
        update_boss_ai();
        EXPECT_EQ(boss.state, c.state) << c.what;
    }
}

namespace {

// The chase boss at its start on the loaded stage, the heroine's attempt begun.
void start_chase() {
    game_rand_source = scripted_rand;
    scripted_value = 0;
    boss_index = 6;
    boss = BossState{};
    boss.width = boss.height = 120;
    boss.hit_points = 64;
    boss.attack_timer = 50;
    boss.state = 1;
    boss.y = 72;
    boss_anim_timer = 1;
    boss_frame_count = 24;
    use_uniform_boss_masks(48, 24, MASK_EMPTY);
    start_test_stage();
}

void open_chase_stage(int columns) {
    LevelBuilder b(columns);
    b.ground(0, columns - 1, 24);
    b.ruby(columns - 10, 20);  // far ahead: the chase goes on
    load_built_level(b, 6, 13, "boss7");
    start_chase();
}

// The data set's own chase stage.
void open_real_chase_stage() {
    const std::vector<uint8_t> bytes = build_boss_level(WORLD_SWAMP);
    parse_level(bytes.data(), static_cast<int>(bytes.size()), WORLD_SWAMP - 1, 13, "boss7");
    start_chase();
}

struct Cell {
    int col, row;
};

// Where each brick of the map is hit: the middle cell of its lower row.
std::vector<Cell> brick_hit_cells() {
    constexpr int middle = CODE_BRICK + 1;
    std::vector<Cell> cells;
    for (int col = 0; col < map_columns(level); col++) {
        for (int row = 1; row < MAP_ROWS; row++) {
            if (level.tiles0[cell_index(col, row)] == middle &&
                level.tiles0[cell_index(col, row - 1)] == middle)
                cells.push_back({col, row});
        }
    }
    return cells;
}

}  // namespace

TEST(Rivudi, ChasesOneAndAHalfPixelsOnEveryFrameTheAIRuns) {
    open_chase_stage(250);
    ASSERT_EQ(boss.x, 0);
    ASSERT_GT(rubies_to_collect, 0);
    int ai_calls = 0;
    for (int frame = 0; frame < 300; frame++) {
        const int fine_before = boss.fine_x;
        run_frame(INPUT_RIGHT, boss_frame());
        if (boss.fine_x != fine_before) {
            ASSERT_EQ(boss.fine_x, fine_before + 3) << frame;
            ai_calls++;
        }
        ASSERT_EQ(boss.x, (boss.home_y >> 2) + (boss.fine_x >> 1)) << frame;
    }
    // Nine frames in ten between steps, plus the steps that end a state.
    EXPECT_GE(ai_calls, 270);
    EXPECT_LT(ai_calls, 300);
    EXPECT_EQ(boss.state, 2);
}

TEST(Rivudi, ALungeBuildsALeadThatMeltsAwayAndStaysAtMinusOne) {
    open_chase_stage(300);
    boss.state = 2;
    boss.attack_timer = 0;
    boss_anim_timer = 5;
    scripted_value = 98;  // above 97
    update_boss_ai();
    EXPECT_EQ(boss.state, 3);
    EXPECT_EQ(boss_anim_timer, 6);
    EXPECT_EQ(boss.attack_timer, 50);
    EXPECT_EQ(boss.home_y, 3);
    scripted_value = 0;
    boss.home_y = 1;
    boss.state = 2;
    update_boss_ai();
    EXPECT_EQ(boss.home_y, -1);
    update_boss_ai();
    EXPECT_EQ(boss.home_y, -1);

    rubies_to_collect = 0;
    const BossState before = boss;
    update_boss_ai();
    EXPECT_EQ(boss.fine_x, before.fine_x) << "the stage is being won";
    EXPECT_EQ(boss.x, before.x);
}

TEST(Rivudi, SmashesTheBricksItCoversWithoutPointsAndOnlyInsideTheMap) {
    LevelBuilder b(60);
    b.ground(0, 59, 24);
    b.brick(6, 16);
    b.brick(56, 2);
    b.ruby(40, 20);
    load_built_level(b, 6, 13, "boss7");
    boss_index = 6;
    boss = BossState{};
    boss.width = boss.height = 120;
    boss.hit_points = 64;
    boss.attack_timer = 50;
    boss.y = 72;
    start_test_stage();
    game_rand_source = scripted_rand;
    scripted_value = 0;
    score = 0;
    boss.state = 2;
    update_boss_ai();
    EXPECT_EQ(level.tiles0[6 * 30 + 16], 0) << "the brick under its body broke";
    EXPECT_EQ(score, 0);
    EXPECT_EQ(popups.count, 0);

    // Near the map's end and risen above the top, the cells it asks for stay inside the map.
    boss.fine_x = 2 * (60 * 8 - 40);
    boss.y = -30;
    update_boss_ai();
    EXPECT_EQ(boss.y, -31) << "near the map's end it rises";
    EXPECT_EQ(level.tiles0[56 * 30 + 2], 0) << "a brick still inside its body breaks";
}

TEST(Rivudi, BreaksTheFloorBricksOfTheRealChaseStageUnderEveryColumnOfItsBody) {
    open_real_chase_stage();
    const std::vector<Cell> bricks = brick_hit_cells();
    ASSERT_GE(bricks.size(), 2u);
    for (const Cell& brick : bricks)
        ASSERT_EQ(brick.row, (boss.y + boss.height - 8) / 8)
            << "on the floor, under its bottom row";

    struct Case {
        const char* what;
        int offset;  // the boss's x less the brick's middle column's left edge
        bool breaks;
    };
    // The body is 15 cells of 8 pixels wide; the brick breaks when its middle cell is under one.
    const Case cases[] = {
        {"under its right-hand column, at that column's left edge", -112, true},
        {"under its right-hand column, at that column's right edge", -105, true},
        {"its middle cell just past its right-hand column", -113, false},
        {"under its left-hand column, at its left edge", 0, true},
        {"under its left-hand column, at its right edge", 7, true},
        {"its middle cell just left of its left-hand column", 8, false},
    };
    for (const Case& c : cases) {
        for (const Cell& brick : bricks) {
            open_real_chase_stage();
            const int x = 8 * brick.col + c.offset;
            boss.state = 2;
            boss.fine_x = 2 * x - 3;  // the AI's step of 3 half pixels brings it to x
            update_boss_ai();
            ASSERT_EQ(boss.x, x);
            ASSERT_EQ(boss.y, 72);
            EXPECT_EQ(level.tiles0[cell_index(brick.col, brick.row)], c.breaks ? 0 : CODE_BRICK + 1)
                << c.what << ", brick at column " << brick.col;
        }
    }
}
