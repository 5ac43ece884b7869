// The boss framework: mask lookups, damage and phases, boss shots, the animation stepper and
// the AI's rest while the heroine dies.
#include "gameplay/boss.h"

#include <gtest/gtest.h>

#include "gameplay/attempt.h"
#include "gameplay/boss_data.h"
#include "gameplay/boss_step.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/player.h"
#include "support/boss_fixture.h"
#include "support/frame_driver.h"
#include "support/level_builder.h"
#include "support/scripted_random.h"

namespace {

// Builds a 40-column level with ground on row 24 and clears every enemy slot. This way the defeat
// burst and other checks start with empty slots.
void open_arena() {
    LevelBuilder b(40);
    b.ground(0, 39, 24);
    load_built_level(b, 0, 13, "boss1");
    start_test_stage();
    for (Enemy& e : enemies) e = Enemy{};
}

// A boss as setup_boss leaves it, without its graphics.
void place_boss(int index, int x = 200, int y = 112) {
    boss_index = index;
    boss = BossState{};
    boss.width = boss_geometry[index][GEOMETRY_WIDTH];
    boss.height = boss_geometry[index][GEOMETRY_HEIGHT];
    boss.x = x;
    // Like the boss, fine_x is kept at sixteen times x.
    boss.fine_x = 16 * x;
    boss.y = boss.home_y = y;
    boss.facing = 1;
    boss.state = 1;
    boss.hit_points = boss_params[index][PARAM_HIT_POINTS];
    boss_health_bar = boss.hit_points;
    // The first phase threshold is four bar steps below the full hit points.
    boss_phase_threshold = boss.hit_points - 4 * boss_params[index][PARAM_BAR_STEP];
    boss.attack_timer = boss_params[index][PARAM_COOLDOWN];
    boss_anim_timer = 10;
    boss_substate = 0;
    // Boss 6 has 24 frames, boss 4 has 20 and every other boss has 16, matching what setup_boss
    // reports for bosses 0 and 6.
    boss_frame_count = index == 6 ? 24 : index == 4 ? 20 : 16;
}

void put_heroine(int x, int y) {
    player.x = x;
    // The heroine's fine coordinates are eight times her pixel position, while the boss's are
    // sixteen times.
    player.fine_x = 8 * x;
    player.y = y;
    player.fine_y = 8 * y;
}

}  // namespace

TEST(BossMasks, EachStateAndFacingAnswersWithItsOwnFrame) {
    struct Case {
        const char* what;
        int boss, state, t, facing, variant, frame;
    };
    // With numbered masks, the expected value is the number of the frame consulted. Each case
    // names the boss, state, state_time, facing and test variant. The point (107, 67) lies 7
    // pixels inside the boss, which is placed at (100, 60).
    const Case cases[] = {
        {"boss 0 holds its fourth frame for the first steps", 0, 1, 0, 1, 0, 3},
        {"boss 0's charge", 0, 4, 5, 1, 0, 17},
        {"boss 0 facing right, mirrored", 0, 2, 3, 0, 0, 20},
        {"boss 1's charge holds its frame", 1, 3, 4, 1, 0, 10},
        {"boss 1's charge, last frame", 1, 3, 7, 1, 0, 11},
        {"boss 2 walking right", 2, 2, 1, 0, 0, 22},
        {"boss 4's strike, first test", 4, 4, 3, 1, 0, 16},
        {"boss 4's strike, second test", 4, 4, 3, 1, 1, 15},
        {"boss 4's strike facing right, wind-up", 4, 4, 0, 0, 0, 36},
        {"boss 4's strike facing right at 2", 4, 4, 2, 0, 1, 33},
        {"boss 4's strike facing right later", 4, 4, 4, 0, 0, 36},
        {"boss 5 landed after its drop", 5, 5, 9, 1, 0, 10},
        {"boss 5 rising in its jump, facing right", 5, 5, -9, 0, 0, 26},
        {"boss 5 at the end of its jump", 5, 5, -2, 1, 0, 11},
        {"boss 6 lunging", 6, 3, 15, 1, 0, 47},
    };
    for (const Case& c : cases) {
        place_boss(c.boss, 100, 60);
        // Boss 6 gets a different mask layout from the others.
        if (c.boss == 6) {
            use_numbered_boss_masks(48, 24);
        } else {
            use_numbered_boss_masks(40, 16);
        }
        boss.state = c.state;
        boss.state_time = c.t;
        boss.facing = c.facing;
        // Variant 0 and variant 1 give different frames for boss 4's strike, for example 16
        // against 15 at t 3.
        EXPECT_EQ(boss_mask_at(107, 67, c.variant), c.frame) << c.what;
    }
}

TEST(BossMasks, NothingAnswersOutsideTheFrameWhileFlashingOrInItsOwnSequence) {
    place_boss(2, 100, 60);
    use_uniform_boss_masks(32, 16, MASK_BODY);
    set_boss_mask_cell(3, 2, 5, MASK_WEAK_SPOT);  // boss 2 idle at t 0 facing right: frame 19
    boss.facing = 1;
    boss.state_time = 3;
    // The cells are 5 pixels wide. An offset of 25 across and 10 down lands in cell (5, 2), +30 is
    // the next cell and +15 down is the cell below.
    EXPECT_EQ(boss_mask_at(100 + 25, 60 + 10, 0), MASK_WEAK_SPOT) << "cell (5, 2) of frame 3";
    EXPECT_EQ(boss_mask_at(100 + 30, 60 + 10, 0), MASK_BODY) << "the next cell";
    EXPECT_EQ(boss_mask_at(100 + 25, 60 + 15, 0), MASK_BODY) << "the cell below";
    // These points are just left, just right (100 + 80), just above, well below, and far off in
    // negative space.
    const int outside[][2] = {{99, 70}, {180, 70}, {120, 59}, {120, 140}, {-400, -400}};
    for (const auto& p : outside) EXPECT_EQ(boss_mask_at(p[0], p[1], 0), 0) << p[0] << "," << p[1];
    // A flash hides the mask entirely. State 5 hides it too, except for boss 5, which answers only
    // once it has landed (t 9). A state_time past the tables and a boss index with no data both
    // answer 0.
    boss.flash = 3;
    EXPECT_EQ(boss_mask_at(125, 70, 0), 0) << "flashing";
    boss.flash = 0;
    boss.state = 5;
    EXPECT_EQ(boss_mask_at(125, 70, 0), 0) << "state 5";
    boss_index = 5;
    boss.state_time = 5;
    EXPECT_EQ(boss_mask_at(125, 70, 0), 0) << "boss 5 still out of sight";
    boss.state_time = 9;
    EXPECT_EQ(boss_mask_at(125, 70, 0), MASK_BODY) << "boss 5 landed";
    boss_index = 0;
    boss.state = 4;
    boss.state_time = 40;  // past every table
    EXPECT_EQ(boss_mask_at(125, 70, 0), 0);
    boss_index = 9;
    boss.state = 1;
    boss.state_time = 0;
    EXPECT_EQ(boss_mask_at(125, 70, 0), 0) << "no such boss";
}

TEST(BossDamage, HitsPhasesAndDefeat) {
    // rise: how much boss_aggression grows; shots: the boss shots live afterwards.
    struct Case {
        const char* what;
        int boss, hit_points_before, flash_before, amount;
        int hit_points, flash, threshold, state, bar, rise, shots;
    };
    const Case cases[] = {
        {"a plain hit flashes", 1, 96, 0, 4, 92, 32, 72, 1, 96, 0, 0},
        {"boss 1 crosses its first threshold and leaves", 1, 96, 0, 24, 72, 0, 48, 5, 96, 3, 0},
        {"boss 2 leaves with a fan of four, none upwards", 2, 80, 0, 20, 60, 0, 40, 5, 80, 3, 4},
        {"boss 3 starts its floor wave", 3, 64, 0, 4, 60, 0, 40, 5, 64, 4, 0},
        {"boss 0 only flashes; its phases are its own", 0, 96, 0, 24, 72, 32, 72, 1, 96, 0, 0},
        {"boss 6 flashes at a phase", 6, 50, 0, 4, 46, 32, 32, 1, 50, 0, 0},
        {"boss 4 burrows", 4, 62, 0, 4, 58, 0, 40, 5, 62, 4, 0},
        {"boss 5 vanishes", 5, 61, 0, 2, 59, 0, 40, 5, 61, 4, 0},
        {"boss 5 above its threshold only flashes", 5, 70, 0, 2, 68, 32, 60, 1, 70, 0, 0},
        {"a hit during the flash is ignored", 3, 80, 5, 40, 80, 5, 60, 1, 77, 0, 0},
        {"a hit for the rest defeats", 2, 30, 0, 30, 0, 128, 60, 1, 30, 0, 0},
        {"a bigger hit defeats too", 5, 3, 0, 96, 0, 128, 60, 1, 3, 0, 0},
    };
    for (const Case& c : cases) {
        open_arena();
        place_boss(c.boss);
        boss.hit_points = c.hit_points_before;
        boss.flash = c.flash_before;
        boss_aggression = 16;
        boss_health_bar = 77;
        // The bar is set to 77 and follows hit_points only when there is no flash. So in the
        // flashing case an unchanged 77 shows that the ignored hit left the bar alone.
        if (c.flash_before == 0) boss_health_bar = c.hit_points_before;
        damage_boss(c.amount);
        EXPECT_EQ(boss.hit_points, c.hit_points) << c.what;
        EXPECT_EQ(boss.flash, c.flash) << c.what;
        EXPECT_EQ(boss_phase_threshold, c.threshold) << c.what;
        EXPECT_EQ(boss.state, c.state) << c.what;
        EXPECT_EQ(boss_health_bar, c.bar) << c.what;
        EXPECT_EQ(boss_aggression, 16 + c.rise) << c.what;
        EXPECT_EQ(boss_shots.count, c.shots) << c.what;
        // Every shot of a fan must have a sideways speed.
        for (int i = 0; i < boss_shots.count; i++)
            EXPECT_NE(boss_shots.dx[i], 0) << c.what << ": shot " << i << " flies straight up";
    }
}

// At a phase change boss 3 lands at a drawn place and draws the way its floor wave runs.
TEST(BossDamage, VoruvodLandsAtADrawnPlaceForItsFloorWave) {
    struct Case {
        int place_draw, way_draw;
        int x, way;
    };
    // Each case pairs a place draw and a way draw with the x and direction it expects. Draws 192
    // and 191 land on opposite sides of the arena.
    const Case cases[] = {{192, 3, 48, 1}, {191, 4, 191 + 48, -1}, {383, 11, 191 + 48, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draws " << c.place_draw << ", " << c.way_draw);
        open_arena();
        place_boss(3, 200, 104);
        script_rand({c.place_draw, c.way_draw});
        damage_boss(20);
        ASSERT_EQ(boss.state, 5);
        EXPECT_EQ(boss.state_time, 0);
        // A phase change restarts the animation countdown at 10.
        EXPECT_EQ(boss_anim_timer, 10);
        EXPECT_EQ(boss.x, c.x);
        EXPECT_EQ(boss.fine_x, 16 * c.x);
        EXPECT_EQ(boss.y, 104) << "it stays on its floor";
        EXPECT_EQ(boss_target_x, c.way);
    }
}

TEST(BossDamage, TheDefeatBurstClearsTheFirstEightEnemySlots) {
    open_arena();
    place_boss(0);
    // Ten slots are filled, so slots 8 and 9 lie beyond the eight the burst clears.
    for (int k = 0; k < 10; k++) enemies[k] = Enemy{1, 20 * k, 100, 1, 0, 0, 0};
    damage_boss(200);
    for (int k = 0; k < 8; k++) EXPECT_EQ(enemies[k].kind, 0) << k;
    EXPECT_EQ(enemies[8].kind, 1);
    // The expected sparkles are eight, one per cleared slot, plus 48 for the spiral.
    EXPECT_EQ(sparkles.count, 8 + 48) << "one per slot, then the spiral";
}

TEST(BossShots, SpawnStopsAtSixtyFourAndAFullFanLosesWhatDoesNotFit) {
    open_arena();
    place_boss(2, 150, 112);
    // Seventy spawns stop at capacity. The first shot sits at 150 - 16 = 134 and 112 + 48 = 160.
    for (int i = 0; i < 70; i++) spawn_boss_shot(1, 0, 0);
    EXPECT_EQ(boss_shots.count, BOSS_SHOT_CAPACITY);
    EXPECT_EQ(boss_shots.x[0], 150 - 16) << "centred on the front edge, facing left";
    EXPECT_EQ(boss_shots.y[0], 112 + 48);
    // With only three free slots, the burst fills up to 64 and the rest of the fan is dropped. It
    // also sends the boss into state 5 at x 320.
    boss_shots.count = 61;
    fire_boss_burst(1);
    EXPECT_EQ(boss_shots.count, 64);
    EXPECT_EQ(boss_shots.x[61], 150 + 16) << "a burst starts from the middle";
    EXPECT_EQ(boss_shots.y0[61], 0) << "a straight shot";
    EXPECT_EQ(boss.state, 5);
    EXPECT_EQ(boss.x, 320);
}

TEST(BossShots, PathsAndRemoval) {
    // A boss-1 throw lives 63 frames even on the screen.
    open_arena();
    place_boss(1, 200, 100);
    // The heroine is far away, so the throw is removed only by its age. It survives 63 updates and
    // is gone on the 64th.
    put_heroine(20, 40);
    spawn_boss_shot(1, 1, 0);
    for (int i = 0; i < 63; i++) update_boss_shots();
    ASSERT_EQ(boss_shots.count, 1);
    EXPECT_GT(boss_shots.y[0], 100) << "it sweeps along its arc";
    update_boss_shots();
    EXPECT_EQ(boss_shots.count, 0);

    // A boss-2 aimed shot above a lower heroine stops descending at y 160.
    open_arena();
    place_boss(2, 240, 100);
    put_heroine(0, 200);
    // A shielded heroine who is also invulnerable loses nothing when touched (see
    // ContactWithTheHeroine), so the shot can keep flying.
    player.invulnerable = 100;
    player_shield = 1;
    spawn_boss_shot(0, 0, 0);
    boss_shots.x0[0] = -1;
    for (int i = 0; i < 40; i++) update_boss_shots();
    ASSERT_EQ(boss_shots.count, 1);
    EXPECT_EQ(boss_shots.y[0], 160);
    EXPECT_EQ(boss_shots.dy[0], 0);
    EXPECT_LT(boss_shots.x[0], 200) << "it flies towards its side";

    // A held boss-5 shot keeps its place while the one before it leaves the screen.
    open_arena();
    place_boss(5, 200, 112);
    put_heroine(20, 40);
    spawn_boss_shot(20, 0, 0);
    // Moving the first shot to x 310 makes it leave on the next update. The held shot then moves
    // down into slot 0, its position unchanged and its age now 1.
    boss_shots.x[0] = 310;
    spawn_boss_shot(0, 0, 0);
    const int held_x = boss_shots.x[1], held_y = boss_shots.y[1];
    update_boss_shots();
    ASSERT_EQ(boss_shots.count, 1);
    EXPECT_EQ(boss_shots.x[0], held_x);
    EXPECT_EQ(boss_shots.y[0], held_y);
    EXPECT_EQ(boss_shots.age[0], 1);

    // A defeated boss's shots are dropped.
    boss.hit_points = 0;
    // With no hit points left, all live shots are cleared in one update.
    update_boss_shots();
    EXPECT_EQ(boss_shots.count, 0);
}

TEST(BossShots, ContactWithTheHeroine) {
    struct Case {
        const char* what;
        int shield, invulnerable, dying_before;
        int health, dying_after;
    };
    // Starting from health 5, an unshielded heroine dies even while invulnerable. A shielded one
    // drops to 3, or stays at 5 if she is also invulnerable. If she is already dying, nothing
    // changes.
    const Case cases[] = {
        {"an unprotected heroine dies", 0, 0, 0, 0, 1},
        {"even while invulnerable", 0, 30, 0, 0, 1},
        {"a protected one loses two", 1, 0, 0, 3, 0},
        {"a protected invulnerable one nothing", 1, 30, 0, 5, 0},
        {"a dying one is not tested again", 0, 0, 1, 5, 1},
    };
    for (const Case& c : cases) {
        open_arena();
        place_boss(2, 200, 100);
        put_heroine(100, 150);
        player.health = 5;
        player_shield = c.shield;
        player.invulnerable = c.invulnerable;
        dying = c.dying_before;
        spawn_boss_shot(0, 0, 1);
        boss_shots.x[0] = 100;
        boss_shots.y[0] = 140;  // its box (104..124, 144..164) overlaps hers
        boss_shots.y0[0] = 0;
        update_boss_shots();
        EXPECT_EQ(player.health, c.health) << c.what;
        EXPECT_EQ(dying != 0, c.dying_after != 0) << c.what;
        EXPECT_EQ(boss_shots.count, 1) << c.what << ": the shot stays";
    }

    // Boss 2's shot box is (x + 4 .. x + 28, y + 4 .. y + 28), hers (104 .. 120, 150 .. 174):
    // a shot touching one of her edges hits her, one pixel further out it misses.
    struct EdgeCase {
        const char* what;
        int x, y, hits;
    };
    const EdgeCase edges[] = {
        {"touching her left edge", 76, 140, 1},   {"one pixel left of it", 75, 140, 0},
        {"touching her right edge", 116, 140, 1}, {"one pixel right of it", 117, 140, 0},
        {"touching her top", 100, 122, 1},        {"one pixel above it", 100, 121, 0},
        {"touching her feet", 100, 170, 1},       {"one pixel below them", 100, 171, 0},
    };
    for (const EdgeCase& c : edges) {
        open_arena();
        place_boss(2, 200, 100);
        put_heroine(100, 150);
        player_shield = 0;
        player.invulnerable = 0;
        dying = 0;
        spawn_boss_shot(0, 0, 1);
        boss_shots.x[0] = c.x;
        boss_shots.y[0] = c.y;
        boss_shots.y0[0] = 0;  // a straight shot that stays where it is
        update_boss_shots();
        ASSERT_EQ(boss_shots.count, 1) << c.what;
        // For example, x 76 puts the shot box's right edge at 104, which is her left edge, so she
        // is hit; x 75 leaves it at 103 and misses. Vertically, y 122 puts the box bottom at 150,
        // her top.
        EXPECT_EQ(dying, c.hits) << c.what;
    }
}

TEST(BossArena, StructuresOfBosses1And2) {
    // Every cell from row - 1 to row + 1 and column to column + 3, before the blocks are taken
    // away again; -1 is a cell the structure leaves alone.
    struct Case {
        const char* what;
        int boss, column, row;
        int cells[3][4];
    };
    const Case cases[] = {
        {"boss 1", 1, 6, 15, {{-1, -1, -1, -1}, {67, 111, 68, -1}, {113, 74, 114, -1}}},
        {"boss 2", 2, 10, 15, {{-1, -1, -1, -1}, {67, 69, 68, -1}, {65, 114, 66, -1}}},
        {"boss 2 at 18", 2, 18, 15, {{-1, 149, 150, -1}, {67, 70, 71, 68}, {65, 114, 115, 66}}},
        {"boss 1 at 18", 1, 18, 15, {{-1, -1, -1, -1}, {67, 111, 68, -1}, {113, 74, 114, -1}}},
    };
    constexpr uint16_t BEFORE = 7;  // what the cells held before
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_arena();
        boss_index = c.boss;
        auto cell = [&](int dc, int dr) -> uint16_t& {
            return level.tiles0[(c.column + dc) * 30 + c.row + dr];
        };
        // Filling a border one column wider on each side with 7 shows that the structure writes
        // nothing outside its four columns.
        for (int dr = -1; dr <= 1; dr++)
            for (int dc = -1; dc <= 4; dc++) cell(dc, dr) = BEFORE;
        place_arena_blocks(c.column, c.row);
        for (int dr = -1; dr <= 1; dr++) {
            for (int dc = -1; dc <= 4; dc++) {
                const int want = dc < 0 || dc > 3 ? -1 : c.cells[dr + 1][dc];
                EXPECT_EQ(cell(dc, dr), want < 0 ? BEFORE : want)
                    << "placed, cell " << dc << ", " << dr;
                // level_loaded must stay zero here, so only the working map in level.tiles0 is
                // changed.
                EXPECT_EQ(level_loaded.tiles0[(c.column + dc) * 30 + c.row + dr], 0)
                    << "only the working map";
            }
        }
        // Clearing zeroes exactly the cells the structure placed and leaves every -1 cell at 7.
        clear_arena_blocks(c.column, c.row);
        for (int dr = -1; dr <= 1; dr++) {
            for (int dc = -1; dc <= 4; dc++) {
                const int want = dc < 0 || dc > 3 ? -1 : c.cells[dr + 1][dc];
                EXPECT_EQ(cell(dc, dr), want < 0 ? BEFORE : 0)
                    << "cleared, cell " << dc << ", " << dr;
            }
        }
    }
    open_arena();
    boss_index = 3;
    place_arena_blocks(10, 15);
    EXPECT_EQ(level.tiles0[10 * 30 + 15], 0) << "other bosses have no structures";
    boss_index = 1;
    // The anchor cell 398 * 30 + 29 still receives its 67, while the cells that would fall past
    // the map are skipped.
    place_arena_blocks(398, 29);  // cells past the map are left alone
    EXPECT_EQ(level.tiles0[398 * 30 + 29], 67);
}

TEST(BossStepper, AFourFrameStateShowsEachFrameForTenFramesThenAsksTheAI) {
    open_arena();
    place_boss(0, 160, 144);
    put_heroine(0, 40);
    boss.state = 3;  // the attack: boss 0's AI ends it with a walk
    for (int frame = 1; frame < 40; frame++) {
        step_boss_animation(1);
        ASSERT_EQ(boss.state, 3) << frame;
        // Each step lasts 10 calls, so state_time is frame / 10; for example, frame 39 gives 3.
        // The 40th call ends the four-frame state.
        ASSERT_EQ(boss.state_time, frame / 10) << frame;
    }
    step_boss_animation(1);
    // Boss 0's AI turns the finished attack into a walk and resets the countdown to 10.
    EXPECT_EQ(boss.state, 2);
    EXPECT_EQ(boss.state_time, 0);
    EXPECT_EQ(boss_anim_timer, 10);

    // Without the AI (get-ready) the same state starts again.
    place_boss(0, 160, 144);
    boss.state = 3;
    // With the argument 0, forty calls wrap the same state back to t 0, and attack_timer is
    // expected at 0 afterwards.
    for (int frame = 0; frame < 40; frame++) step_boss_animation(0);
    EXPECT_EQ(boss.state, 3);
    EXPECT_EQ(boss.state_time, 0);
    EXPECT_EQ(boss.attack_timer, 0);
}

TEST(BossStepper, TheDialogueFormLoopsTheStateWithoutChangingIt) {
    open_arena();
    place_boss(6, 0, 72);
    boss.state = 3;  // 16 frames
    boss_anim_timer = 1;
    // With the countdown at 1, the first call already steps and every 10 calls after that step
    // again. So 161 calls make 17 steps, and 17 wraps to 1 in a 16-frame state, while x stays at
    // 0.
    for (int frame = 0; frame < 161; frame++) loop_boss_animation();
    EXPECT_EQ(boss.state, 3);
    EXPECT_EQ(boss.state_time, 1) << "17 steps wrap at 16";
    EXPECT_EQ(boss.x, 0);
}

TEST(BossStepper, OwnSequencesOfBosses1To5) {
    // Boss 1 comes back into the arena at its eighth step, flashing.
    open_arena();
    place_boss(1);
    // A hit of 24 takes boss 1 from 96 to its threshold, which puts it in state 5.
    damage_boss(24);
    ASSERT_EQ(boss.state, 5);
    // Eighty calls at 10 per step reach the eighth step. It returns in state 1 flashing for 48,
    // with x somewhere in [16, 248).
    for (int frame = 0; frame < 79; frame++) step_boss_animation(1);
    EXPECT_EQ(boss.state, 5);
    step_boss_animation(1);
    EXPECT_EQ(boss.state, 1);
    EXPECT_EQ(boss.flash, 48);
    EXPECT_GE(boss.x, 16);
    EXPECT_LT(boss.x, 312 - 80 + 16);

    // Boss 4 burrows: underground it moves to a drawn place at its tenth step, and it is up
    // again at its 25th; its AI does not walk it meanwhile.
    place_boss(4, 200, 112);
    boss.state = 5;
    boss.state_time = 0;
    boss.speed = 8;
    boss_target_x = 300;
    script_rand({200});
    // place_boss leaves the countdown at 10, so the tenth step comes on the 100th call. There the
    // drawn 200 gives x = 200 % 192 + 16 = 24, and the target becomes 32.
    for (int frame = 0; frame < 99; frame++) step_boss_animation(1);
    EXPECT_EQ(boss.x, 200) << "before its tenth step";
    step_boss_animation(1);
    EXPECT_EQ(boss.state_time, 10);
    EXPECT_EQ(boss.x, 200 % 192 + 16);
    EXPECT_EQ(boss.fine_x, 16 * (200 % 192 + 16));
    EXPECT_EQ(boss_target_x, 32);
    int frames = 0;
    for (; frames < 300 && boss.state == 5; frames++) step_boss_animation(1);
    // It takes 150 more calls, or 15 steps, to go from step 10 to step 25.
    EXPECT_EQ(frames, 150) << "up at its 25th step";
    EXPECT_EQ(boss.state, 1);
    EXPECT_EQ(boss.state_time, 0);
    EXPECT_EQ(boss.x, 200 % 192 + 16) << "it did not move underground after its tenth step";
    EXPECT_EQ(boss.y, 112);

    // Boss 5 drops in from above at its eighth step, facing a drawn way, at a drawn place with a
    // drawn turn point, and lands exactly on its floor.
    struct Drop {
        int facing_draw, place_draw, target_draw;
        int facing, x, target_x;
    };
    // The draws come in the order facing, place, turn point. Facing draw 2 gives facing 0 and draw
    // 3 gives facing 1, with the x and target each case expects.
    const Drop drops[] = {
        {2, 50, 17, 0, 2 + 40 + 24, 320 - 80 - 1},
        {3, 49, 18, 1, 296 - 40 - 1, 80 + 24 + 2},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(testing::Message() << "facing " << d.facing);
        place_boss(5, 100, 112);
        boss.state = 5;
        boss.state_time = 0;
        boss_anim_timer = 10;
        boss.flash = 20;  // it shows no blink when it drops in
        script_rand({d.facing_draw, d.place_draw, d.target_draw});
        frames = 0;
        for (; frames < 100 && boss.state_time < 8; frames++) step_boss_animation(1);
        ASSERT_EQ(boss.state_time, 8) << "no eighth step in " << frames << " frames";
        // At its eighth step the boss sits at y -80, above the arena, and then falls until it
        // lands in state 2 at exactly y 112.
        EXPECT_EQ(boss.y, -80);
        EXPECT_EQ(boss.facing, d.facing);
        EXPECT_EQ(boss.x, d.x);
        EXPECT_EQ(boss.fine_x, 16 * d.x);
        EXPECT_EQ(boss_target_x, d.target_x);
        EXPECT_EQ(boss.flash, 0);
        for (frames = 0; frames < 2000 && boss.state == 5; frames++) step_boss_animation(1);
        EXPECT_EQ(boss.state, 2) << "it did not land within " << frames << " frames";
        EXPECT_EQ(boss.y, 112);
    }
}

TEST(BossStepper, VoruvodsFloorWaveCrossesTheArenaAndLeavesItWhole) {
    // A column counts as cracked when its row-21 tile is 60 or more. arena_whole expects rows 21
    // and 22 to match the loaded map again.
    auto cracked = [](int column) { return level.tiles0[column * 30 + 21] >= 60; };
    auto arena_whole = [] {
        for (int c = 0; c < 40; c++) {
            EXPECT_EQ(level.tiles0[c * 30 + 21], level_loaded.tiles0[c * 30 + 21]) << c;
            EXPECT_EQ(level.tiles0[c * 30 + 22], level_loaded.tiles0[c * 30 + 22]) << c;
        }
    };
    // Left to right.
    open_arena();
    place_boss(3, 100, 104);
    boss.state = 5;
    boss.state_time = 0;
    // A negative target sends the wave from left to right. With the countdown at 1, the first call
    // is step t 1, which cracks column 0 only.
    boss_target_x = -1;
    boss_anim_timer = 1;
    step_boss_animation(1);  // t = 1
    EXPECT_TRUE(cracked(0));
    EXPECT_FALSE(cracked(1));
    for (int t = 2; t <= 16; t++) step_boss_animation(1);
    // The band is 16 columns wide. At t 16, columns 0 to 15 are cracked and row 22 under column 3
    // holds 103. At t 17, column 0 is restored.
    for (int c = 0; c < 16; c++) EXPECT_TRUE(cracked(c)) << c;
    EXPECT_EQ(level.tiles0[3 * 30 + 22], 103);
    step_boss_animation(1);  // t = 17
    EXPECT_FALSE(cracked(0)) << "restored behind the band";
    for (int t = 18; t <= 40; t++) step_boss_animation(1);
    EXPECT_TRUE(cracked(39)) << "the band reaches the last column";
    // The band reaches column 39 at t 40, and by t 56 (40 + 16) it has left the arena.
    for (int t = 41; t <= 56; t++) step_boss_animation(1);
    arena_whole();

    // Right to left, and how the wave ends: the boss blinks, turns to a new target and waits
    // out its cooldown.
    struct Case {
        int facing, draw, target;
    };
    // With draw 95, facing 1 expects target 145 and facing 0 expects target 255.
    const Case cases[] = {{1, 95, 40 + 120 - 15}, {0, 95, 15 + 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing);
        open_arena();
        place_boss(3, 100, 104);
        boss.facing = c.facing;
        boss.state = 5;
        boss.state_time = 0;
        boss.attack_timer = 0;
        // A positive target starts the band at the last column and runs it leftward.
        boss_target_x = 1;
        boss_anim_timer = 1;
        step_boss_animation(1);  // t = 1
        EXPECT_TRUE(cracked(39)) << "the band starts at the last column";
        EXPECT_FALSE(cracked(38));
        for (int t = 2; t <= 40; t++) step_boss_animation(1);
        EXPECT_TRUE(cracked(0)) << "the band reaches the first column";
        EXPECT_FALSE(cracked(39)) << "restored behind the band";
        for (int t = 41; t <= 56; t++) step_boss_animation(1);
        arena_whole();
        script_rand({c.draw});
        int frames = 0;
        // Once the band is gone, the boss still needs more steps before state 5 ends, so the loop
        // is bounded at 200 calls.
        for (; frames < 200 && boss.state == 5; frames++) step_boss_animation(1);
        ASSERT_EQ(boss.state, 1) << "the wave did not end within " << frames << " frames";
        arena_whole();
        EXPECT_EQ(boss.flash, 48);
        EXPECT_EQ(boss_target_x, c.target);
        EXPECT_EQ(boss.attack_timer, 30 - 1) << "its cooldown, less the step that set it";
        EXPECT_EQ(boss_anim_timer, 10);
        EXPECT_EQ(boss.state_time, 0);
        EXPECT_EQ(boss.x, 100) << "it stands where the phase change put it";
    }
}

TEST(BossAI, WhileTheHeroineDiesTheBossFinishesItsStateAndRests) {
    open_arena();
    place_boss(0, 160, 144);
    dying = 1;
    // While the heroine is dying, a walk at t 2 keeps its speed, timers and countdown.
    boss.state = 2;
    boss.state_time = 2;
    boss.speed = 20;
    boss.attack_timer = 9;
    boss_timer = 7;
    boss_anim_timer = 3;
    update_boss_ai();
    EXPECT_EQ(boss.state, 2) << "still walking";
    EXPECT_EQ(boss.speed, 20);
    EXPECT_EQ(boss.attack_timer, 9);
    EXPECT_EQ(boss_timer, 7);
    EXPECT_EQ(boss_anim_timer, 3);
    // Once the walk's state_time reaches 4, the boss rests. It goes back to state 1 at t 0, with
    // speed and both timers cleared and the countdown back at 10.
    boss.state_time = 4;
    update_boss_ai();
    EXPECT_EQ(boss.state, 1);
    EXPECT_EQ(boss.state_time, 0);
    EXPECT_EQ(boss.speed, 0);
    EXPECT_EQ(boss.attack_timer, 0);
    EXPECT_EQ(boss_timer, 0);
    EXPECT_EQ(boss_anim_timer, 10);

    // A boss in its own sequence finishes it: boss 4 burrowed comes up at its 25th step.
    place_boss(4, 160, 112);
    boss.state = 5;
    boss.state_time = 12;
    boss.attack_timer = 0;
    boss_timer = 7;
    // A boss-specific sequence is not cut short by the rest. Boss 4 stays in state 5 at t 12, and
    // its boss_timer stays at 7.
    update_boss_ai();
    EXPECT_EQ(boss.state, 5) << "its own sequence runs to its end";
    EXPECT_EQ(boss.state_time, 12);
    EXPECT_EQ(boss_timer, 7);
    boss_anim_timer = 10;
    int frames = 0;
    for (; frames < 300 && boss.state == 5; frames++) step_boss_animation(1);
    // At 10 calls per step, 130 calls take it from t 12 to its 25th step.
    EXPECT_EQ(frames, 130) << "13 more steps";
    EXPECT_EQ(boss.state, 1);

    boss.hit_points = 0;
    boss.state = 2;
    boss.state_time = 9;
    // With zero hit points, the AI changes nothing, even though the heroine is still dying.
    update_boss_ai();
    EXPECT_EQ(boss.state, 2) << "a defeated boss is left alone";
}
