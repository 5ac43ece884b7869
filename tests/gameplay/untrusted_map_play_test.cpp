// Play on maps made of random bytes, most of them narrower than the screen: the attempt start,
// the heroine's update and the play lists keep every cell they touch inside the map's planes
// (the sanitizer build sees any stray access) and the view never leaves the map.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/input.h"
#include "support/frame_driver.h"
#include "support/level_builder.h"

namespace {

TEST(UntrustedMapPlay, RandomMapsOfAnyWidthPlayWithoutLeavingThePlanes) {
    std::mt19937 gen(99);
    for (int round = 0; round < 150; ++round) {
        // Every fourth map up to the full 400 columns, the others at most 45.
        const int columns = 1 + static_cast<int>(gen() % (round % 4 == 0 ? 400 : 45));
        LevelBuilder b(columns);
        for (int c = 0; c < columns; ++c) {
            // Half the cells empty, the rest any code, so that there is room to move.
            for (int r = 0; r < 30; ++r) b.set(c, r, gen() % 2 ? 0 : static_cast<int>(gen() % 256));
        }
        for (int i = 0; i < 32; ++i) {
            b.enemy(i, static_cast<int>(gen() % 13), static_cast<int>(gen() % 420),
                    static_cast<int>(gen() % 40));
        }
        const std::vector<uint8_t> data = b.bytes();
        const bool bonus = round % 5 == 0;
        const bool chase = round % 7 == 0;
        parse_level(data.data(), static_cast<int>(data.size()), static_cast<int>(gen() % 8),
                    bonus ? 12 : 13, "world1_level1");
        boss_index = chase ? 6 : -1;
        boss = BossState{};
        boss.width = 40;
        boss.height = 40;
        boss.hit_points = 10;
        boss.y = 100;
        start_test_stage(round % 3 == 0 ? 0 : 100);
        player_powered = round % 2;
        player_weapon = round % 4;
        const FrameOptions options{.bonus_stage = bonus ? 1 : 0,
                                   .boss_stage = chase ? 1 : 0,
                                   .state = round % 11 == 0 ? STATE_LEVEL_DONE : 0};
        const int widest_view = level.width_px > 320 ? level.width_px - 320 : 0;
        for (int frame = 0; frame < 300; ++frame) {
            const int result = run_frame(static_cast<int>(gen() & 0xFC), options);
            if (!chase) {
                ASSERT_GE(camera_x, 0) << "round " << round;
                ASSERT_LE(camera_x, widest_view) << "round " << round;
            }
            if (result != PLAYER_CONTINUE || (dying && frame % 40 == 0)) {
                start_level_attempt(ATTEMPT_RESPAWN, 100, 0, nullptr);
                player.health = 5;
            }
        }
    }
}

}  // namespace
