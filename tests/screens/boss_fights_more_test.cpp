// The bosses of worlds 2 to 6 fought through the real stage loop on the generated data set:
// a scripted player wins each fight and the stage reaches its summary; a random pad in every
// one of those stages ends cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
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
#include "support/boss_players.h"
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

// Each boss's own attacks as a fight shows them, one bit each.
enum Attack : unsigned {
    THROW = 1u << 0,          // boss 1's throw ends with a shot that curves forward and up
    CHARGE = 1u << 1,         // boss 1 runs at twice its walking limit
    AIMED_SHOT = 1u << 2,     // boss 2's shot that follows her height
    ESCAPE_BURST = 1u << 3,   // boss 2's fan of five shots under the storm flash
    CRACKS = 1u << 4,         // boss 3's stomps crack the floor
    FLOOR_WAVE = 1u << 5,     // boss 3's band of cracked tiles running along the floor
    STRIKE = 1u << 6,         // boss 4's strike past its wind-up
    ROAR_ROCKS = 1u << 7,     // boss 4's roar: rocks falling while the view quakes
    BOUNCING_SHOT = 1u << 8,  // boss 5's shot let go and bouncing away
    DROP_IN = 1u << 9,        // boss 5 dropping back in from above the arena
};

struct OwnAttacks {
    int world;
    unsigned attacks;
};
constexpr OwnAttacks own_attacks[] = {
    {2, THROW | CHARGE},      {3, AIMED_SHOT | ESCAPE_BURST}, {4, CRACKS | FLOOR_WAVE},
    {5, STRIKE | ROAR_ROCKS}, {6, BOUNCING_SHOT | DROP_IN},
};

std::string attack_names(unsigned attacks) {
    static const char* const names[] = {"throw",         "charge",     "aimed shot", "escape burst",
                                        "cracks",        "floor wave", "strike",     "roar rocks",
                                        "bouncing shot", "drop-in"};
    std::string text;
    for (int i = 0; i < 10; i++)
        if (attacks & (1u << i)) text += std::string(text.empty() ? "" : ", ") + names[i];
    return text.empty() ? "none" : text;
}

bool wave_on_floor() {
    for (int c = 0; c < 40; c++) {
        const int code = level.tiles0[c * MAP_ROWS + 21];
        if (code >= 60 && code <= 63) return true;
    }
    return false;
}

// The attacks on show after a frame, given the boss shot count before it.
unsigned attacks_now(int shots_before) {
    const BossShotList& s = boss_shots;
    const int newest = s.count - 1;
    unsigned seen = 0;
    switch (boss_index) {
        case 1:
            if (s.count == shots_before + 1 && s.dy[newest] == -1) seen |= THROW;
            if (boss.state == 3 && boss.state_time >= 6 && boss.speed == 2 * boss_aggression)
                seen |= CHARGE;
            break;
        case 2:
            for (int i = 0; i < s.count; i++)
                if (s.y0[i] == 1) seen |= AIMED_SHOT;
            if (s.count == shots_before + 5 && flash_timer > 0) seen |= ESCAPE_BURST;
            break;
        case 3:
            if (cracking_blocks.count > 0) seen |= CRACKS;
            if (boss.state == 5 && boss_target_x != 0 && wave_on_floor()) seen |= FLOOR_WAVE;
            break;
        case 4:
            if (boss.state == 4 && boss.state_time >= 4) seen |= STRIKE;
            if (falling_rocks.count > 0 && boss_rage > 0) seen |= ROAR_ROCKS;
            break;
        case 5:
            for (int i = 0; i < s.count; i++)
                if (s.dx[i] != 0 && s.x0[i] >= 120) seen |= BOUNCING_SHOT;
            if (boss.state == 5 && boss.y < 0) seen |= DROP_IN;
            break;
        default:
            break;
    }
    return seen;
}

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
    PatientStomper heroine;
    int frames = 0, hits = 0, phase_changes = 0, states_seen = 0;
    unsigned attacks_seen = 0;
    int threshold = boss_phase_threshold;
    while (game.running && boss.hit_points > 0 && frames < 40000) {
        // A shield and a blink as after a respawn all fight long: the script needs no dodging,
        // and her stomps and shots count as ever. Pits still cost lives, which she has enough of.
        player_shield = 1;
        player.invulnerable = 48;
        lives = 50;
        const int before = boss.hit_points;
        const int shots_before = boss_shots.count;
        if (game.run.state == STATE_PLAY) {
            game.run_frames(1, heroine.next());
        } else {
            game.run_frames(1, {PAD_START});
        }
        frames++;
        if (boss.hit_points < before) hits++;
        if (boss_phase_threshold != threshold) phase_changes++;
        threshold = boss_phase_threshold;
        if (boss.state >= 1 && boss.state <= 5) states_seen |= 1 << boss.state;
        attacks_seen |= attacks_now(shots_before);
        ASSERT_LE(boss_shots.count, BOSS_SHOT_CAPACITY);
    }
    ASSERT_EQ(boss.hit_points, 0) << "after " << frames << " frames and " << hits << " hits";
    EXPECT_EQ(phase_changes, 3) << "each phase once on the way";
    EXPECT_EQ(boss.flash, BOSS_DEATH_COUNTDOWN);
    EXPECT_TRUE(states_seen & (1 << 2)) << "it walked";
    EXPECT_TRUE(states_seen & (1 << 5)) << "it went through its own sequence";
    for (const OwnAttacks& own : own_attacks) {
        if (own.world != world) continue;
        EXPECT_EQ(attacks_seen & own.attacks, own.attacks)
            << "missing: " << attack_names(own.attacks & ~attacks_seen);
    }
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
