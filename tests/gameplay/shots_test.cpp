// The heroine's shots: their arcs, bounces, homing turns and hits, on small built maps.
#include "gameplay/shots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "support/boss_fixture.h"
#include "support/frame_driver.h"
#include "support/level_builder.h"

namespace {

// The ground row of the built maps.
constexpr int GROUND = 20;

// Sets up a built map with no boss and no enemies, a score of 0, three lives and a combo of -1,
// the value the tests expect before any chain.
void open_map(const std::function<void(LevelBuilder&)>& build, int columns = 40) {
    LevelBuilder b(columns);
    build(b);
    load_built_level(b, 0);
    boss_index = -1;
    start_test_stage();
    for (Enemy& e : enemies) e = Enemy{};
    score = 0;
    lives = 3;
    combo = -1;
}

void open_ground() {
    open_map([](LevelBuilder& b) { b.ground(0, 39, GROUND); });
}

// Appends a shot without a capacity check; pixel positions are scaled to fine units of 1/1024
// pixel. The last field, target, holds the hop timer for bouncing shots (negative while rising)
// and an enemy index for homing shots.
Shot& add_shot(int px, int py, int direction, int kind, int target) {
    Shot& s = player_shots[player_shot_count++];
    s = Shot{px * 1024, py * 1024, direction, kind, 0, target};
    return s;
}

// Shifting right by 10 turns fine units into pixels, rounding down.
int px_of(const Shot& s) {
    return s.fine_x >> 10;
}
int py_of(const Shot& s) {
    return s.fine_y >> 10;
}

TEST(ShotFlight, HopsRiseAboutThreeAndThirteenPixelsThenTheFallSpeedsUpToTwoPixels) {
    struct Case {
        int timer;
        int want_rise;
    };
    // A timer of -16 gives a small hop and -32 a high one.
    for (const Case& c : {Case{-16, 3}, Case{-32, 13}}) {
        open_map([](LevelBuilder&) {}, 80);
        add_shot(8, 40, 0, SHOT_BOUNCING, c.timer);
        int highest = 40 * 1024;
        int previous_y = player_shots[0].fine_y;
        int previous_x = player_shots[0].fine_x;
        int previous_step = -100000;
        int frames_falling = 0;
        for (int frame = 0; frame < 150; ++frame) {
            update_player_shots(0);
            ASSERT_EQ(player_shot_count, 1);
            const Shot& s = player_shots[0];
            EXPECT_EQ(s.fine_x - previous_x, 2048) << "two pixels to the right each frame";
            const int step = s.fine_y - previous_y;
            if (s.fine_y < highest) highest = s.fine_y;
            if (step > 0) {
                ++frames_falling;
                // The -100000 start lets the first falling step pass this check.
                EXPECT_GE(step, previous_step) << "the fall only speeds up";
                EXPECT_LE(step, 2048);
                if (frames_falling >= 128) {
                    EXPECT_EQ(step, 2048) << "full speed after 128 frames";
                }
            }
            previous_step = step;
            previous_x = s.fine_x;
            previous_y = s.fine_y;
        }
        // Adding 512 before the shift rounds the rise to the nearest pixel.
        EXPECT_EQ((40 * 1024 - highest + 512) >> 10, c.want_rise) << "timer " << c.timer;
        EXPECT_EQ(player_shots[0].kind, SHOT_BOUNCING);
    }
}

// On each rising frame the y step is twice the sine of a 512-step circle at angle 512 + t. For t
// from -16 up, that angle is just under a full turn, so the sine is negative and the shot moves
// up. After 16 frames the timer is 128.
TEST(ShotFlight, FollowsTheSineTableOnItsRise) {
    open_map([](LevelBuilder&) {}, 80);
    add_shot(8, 40, 0, SHOT_BOUNCING, -16);
    int y = player_shots[0].fine_y;
    for (int t = -16; t < 0; ++t) {
        update_player_shots(0);
        const int sine =
            static_cast<int>(std::trunc(1024.0 * std::sin(2.0 * M_PI * (512 + t) / 512)));
        y += 2 * sine;
        EXPECT_EQ(player_shots[0].fine_y, y) << "timer " << t;
    }
    EXPECT_EQ(player_shots[0].target, 128) << "the fall starts";
}

TEST(ShotBounces, KindChangesAtWallsAndOnTheGround) {
    struct Case {
        const char* what;
        int px, py, direction, kind, timer;
        bool wall;  // a wall at column 20, rows 0..19
        int frames;
        bool ends;
        int want_kind, want_timer, want_direction;
    };
    // Headings are in 512ths of a turn, with 0 right and 256 left. The wall at column 20 covers
    // pixels 160 to 167, so a shot at x 140 heading right meets it within 6 frames, during which
    // its timer counts up from -32 to -26.
    const Case cases[] = {
        {"a falling last bounce ends on the ground", 100, 150, 0, SHOT_LAST_BOUNCE, 0, false, 2,
         true, 0, 0, 0},
        {"a falling bouncing shot bounces and loses a kind", 100, 150, 0, SHOT_BOUNCING, 0, false,
         2, false, SHOT_LAST_BOUNCE, -32, 0},
        {"a bouncing shot reverses at a wall", 140, 60, 0, SHOT_BOUNCING, -32, true, 6, false,
         SHOT_LAST_BOUNCE, -26, 256},
        {"a bouncing shot going left reverses too", 178, 60, 256, SHOT_BOUNCING, -32, true, 6,
         false, SHOT_LAST_BOUNCE, -26, 0},
        {"a last bounce ends at a wall", 140, 60, 0, SHOT_LAST_BOUNCE, -32, true, 6, true, 0, 0, 0},
        {"a last bounce ends at the map's left edge", 3, 60, 256, SHOT_LAST_BOUNCE, -32, false, 3,
         true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        open_map([&](LevelBuilder& b) {
            b.ground(0, 39, GROUND);
            if (c.wall) b.fill(20, 20, 0, GROUND - 1, BUILDER_SOLID);
        });
        add_shot(c.px, c.py, c.direction, c.kind, c.timer);
        for (int i = 0; i < c.frames; ++i) update_player_shots(0);
        // An ending shot leaves the list and leaves exactly one impact behind.
        if (c.ends) {
            EXPECT_EQ(player_shot_count, 0) << c.what;
            EXPECT_EQ(impacts.count, 1) << c.what;
            continue;
        }
        ASSERT_EQ(player_shot_count, 1) << c.what;
        EXPECT_EQ(player_shots[0].kind, c.want_kind) << c.what;
        EXPECT_EQ(player_shots[0].target, c.want_timer) << c.what;
        EXPECT_EQ(player_shots[0].direction, c.want_direction) << c.what;
        EXPECT_EQ(impacts.count, 0) << c.what;
    }
}

TEST(ShotBounces, ALastBounceEndsWithAnImpactWhereItLanded) {
    open_ground();
    add_shot(100, 150, 0, SHOT_LAST_BOUNCE, 0);
    update_player_shots(0);
    update_player_shots(0);
    ASSERT_EQ(impacts.count, 1);
    // Two frames from (100, 150) the impact sits at (104, 154), with a timer of 8.
    EXPECT_EQ(impacts.x[0], 104);
    EXPECT_EQ(impacts.y[0], 154);
    EXPECT_EQ(impacts.timer[0], 8);
}

TEST(HomingShots, AHomingShotAtAWallFallsBackToABounceKeepingItsSense) {
    open_map([](LevelBuilder& b) {
        b.ground(0, 39, GROUND);
        b.fill(20, 20, 0, GROUND - 1, BUILDER_SOLID);
    });
    // The enemy lies beyond the wall, so the shot reaches the wall while still homing on it.
    enemies[0] = Enemy{1, 250, 94, -1, 0, 0, 0};
    add_shot(140, 100, 0, SHOT_HOMING, 0);
    for (int i = 0; i < 6 && player_shots[0].kind == SHOT_HOMING; ++i) update_player_shots(0);
    ASSERT_EQ(player_shot_count, 1);
    EXPECT_EQ(player_shots[0].kind, SHOT_BOUNCING);
    // Falling back from homing, the shot gets the small hop timer of -16 and keeps heading right.
    EXPECT_EQ(player_shots[0].target, -16);
    EXPECT_EQ(player_shots[0].direction, 0);
}

TEST(HomingShots, TurnTowardsTheTargetAtTheTableBoundaries) {
    struct Case {
        const char* what;
        int enemy_x, enemy_y;
        int direction, want;
    };
    // The shot is at (100, 100); the target's centre is (enemy x + 12, enemy y + 6).
    const Case cases[] = {
        {"level right, straight", 200, 94, 0, 0},
        {"level right, slightly down", 200, 94, 1, 0},
        {"level right, last of the first octant", 200, 94, 63, 62},
        {"level right, slightly up", 200, 94, 448, 449},
        {"level right, wraps to 0", 200, 94, 511, 0},
        {"level right, steep: steers", 200, 94, 64, 60},
        {"level left, straight", 0, 94, 256, 256},
        {"level left, above 192", 0, 94, 193, 194},
        {"level left, at 192", 0, 94, 192, 193},
        {"level left, slightly down", 0, 94, 1, 2},
        {"level left, straight away turns one way", 0, 94, 0, 511},
        {"level left, slightly up", 0, 94, 511, 510},
        {"level left, up-left", 0, 94, 300, 299},
        {"level right, straight away turns one way", 200, 94, 256, 252},
        {"level right, up-left", 200, 94, 260, 264},
        {"level right, down-left with the target above", 200, 90, 252, 248},
        {"below right steers", 200, 194, 0, 4},
        {"below right, octant 1", 200, 194, 100, 96},
        {"above left steers", 0, 0, 256, 260},
        {"above left, octant 0", 0, 0, 10, 6},
    };
    // Each case runs one update and checks the new heading, which wraps from 511 to 0. Near the
    // target's line the heading moves one step; when steering it moves four, as in 64 to 60 or 0
    // to 4.
    for (const Case& c : cases) {
        open_map([](LevelBuilder&) {});
        enemies[0] = Enemy{1, c.enemy_x, c.enemy_y, -1, 0, 0, 0};
        add_shot(100, 100, c.direction, SHOT_HOMING, 0);
        update_player_shots(0);
        ASSERT_EQ(player_shot_count, 1) << c.what;
        EXPECT_EQ(player_shots[0].kind, SHOT_HOMING) << c.what;
        EXPECT_EQ(player_shots[0].direction, c.want) << c.what;
    }
}

// A shot level with its target and heading straight away from it (half a turn off) turns one
// fixed way and comes round to hit it instead of flipping between two headings and flying off.
TEST(HomingShots, AShotHeadingStraightAwayFromALevelTargetComesRound) {
    struct Case {
        int direction;
        int shot_x;
        int enemy_x;
    };
    const Case cases[] = {
        {0, 300, 100},    // target left, heading right
        {511, 300, 100},  // one step off it
        {256, 100, 300},  // target right, heading left
    };
    for (const Case& c : cases) {
        open_map([](LevelBuilder&) {}, 100);
        enemies[0] = Enemy{1, c.enemy_x, 94, 0, 0, 0, 0};
        add_shot(c.shot_x, 100, c.direction, SHOT_HOMING, 0);
        // Up to 600 updates, stopping once the shot leaves the list. Success means the enemy was
        // knocked out (kind below 0) by this shot.
        for (int i = 0; i < 600 && player_shot_count > 0; ++i) update_player_shots(0);
        EXPECT_LT(enemies[0].kind, 0) << "direction " << c.direction;
        EXPECT_EQ(player_shot_count, 0) << "direction " << c.direction;
    }
}

TEST(HomingShots, ATargetKnockedOutBySomethingElseLeavesAPlainBounce) {
    for (const int direction : {200, 100}) {
        open_map([](LevelBuilder&) {});
        // Enemy 3 is already knocked out (kind -1) when the shot aims for it.
        enemies[3] = Enemy{-1, 200, 94, 1, 0, 5, 0};
        add_shot(100, 100, direction, SHOT_HOMING, 3);
        const int y = player_shots[0].fine_y;
        update_player_shots(0);
        ASSERT_EQ(player_shot_count, 1);
        EXPECT_EQ(player_shots[0].kind, SHOT_BOUNCING);
        EXPECT_EQ(player_shots[0].target, -32);
        // A heading of 200 is in the left half of the turn, so it becomes 256 (left); 100 is in
        // the right half and becomes 0 (right).
        EXPECT_EQ(player_shots[0].direction, direction == 200 ? 256 : 0);
        EXPECT_EQ(player_shots[0].fine_y, y) << "it goes on level";
    }
}

TEST(ShotHits, ArmouredEnemiesDeflectShotsWhichLoseAKindAndHop) {
    for (const int kind : {SHOT_BOUNCING, SHOT_LAST_BOUNCE}) {
        open_map([](LevelBuilder&) {});
        // Kind 2 is armoured: the shot is deflected and the enemy keeps its kind.
        enemies[0] = Enemy{2, 90, 95, -1, 0, 0, 0};
        add_shot(100, 100, 0, kind, -16);
        update_player_shots(0);
        ASSERT_EQ(player_shot_count, 1);
        // A last bounce stays a last bounce rather than dropping further; either kind comes away
        // with the high hop timer of -32.
        EXPECT_EQ(player_shots[0].kind, SHOT_LAST_BOUNCE) << "never below the last bounce";
        EXPECT_EQ(player_shots[0].target, -32);
        EXPECT_EQ(player_shots[0].direction, 0);
        EXPECT_EQ(enemies[0].kind, 2);
        EXPECT_EQ(score, 0);
    }
}

TEST(ShotHits, BobbingEnemiesLetShotsThroughToTheNextOne) {
    open_map([](LevelBuilder&) {});
    // Kinds 7 and 10 share the spot with a kind 1 enemy at index 2. The shot passes the first two
    // and knocks out the third.
    enemies[0] = Enemy{7, 90, 95, 0, 0, 0, 0};
    enemies[1] = Enemy{10, 90, 95, 0, 0, 0, 0};
    enemies[2] = Enemy{1, 90, 95, 1, 0, 0, 0};
    add_shot(100, 100, 0, SHOT_BOUNCING, -16);
    update_player_shots(0);
    EXPECT_EQ(player_shot_count, 0);
    EXPECT_EQ(enemies[0].kind, 7);
    EXPECT_EQ(enemies[1].kind, 10);
    EXPECT_EQ(enemies[2].kind, -1);
    // A knocked-out enemy has kind -1 and animation frame 5, and pays 50 points with a popup of
    // kind 0 at its x.
    EXPECT_EQ(enemies[2].anim_frame, 5);
    EXPECT_EQ(score, 50);
    ASSERT_EQ(popups.count, 1);
    EXPECT_EQ(popups.kind[0], 0);
    EXPECT_EQ(popups.x[0], 90);
}

TEST(ShotHits, AShelledEnemyLosesItsShellWithoutPoints) {
    open_map([](LevelBuilder&) {});
    enemies[0] = Enemy{8, 90, 95, 1, 0, 0, 0};
    add_shot(100, 100, 0, SHOT_BOUNCING, -16);
    update_player_shots(0);
    EXPECT_EQ(player_shot_count, 0);
    // A shot turns kind 8 into kind 3 and is used up, with no points and no popup.
    EXPECT_EQ(enemies[0].kind, 3);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(popups.count, 0);
}

TEST(ShotHits, AHoppingEnemyIsHitAtItsArcAndLandsWhereItWasHit) {
    open_map([](LevelBuilder&) {});
    enemies[0] = Enemy{1, 90, 151, -1, 32, 0, 0};   // its top is at 151 - 39 = 112
    enemies[1] = Enemy{1, 90, 100, -1, 140, 0, 0};  // waiting to hop: shots pass
    add_shot(100, 110, 0, SHOT_BOUNCING, -16);
    add_shot(100, 100, 0, SHOT_BOUNCING, -16);
    update_player_shots(0);
    EXPECT_EQ(enemies[0].kind, -1);
    EXPECT_EQ(enemies[0].y, 112);
    // The hop is cancelled where the enemy was hit: y is set to 112 and the phase to 0.
    EXPECT_EQ(enemies[0].jump_phase, 0);
    EXPECT_EQ(enemies[1].kind, 1);
    // The shot at y 100 passes the waiting enemy and stays in the list.
    EXPECT_EQ(player_shot_count, 1);
}

TEST(ShotHits, TheSixthKnockOutOfAChainGivesALifeInsteadOfPoints) {
    struct Case {
        int lives_before;
        int want_lives;
    };
    for (const Case& c : {Case{3, 4}, Case{99, 99}}) {
        open_map([](LevelBuilder&) {}, 60);
        lives = c.lives_before;
        for (int i = 0; i < 6; ++i) {
            // Six enemies 60 pixels apart, each with its own shot, are all knocked out in a single
            // update.
            enemies[i] = Enemy{1, 20 + 60 * i, 95, 1, 0, 0, 0};
            add_shot(30 + 60 * i, 100, 0, SHOT_BOUNCING, -16);
        }
        update_player_shots(0);
        EXPECT_EQ(player_shot_count, 0);
        // Points double along the chain from 50 to 800, and the sixth pays a life instead. At 99
        // lives no life is added, and the combo is 4 afterwards.
        EXPECT_EQ(score, 50 + 100 + 200 + 400 + 800);
        EXPECT_EQ(lives, c.want_lives);
        ASSERT_EQ(popups.count, 6);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(popups.kind[i], i);
        EXPECT_EQ(combo, 4);
    }
}

TEST(ShotHits, AFullPopupListStillKnocksOutButPaysNothing) {
    open_map([](LevelBuilder&) {});
    // The popup list is already at capacity before the hit.
    popups.count = POPUP_CAPACITY;
    enemies[0] = Enemy{1, 90, 95, 1, 0, 0, 0};
    add_shot(100, 100, 0, SHOT_BOUNCING, -16);
    update_player_shots(0);
    EXPECT_EQ(enemies[0].kind, -1);
    EXPECT_EQ(score, 0);
    // With the list full the enemy still goes down, but the score stays 0 and the combo stays -1.
    EXPECT_EQ(combo, -1);
}

TEST(ShotHits, TheBossStopsShotsWithItsBodyAndLetsThemThroughWhileFlashing) {
    struct Case {
        const char* what;
        int boss_stage, flash;
        bool stopped;
    };
    const Case cases[] = {
        {"body", 1, 0, true},
        {"flashing after a hit", 1, 20, false},
        {"not a boss stage", 0, 0, false},
    };
    for (const Case& c : cases) {
        open_map([](LevelBuilder&) {});
        boss = BossState{};
        boss.x = 96;
        boss.y = 80;
        boss.width = 48;
        boss.height = 48;
        boss.state = 1;
        boss.hit_points = 10;
        boss.flash = c.flash;
        boss_index = 1;
        // Every cell of the boss's mask is body, so any overlap counts as a body hit.
        use_uniform_boss_masks(32, 16, MASK_BODY);
        add_shot(100, 100, 0, SHOT_BOUNCING, -16);
        update_player_shots(c.boss_stage);
        EXPECT_EQ(player_shot_count, c.stopped ? 0 : 1) << c.what;
        EXPECT_EQ(impacts.count, c.stopped ? 1 : 0) << c.what;
        EXPECT_EQ(boss.hit_points, 10) << c.what << ": the body takes no damage";
        if (c.stopped) {
            EXPECT_EQ(impacts.x[0], 106);
            // The impact sits at (106, 103), short of the shot's next position.
            EXPECT_EQ(impacts.y[0], 103);
        }
        // The boss index is cleared after each case, so the next case and later tests start
        // without a boss.
        boss_index = -1;
    }
}

TEST(ShotLoss, ShotsFiredIntoAPitLeaveTheListSoTheWeaponNeverFallsSilent) {
    open_map([](LevelBuilder&) {}, 80);  // no ground anywhere
    // A full list of shots at x 100 to 107 falls with nothing below it.
    for (int i = 0; i < MAX_PLAYER_SHOTS; ++i) add_shot(100 + (i & 7), 100, 0, SHOT_BOUNCING, -16);
    int frames = 0;
    while (player_shot_count > 0 && frames < 1000) {
        update_player_shots(0);
        for (int i = 0; i < player_shot_count; ++i) {
            EXPECT_LT(py_of(player_shots[i]), 1000);
            EXPECT_LT(px_of(player_shots[i]), 1000);
        }
        ++frames;
    }
    EXPECT_EQ(player_shot_count, 0) << "after " << frames << " frames";
    // Each shot must fall well below the map before it leaves the list, but all of them leave it
    // within 1000 frames.
    EXPECT_GT(frames, 200) << "they fall well below the map first";
}

TEST(ShotLoss, ShotsPastTheRightEndAreDropped) {
    open_map([](LevelBuilder& b) { b.ground(0, 39, GROUND); });
    // At x 300 a high hop starts 20 pixels short of the 320-pixel right end of the 40-column map.
    add_shot(300, 20, 0, SHOT_BOUNCING, -32);
    update_player_shots(0);
    EXPECT_EQ(player_shot_count, 1) << "still near the map";
    for (int i = 0; i < 60; ++i) update_player_shots(0);
    // Within 60 more frames the shot passes the right end and is dropped.
    EXPECT_EQ(player_shot_count, 0);
}

}  // namespace
