/*
 * Checks the contact rules of play: chained scoring, rubies, damage and death, enemy and boss
 * contacts, power-up pickups and firing. All of these work through shared globals. Each test
 * resets them with open_stage or boss_stage_with_boss and places the heroine with put_heroine. It
 * then calls one contact routine directly, or drives whole frames with run_frame, and checks the
 * globals afterwards. Globals such as score, combo, popups and enemies keep their values from one
 * test to the next, so a test that does not reset them sees what the previous one left.
 */
#include "gameplay/contacts.h"

#include <gtest/gtest.h>

#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/player.h"
#include "gameplay/shots.h"
#include "platform/input.h"
#include "support/boss_fixture.h"
#include "support/frame_driver.h"
#include "support/level_builder.h"

namespace {

// Loads a 100-wide level with ground laid along it and starts a test stage. It then puts score and
// lives back to 0 and 3 and value-initialises every enemy slot, because these globals outlive each
// test.
void open_stage() {
    LevelBuilder b(100);
    b.ground(0, 99, 20);
    load_built_level(b, 0);
    start_test_stage();
    score = 0;
    lives = 3;
    for (Enemy& e : enemies) e = Enemy{};
}

// Sets the pixel and the fine position together, fine being eight times the pixel value, so that x
// 105 gives fine_x 840 and both views stay consistent.
void put_heroine(int x, int y) {
    player.x = x;
    player.fine_x = 8 * x;
    player.y = y;
    player.fine_y = 8 * y;
}

TEST(Scoring, StompChainGivesDoublingPointsThenLives) {
    open_stage();
    struct Step {
        int score;
        int lives;
        int popup;
    };
    // Each chained award doubles: 50, 100, 200, 400 and 800 bring the score to 1550 after five.
    // From the sixth on, the award gives a life and popup kind 5 instead of points.
    const Step steps[] = {{50, 3, 0},   {150, 3, 1},  {350, 3, 2}, {750, 3, 3},
                          {1550, 3, 4}, {1550, 4, 5}, {1550, 5, 5}};
    for (const Step& s : steps) {
        award_points(10, 20, -1);
        EXPECT_EQ(score, s.score);
        EXPECT_EQ(lives, s.lives);
        EXPECT_EQ(popups.kind[popups.count - 1], s.popup);
    }
    combo = -1;  // a landing
    // After the landing resets combo, the chain starts over and this award is worth 50 again: 1550
    // + 50 = 1600.
    award_points(10, 20, -1);
    EXPECT_EQ(score, 1600);
}

TEST(Scoring, PointsPopupsAndCaps) {
    open_stage();
    // A third argument of 0 adds a plain 50 points with a popup. Kind 6 adds only its popup, so
    // two popups exist afterwards.
    award_points(1, 2, 0);
    EXPECT_EQ(score, 50);
    award_points(1, 2, 6);  // only shows the popup
    EXPECT_EQ(score, 50);
    EXPECT_EQ(popups.count, 2);
    EXPECT_EQ(popups.kind[1], 6);

    // The score is capped: 20 below MAX_SCORE plus 50 stops at MAX_SCORE.
    score = MAX_SCORE - 20;
    award_points(0, 0, 0);
    EXPECT_EQ(score, MAX_SCORE);

    lives = 99;
    player.health = 4;
    // With combo at 4 the next chained award is a life-giving step. At 99 lives neither lives nor
    // health change.
    combo = 4;
    award_points(0, 0, -1);
    EXPECT_EQ(lives, 99);
    EXPECT_EQ(player.health, 4);

    // With the popup list full, a chained award is dropped entirely: no points, and combo stays
    // where it was.
    popups.count = POPUP_CAPACITY;
    combo = 0;
    score = 0;
    award_points(0, 0, -1);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(combo, 0);
}

TEST(Scoring, RubyRule) {
    struct Case {
        int rubies, lives, health, count, no_life;
        int expect_rubies, expect_lives, expect_health, expect_orbit;
    };
    // Fields run rubies, lives, health, count, no_life, then the four expectations. The orbit
    // value 64 appears only when the count reaches a hundred and the rubies go back to 0. A
    // nonzero no_life lets them run on to 100 instead.
    const Case cases[] = {
        {99, 3, 2, 1, 0, 0, 4, 4, 64},    // a hundred rubies give a life and 2 health
        {99, 3, 2, 1, 1, 100, 3, 2, 0},   // not in a bonus stage
        {99, 99, 4, 1, 0, 0, 99, 4, 64},  // no life above 99, the orbit all the same
        {98, 98, 5, 1, 0, 99, 98, 5, 0},
        {10, 3, 5, -4, 0, 6, 3, 5, 0},  // rubies spilled by a dying heroine
    };
    for (const Case& c : cases) {
        rubies = c.rubies;
        lives = c.lives;
        player.health = c.health;
        extra_life_orbit = 0;
        add_rubies(1, c.count, c.no_life);
        EXPECT_EQ(rubies, c.expect_rubies);
        EXPECT_EQ(lives, c.expect_lives);
        EXPECT_EQ(player.health, c.expect_health);
        EXPECT_EQ(extra_life_orbit, c.expect_orbit);
    }
}

TEST(Damage, HealthRunsOutIntoDeath) {
    open_stage();
    // From the full health of 5, two points leave 3. The same hit starts 48 frames of
    // invulnerability, shows hurt frame 8, kicks her up at 30 and clears perfect_run.
    damage_player(2);
    EXPECT_EQ(player.health, 3);
    EXPECT_EQ(health_bar, 80);
    EXPECT_EQ(player.invulnerable, 48);
    EXPECT_EQ(player.frame, 8);
    EXPECT_EQ(jump_velocity, 30);
    EXPECT_EQ(perfect_run, 0);
    EXPECT_EQ(dying, 0);
    // Three points take the remaining 3 to 0 and set dying, even though the first hit's
    // invulnerability is still running.
    damage_player(3);
    EXPECT_EQ(player.health, 0);
    EXPECT_EQ(dying, 1);
    damage_player(3);  // nothing more once dying
    EXPECT_EQ(player.health, 0);
}

TEST(Damage, DelayedDeathBouncesSixFramesLater) {
    open_stage();
    // The death waits in hurt_bounce: she gets no kick now, and five frames pass without the hurt
    // frame.
    start_player_death(1, 0);
    EXPECT_EQ(dying, 1);
    EXPECT_EQ(hurt_bounce, 6);
    EXPECT_EQ(jump_velocity, 0);
    EXPECT_EQ(player.health, 0);
    run_frames(5, 0);
    EXPECT_EQ(player.frame, 0);
    // On the sixth frame the bounce happens. Frame 8 appears and invulnerability reads 47, one
    // below the 48 a hit sets.
    run_frame(0);
    EXPECT_EQ(player.frame, 8);
    EXPECT_EQ(player.invulnerable, 47);
}

// The heroine touching enemy slot 0 of the given kind with her top the given pixels above it.
void meet_enemy_above(int kind, int above, int jump_phase = 0) {
    open_stage();
    enemies[0] = Enemy{kind, 100, 100, -1, jump_phase, 0, 0};
    // A hopping enemy is drawn bounce_arc[jump_phase] pixels above its y for phases below 128, so
    // phase 64 puts its top at 100 - 56 = 44.
    const int top = 100 - (jump_phase < 128 ? bounce_arc[jump_phase] : 0);
    // x 105 overlaps the enemy at x 100, and y puts her top the requested number of pixels above
    // the enemy's drawn top.
    put_heroine(105, top - above);
}

// The heroine touching enemy slot 0 of the given kind, from above or from the side.
void meet_enemy(int kind, bool from_above, int jump_phase = 0) {
    // From above means her top is 20 pixels over the enemy's; from the side means level with it.
    meet_enemy_above(kind, from_above ? 20 : 0, jump_phase);
}

TEST(EnemyContact, KindsDecideBetweenStompAndHurt) {
    struct Case {
        const char* what;
        int kind;
        int above;  // pixels her top is above the enemy's
        int shield;
        int expect_kind;
        int expect_health;
        int expect_dying;
        int expect_score;
    };
    // Her top must be at least 17 pixels above for a stomp; at 16 it is a side contact. A side
    // contact costs 1 health, or nothing with the shield. Kinds 7 and 10 hurt even from above, 6
    // kills, 11 costs 2 when shielded, and 8 only turns into kind 3.
    const Case cases[] = {
        {"stomp", 1, 20, 0, -1, 5, 0, 50},
        {"17 above still stomps", 1, 17, 0, -1, 5, 0, 50},
        {"16 above is a side contact", 1, 16, 0, 1, 4, 0, 0},
        {"side contact costs 1", 1, 0, 0, 1, 4, 0, 0},
        {"protected side contact costs nothing", 1, 0, 1, 1, 5, 0, 0},
        {"kind 7 cannot be stomped", 7, 20, 0, 7, 4, 0, 0},
        {"kind 10 cannot be stomped", 10, 20, 0, 10, 4, 0, 0},
        {"kind 6 kills from above", 6, 20, 0, 6, 0, 1, 0},
        {"kind 11 costs 2 from above when protected", 11, 20, 1, 11, 3, 0, 0},
        {"kind 8 loses its shell first", 8, 20, 0, 3, 5, 0, 0},
    };
    for (const Case& c : cases) {
        meet_enemy_above(c.kind, c.above);
        player_shield = c.shield;
        touch_enemies(0);
        EXPECT_EQ(enemies[0].kind, c.expect_kind) << c.what;
        EXPECT_EQ(player.health, c.expect_health) << c.what;
        EXPECT_EQ(dying, c.expect_dying) << c.what;
        EXPECT_EQ(score, c.expect_score) << c.what;
        // Only cases where she was hurt or shielded check that invulnerability started and
        // perfect_run was cleared. A shielded side contact costs no health but still starts the 48
        // frames.
        if (c.expect_health != 5 || c.shield) {
            EXPECT_EQ(player.invulnerable, c.expect_health == 5 && !c.shield ? 0 : 48) << c.what;
            EXPECT_EQ(perfect_run, 0) << c.what;
        }
    }
}

TEST(EnemyContact, StompBouncesHigherWithJumpHeldAndChainsEnemies) {
    meet_enemy(1, true);
    // A second enemy, 5 pixels to the left and also overlapping her, is knocked out in the same
    // call as the chain's second link: 50 + 100 = 150. Knocked-out enemies carry their kind
    // negated.
    enemies[1] = Enemy{2, 95, 100, 1, 0, 0, 0};
    input_held = INPUT_JUMP;
    touch_enemies(0);
    EXPECT_EQ(jump_velocity, 32);
    EXPECT_EQ(jump_hold, 16);
    EXPECT_EQ(jump_locked, 1);
    EXPECT_EQ(player.frame, 7);
    EXPECT_EQ(enemies[0].kind, -1);
    EXPECT_EQ(enemies[0].anim_frame, 4);
    EXPECT_EQ(enemies[1].kind, -2);
    EXPECT_EQ(enemies[1].anim_frame, 5);
    EXPECT_EQ(score, 150);
    input_held = 0;
    // Without the jump button held, the stomp bounce is the plain 22.
    meet_enemy(1, true);
    touch_enemies(0);
    EXPECT_EQ(jump_velocity, 22);
}

TEST(EnemyContact, HoppingEnemyIsMetAndKnockedOutAtItsDrawnHeight) {
    meet_enemy(2, true, 64);  // 56 pixels up its arc
    touch_enemies(0);
    EXPECT_EQ(enemies[0].kind, -2);
    // The knocked-out enemy is moved to the height it was drawn at, 100 - 56, and its hop phase is
    // reset.
    EXPECT_EQ(enemies[0].y, 100 - 56);
    EXPECT_EQ(enemies[0].jump_phase, 0);
    // At its resting height the heroine above the arc misses it.
    meet_enemy(2, true, 64);
    // Her top at 80 would be a stomp over a grounded enemy at 100. This enemy is drawn 56 pixels
    // higher, so she does not meet it.
    put_heroine(105, 80);
    touch_enemies(0);
    EXPECT_EQ(enemies[0].kind, 2);
}

TEST(EnemyContact, FullPopupListStillKnocksOutButScoresNothing) {
    meet_enemy(1, true);
    // With the popup list full, the stomp still knocks the enemy out and bounces her at 22. Yet
    // there are no points, and combo stays at -1.
    popups.count = POPUP_CAPACITY;
    touch_enemies(0);
    EXPECT_EQ(enemies[0].kind, -1);
    EXPECT_EQ(jump_velocity, 22);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(combo, -1);
}

TEST(EnemyContact, NothingWhileInvulnerableOrWalkingOut) {
    meet_enemy(1, false);
    player.invulnerable = 10;
    touch_enemies(0);
    EXPECT_EQ(player.health, 5);
    meet_enemy(1, false);
    // The argument is the game state; once the level is done, contacts are ignored.
    touch_enemies(STATE_LEVEL_DONE);
    EXPECT_EQ(player.health, 5);
}

void boss_stage_with_boss(int x, int y) {
    open_stage();
    boss_index = 1;
    boss = BossState{};
    boss.x = x;
    boss.y = y;
    boss.width = 80;
    boss.height = 80;
    boss.hit_points = 96;
    boss.state = 1;
    // Fills every mask cell of the boss with body, so any overlap with its 80 by 80 box at 96 hit
    // points counts as a body touch.
    use_uniform_boss_masks(40, 16, MASK_BODY);
}

TEST(BossContact, BodyCostsThreeHealthOrTwoWhenProtected) {
    const int shields[] = {0, 1};
    const int expected[] = {2, 3};
    for (int i = 0; i < 2; ++i) {
        boss_stage_with_boss(100, 60);
        player_shield = shields[i];
        // At (90, 100) she overlaps the box that starts at (100, 60). The body costs 3 health,
        // leaving 2, or 2 with the shield, leaving 3.
        put_heroine(90, 100);
        EXPECT_EQ(touch_boss(0), 0);
        EXPECT_EQ(player.health, expected[i]);
    }
    boss_stage_with_boss(100, 60);
    // The existing comment stands; health stays at 5.
    boss.flash = 5;  // a flashing boss can't be touched
    put_heroine(90, 100);
    touch_boss(0);
    EXPECT_EQ(player.health, 5);
}

// The grid's rows fall into mask rows 4 (her feet), 3, 2 and 1 of a boss at (100, 60) with
// her at (100, 60); a weak spot is a stomp only in the feet row, anywhere higher it is nothing.
TEST(BossContact, AWeakSpotIsAStompOnlyUnderHerFeet) {
    struct Case {
        const char* what;
        int weak_row;
        int hit_points, jump_velocity, frame;
    };
    const Case cases[] = {
        {"under her feet: a stomp", 4, 92, 22, 7},
        {"at her waist: nothing", 3, 96, -5, 0},
        {"at her chest: nothing", 2, 96, -5, 0},
        {"at her head: nothing", 1, 96, -5, 0},
    };
    for (const Case& c : cases) {
        boss_stage_with_boss(100, 60);
        boss_phase_threshold = 72;
        boss.facing = 1;  // frame 0 of the masks
        use_uniform_boss_masks(40, 16, MASK_EMPTY);
        // Marks all four columns of one mask row as a weak spot in frame 0, the rest being empty.
        // A stomp in row 4 takes 4 hit points (96 to 92), bounces her at 22 and shows frame 7.
        for (int column = 0; column < 4; ++column)
            set_boss_mask_cell(0, c.weak_row, column, MASK_WEAK_SPOT);
        put_heroine(100, 60);
        player.frame = 0;
        // A velocity of -5 is left as it is when no stomp happens.
        jump_velocity = -5;
        touch_boss(0);
        EXPECT_EQ(boss.hit_points, c.hit_points) << c.what;
        EXPECT_EQ(jump_velocity, c.jump_velocity) << c.what;
        EXPECT_EQ(player.frame, c.frame) << c.what;
        EXPECT_EQ(player.health, 5) << c.what;
    }
}

TEST(BossContact, VazedorStrikesOneWidthFurtherOnItsFacingSide) {
    // The boss covers x 200..279; the heroine stands clear of it on one side.
    struct Case {
        const char* what;
        int boss_index;
        int state;
        int state_time;
        int facing;
        int heroine_x;
        int health;
    };
    // Facing 1 is left. The strike reaches 80 pixels past the box on the facing side, so x 140 is
    // hit facing left and x 290 facing right. The hit costs 3 health, and only with boss_index 4,
    // state 4 and state_time of at least 2.
    const Case cases[] = {
        {"facing left, she is on its left", 4, 4, 2, 1, 140, 2},
        {"facing right, she is on its right", 4, 4, 2, 0, 290, 2},
        {"facing right, she is on its left", 4, 4, 2, 0, 140, 5},
        {"the first two frames of the strike", 4, 4, 1, 1, 140, 5},
        {"another state", 4, 3, 2, 1, 140, 5},
        {"another boss", 3, 4, 2, 1, 140, 5},
    };
    for (const Case& c : cases) {
        boss_stage_with_boss(200, 60);
        boss_index = c.boss_index;
        boss.state = c.state;
        boss.state_time = c.state_time;
        boss.facing = c.facing;
        put_heroine(c.heroine_x, 100);
        touch_boss(0);
        EXPECT_EQ(player.health, c.health) << c.what;
    }
}

TEST(BossContact, DefeatedBossEndsTheStage128CallsLater) {
    boss_stage_with_boss(400, 60);
    damage_boss(96);
    ASSERT_EQ(boss.hit_points, 0);
    ASSERT_EQ(boss.flash, 128);
    FrameOptions options;
    options.boss_stage = 1;
    // Frames 1 to 127 return 0 and the 128th returns PLAYER_FINISHED, matching the flash of 128
    // set at defeat.
    for (int i = 0; i < 127; ++i) ASSERT_EQ(run_frame(0, options), 0) << i;
    EXPECT_EQ(run_frame(0, options), PLAYER_FINISHED);
}

void drop_item(int kind, int x, int y) {
    // Puts one item of the given kind in slot 0 at the given spot. Picking it up sets the slot's
    // state to -1; out of reach it stays 0.
    powerup_items[0] = PowerUpItem{NO_ITEM_CELL, x, y, 1, 0, kind};
}

TEST(PowerUps, PickupSequenceWrapsThreeTimesThenStops) {
    open_stage();
    next_powerup_kind = 0;
    power_level = 0;
    // The kinds run 1 to 5 once, then alternate 4 and 5, and power_level rises each time the
    // sequence wraps. The third wrap reaches level 3, and the next kind goes to 0 and then stays
    // at -1.
    const int expected_next[] = {1, 2, 3, 4, 5, 4, 5, 4, 5, 0, -1, -1};
    const int expected_level[] = {0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 3};
    for (int i = 0; i < 12; ++i) {
        drop_item(1, player.x, player.y);
        take_powerups();
        EXPECT_EQ(next_powerup_kind, expected_next[i]) << i;
        EXPECT_EQ(power_level, expected_level[i]) << i;
        EXPECT_EQ(powerup_items[0].state, -1);
        EXPECT_EQ(powerup_flash, 48);
    }
}

TEST(PowerUps, EffectsByKind) {
    open_stage();
    // A first kind 0 powers her up and a second gives the shield. Offsets of 19 and 23, or -19 and
    // -15, are within reach, while 20 to the side is not.
    drop_item(0, player.x + 19, player.y + 23);
    take_powerups();
    EXPECT_EQ(player_powered, 1);
    EXPECT_EQ(player_shield, 0);
    drop_item(0, player.x - 19, player.y - 15);
    take_powerups();
    EXPECT_EQ(player_shield, 1);
    drop_item(3, player.x, player.y);
    take_powerups();
    EXPECT_EQ(player_weapon, 3);

    // Kind 4 moves the stage start 20000 ms later, from 1000 to 21000, and shows popup kind 6.
    stage_start_ms = 1000;
    drop_item(4, player.x, player.y);
    take_powerups();
    EXPECT_EQ(stage_start_ms, 21000u);
    EXPECT_EQ(popups.kind[popups.count - 1], 6);

    // At 99 lives kind 5 does nothing and adds no popup. Below that it adds a life and one health,
    // 4 to 5.
    lives = 99;
    const int popup_count = popups.count;
    drop_item(5, player.x, player.y);
    take_powerups();
    EXPECT_EQ(lives, 99);
    EXPECT_EQ(popups.count, popup_count);
    lives = 4;
    player.health = 4;
    drop_item(5, player.x, player.y);
    take_powerups();
    EXPECT_EQ(lives, 5);
    EXPECT_EQ(player.health, 5);

    drop_item(1, player.x + 20, player.y);  // out of reach
    take_powerups();
    EXPECT_EQ(powerup_items[0].state, 0);
}

TEST(Fire, ShotsLeaveFromTheFacingSideWithACooldown) {
    open_stage();
    put_heroine(100, 80);
    player_weapon = 1;
    input_held = INPUT_FIRE;
    update_fire();
    ASSERT_EQ(player_shot_count, 1);
    // Facing right, the shot starts 20 pixels ahead and 8 below her, in 1024ths of a pixel. It
    // flies with direction 0 and has no target (-16), and the cooldown is set to 20.
    EXPECT_EQ(player_shots[0].fine_x, 120 * 1024);
    EXPECT_EQ(player_shots[0].fine_y, 88 * 1024);
    EXPECT_EQ(player_shots[0].direction, 0);
    EXPECT_EQ(player_shots[0].kind, 1);
    EXPECT_EQ(player_shots[0].target, -16);
    EXPECT_EQ(shot_cooldown, 20);
    // Twenty more calls with the button held only run the cooldown down from 20 to 0, so no second
    // shot is fired.
    for (int i = 0; i < 20; ++i) update_fire();
    EXPECT_EQ(player_shot_count, 1);
    EXPECT_EQ(shot_cooldown, 0);
    player.facing = 1;
    update_fire();
    EXPECT_EQ(player_shot_count, 2);
    // Facing left, the shot leaves 4 pixels right of her x and flies with direction 256.
    EXPECT_EQ(player_shots[1].fine_x, 104 * 1024);
    EXPECT_EQ(player_shots[1].direction, 256);

    // With MAX_PLAYER_SHOTS already out, no shot is added even with the cooldown at 0.
    player_shot_count = MAX_PLAYER_SHOTS;
    shot_cooldown = 0;
    update_fire();
    EXPECT_EQ(player_shot_count, MAX_PLAYER_SHOTS);

    player_shot_count = 0;
    shot_cooldown = 5;
    input_held = 0;  // the cooldown runs down without the button too
    update_fire();
    EXPECT_EQ(shot_cooldown, 4);
    // While she shows hurt frame 8, firing does nothing.
    player.frame = 8;
    input_held = INPUT_FIRE;
    shot_cooldown = 0;
    update_fire();
    EXPECT_EQ(player_shot_count, 0);
}

TEST(Fire, HomingShotTakesTheNearestEnemyAhead) {
    struct Placed {
        int kind, x, y;
    };
    struct Case {
        const char* what;
        int facing;
        std::vector<Placed> placed;
        int target;
    };
    // In the tie case, enemies at y 110 and 90 are both 10 from her y of 100, so the lower slot
    // wins. Kinds 7 and 10 and knocked-out negative kinds are never targets.
    const Case cases[] = {
        {"nearest wins", 0, {{1, 200, 100}, {1, 150, 100}, {1, 300, 100}}, 1},
        {"lower slot on a tie", 0, {{1, 150, 110}, {1, 150, 90}}, 0},
        {"behind her does not count", 0, {{1, 50, 100}}, -1},
        {"same x counts facing right", 0, {{1, 100, 120}}, 0},
        {"same x counts facing left", 1, {{1, 100, 120}}, 0},
        {"out of range", 0, {{1, 342, 100}, {1, 150, 249}}, -1},
        {"standing kinds and knocked-out ones are no targets",
         0,
         {{7, 150, 100}, {10, 150, 100}, {-1, 150, 100}},
         -1},
        {"below the screen is no target", 0, {{1, 150, 240}}, -1},
    };
    for (const Case& c : cases) {
        open_stage();
        put_heroine(100, 100);
        player.facing = c.facing;
        for (size_t i = 0; i < c.placed.size(); ++i)
            enemies[i] = Enemy{c.placed[i].kind, c.placed[i].x, c.placed[i].y, 0, 0, 0, 0};
        EXPECT_EQ(find_homing_target(), c.target) << c.what;
        player_weapon = 3;
        input_held = INPUT_FIRE;
        shot_cooldown = 0;
        player_shot_count = 0;
        update_fire();
        // Weapon 3 fires a kind 3 shot aimed at the found slot. Without a target it fires kind 2
        // with target -16.
        EXPECT_EQ(player_shots[0].kind, c.target >= 0 ? 3 : 2) << c.what;
        EXPECT_EQ(player_shots[0].target, c.target >= 0 ? c.target : -16) << c.what;
    }
}

}  // namespace

namespace {

TEST(EnemyContact, FallingOntoAnEnemyStompsItDuringTheUpdate) {
    open_stage();
    // The enemy's y is 18 pixels above y 160 and she starts from y 60 above it. The loop stops
    // when a stomp negates its kind or after 100 frames.
    enemies[0] = Enemy{1, 200, 160 - 18, -1, 0, 0, 0};
    put_heroine(198, 60);
    int frames = 0;
    while (enemies[0].kind > 0 && frames < 100) {
        run_frame(0);
        ++frames;
    }
    EXPECT_EQ(enemies[0].kind, -1) << "she never stomped the enemy";
    EXPECT_EQ(score, 50);
    // A stomp during the update bounces her upward and costs no health.
    EXPECT_GT(jump_velocity, 0);
    EXPECT_EQ(player.health, 5);
}

}  // namespace
