// The bosses of worlds 2 to 6 fought through the real stage loop on the generated data set:
// a scripted player wins each fight and the stage reaches its summary; a random pad in every
// one of those stages ends cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/items.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/archive.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/tileset.h"
#include "support/boss_pictures.h"
#include "support/game_driver.h"

namespace {

// A boss stage as the game flow starts it, through its get-ready banners into play.
void enter_boss_stage(GameDriver& game, int world) {
    char archive[8], name[8];
    std::snprintf(archive, sizeof archive, "w%d", world);
    std::snprintf(name, sizeof name, "boss%d", world);
    close_archive(WORLD_ARCHIVE_SLOT);
    open_archive(archive, WORLD_ARCHIVE_SLOT);
    build_liquid_frames(world - 1);
    level_position = (world - 1) * 9 + 8;
    lives = 3;
    player.health = 5;
    game.start_stage(name, 3, 6, world - 1, STATE_GET_READY, 160);
}

void press_into_play(GameDriver& game) {
    game.press(PAD_FIRE);
    game.run_frames(82);
    game.press(PAD_START);
}

// A player who goes for the boss's head: she jumps at it from close by and steers onto it
// while she is in the air, firing all the while, and keeps her distance while the boss is away
// or blinking after a hit.
struct HeadStomper {
    int jump_frames = 0;
    int rest_frames = 0;

    static int toward(int from, int to) {
        if (to > from + 4) return PAD_RIGHT;
        if (to < from - 4) return PAD_LEFT;
        return -1;
    }

    void play(GameDriver& game) {
        const int centre = player.x + 12;
        const int boss_centre = boss.x + boss.width / 2;
        const int distance = boss_centre - centre;
        const bool grounded = jump_velocity == 0 && fall_speed == 0;
        if (rest_frames > 0) {
            rest_frames--;
            game.run_frames(1, {PAD_FIRE});
            return;
        }
        if (jump_frames > 0) {
            if (--jump_frames == 0) rest_frames = 2;
            game.run_frames(1, {PAD_JUMP, PAD_FIRE, toward(centre, boss_centre)});
            return;
        }
        if (!grounded) {
            game.run_frames(1, {PAD_FIRE, toward(centre, boss_centre)});
            return;
        }
        const bool away = boss.state == 5 || boss.flash != 0 || boss.x >= 320;
        if (away) {
            const int gap = std::abs(distance);
            const int step = gap < 72 ? (distance > 0 ? PAD_LEFT : PAD_RIGHT) : -1;
            game.run_frames(1, {step});
            return;
        }
        if (std::abs(distance) < 100) {
            jump_frames = 30;
            game.run_frames(1, {PAD_JUMP, toward(centre, boss_centre)});
            return;
        }
        game.run_frames(1, {PAD_FIRE, toward(centre, boss_centre)});
    }
};

class BossFightMore : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(BossFightMore, AScriptedPlayerWinsTheFightAndTheStageReachesItsSummary) {
    const int world = GetParam();
    GameDriver game;
    supply_stand_in_boss_pictures();
    enter_boss_stage(game, world);
    ASSERT_EQ(boss_index, world - 1);
    ASSERT_EQ(boss.hit_points, boss_params[world - 1][PARAM_HIT_POINTS]);
    press_into_play(game);
    ASSERT_EQ(game.run.state, STATE_PLAY);
    player_weapon = 1;
    HeadStomper heroine;
    int frames = 0, hits = 0, phase_changes = 0, states_seen = 0;
    int threshold = boss_phase_threshold;
    while (game.running && boss.hit_points > 0 && frames < 40000) {
        // A shield and a blink as after a respawn all fight long: the script needs no dodging,
        // and her stomps and shots count as ever. Pits still cost lives, which she has enough of.
        player_shield = 1;
        player.invulnerable = 48;
        lives = 50;
        const int before = boss.hit_points;
        if (game.run.state == STATE_PLAY) {
            heroine.play(game);
        } else {
            game.run_frames(1, {PAD_START});
        }
        frames++;
        if (boss.hit_points < before) hits++;
        if (boss_phase_threshold != threshold) phase_changes++;
        threshold = boss_phase_threshold;
        if (boss.state >= 1 && boss.state <= 5) states_seen |= 1 << boss.state;
        ASSERT_LE(boss_shots.count, BOSS_SHOT_CAPACITY);
    }
    ASSERT_EQ(boss.hit_points, 0) << "after " << frames << " frames and " << hits << " hits";
    EXPECT_EQ(phase_changes, 3) << "each phase once on the way";
    EXPECT_EQ(boss.flash, BOSS_DEATH_COUNTDOWN);
    EXPECT_TRUE(states_seen & (1 << 2)) << "it walked";
    EXPECT_TRUE(states_seen & (1 << 5)) << "it went through its own sequence";
    EXPECT_TRUE(game.run_until([&] { return game.run.state == STATE_LEVEL_DONE; }, 200));
    EXPECT_TRUE(game.run_until([&] { return game.run.state == STATE_STAGE_SUMMARY; }, 400));
    game.press(PAD_START);
    EXPECT_FALSE(game.running);
    EXPECT_EQ(game.outcome, STAGE_CLEARED);
}

TEST_P(BossFightMore, ARandomPadInTheStageEndsCleanly) {
    const int world = GetParam();
    GameDriver game;
    supply_stand_in_boss_pictures();
    game_srand(unsigned(4000 + world));
    unsigned seed = unsigned(world) * 7919u;
    int frames = 0, stages_run = 0;
    while (frames < 8000) {
        if (!game.running) {
            enter_boss_stage(game, world);
            player_weapon = 1 + stages_run % 3;
            stages_run++;
        }
        seed = seed * 1103515245u + 12345u;
        const int held = int(seed >> 16);
        const int buttons[4] = {
            (held & 0x100) ? PAD_RIGHT : PAD_LEFT, (held & 0x200) ? PAD_JUMP : -1,
            (held & 0x3c00) == 0 ? PAD_START : -1, (held & 0x4000) == 0 ? PAD_FIRE : -1};
        frames +=
            game.run_frames(1 + (held & 15), {buttons[0], buttons[1], buttons[2], buttons[3]});
        if (dying) release_jingle();
        ASSERT_GE(boss.hit_points, 0);
        ASSERT_LE(boss_shots.count, BOSS_SHOT_CAPACITY);
        ASSERT_LE(falling_rocks.count, 32);
        ASSERT_GE(boss.flash, 0);
    }
    EXPECT_GE(stages_run, 1);
}

INSTANTIATE_TEST_SUITE_P(Worlds2To6, BossFightMore, ::testing::Values(2, 3, 4, 5, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "world" + std::to_string(info.param);
                         });
