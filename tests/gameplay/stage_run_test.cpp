// The heroine runs the first stage of the data set from its start to its exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/contacts.h"
#include "gameplay/enemies.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/archive.h"
#include "platform/input.h"
#include "platform/tile_tables.h"
#include "support/frame_driver.h"

namespace {

bool solid_at(int col, int row) {
    if (row >= MAP_ROWS) return false;
    return cell_blocks(col, row);
}

// A player's reflexes: run right, and take a full jump at a gap, a wall, a hazard or an enemy
// ahead.
int steer() {
    const bool on_ground = fall_speed == 0 && jump_velocity == 0;
    if (!on_ground) return INPUT_RIGHT | (jump_velocity > 0 ? INPUT_JUMP : 0);
    const int feet = (player.y + 24) / 8;
    const int front = (player.x + 20) / 8;
    bool danger = false;
    for (int c = front; c <= front + 2; ++c) {
        danger = danger || !solid_at(c, feet) || cell_hazard(c, feet) != 0;
        for (int r = feet - 3; r < feet; ++r)
            danger = danger || solid_at(c, r) || cell_hazard(c, r) != 0;
    }
    for (const Enemy& e : enemies) {
        danger = danger || (e.kind > 0 && e.x - player.x >= 0 && e.x - player.x <= 48 &&
                            std::abs(e.y - player.y) < 40);
    }
    return INPUT_RIGHT | (danger && jump_locked == 0 ? INPUT_JUMP : 0);
}

TEST(StageRun, HeroineRunsAndJumpsFromTheStartToTheExitOfTheFirstStage) {
    ASSERT_EQ(chdir(KESTRUNE_RUN_DIR), 0);
    ASSERT_EQ(open_archive("w1", WORLD_ARCHIVE_SLOT), 0);
    level_position = 0;
    boss_index = -1;
    load_level("world1_level1", 0, WORLD_ARCHIVE_SLOT);
    start_test_stage(160);
    ASSERT_GT(player.y, 0) << "the start search found a place";
    const int start_x = player.x;

    int result = PLAYER_CONTINUE;
    int frames = 0;
    while (result == PLAYER_CONTINUE && !dying && frames < 160 * 60) {
        result = run_frame(steer());
        ++frames;
    }
    EXPECT_EQ(result, PLAYER_FINISHED) << "stopped at x " << player.x << ", y " << player.y
                                       << " after " << frames << " frames, dying " << dying;
    EXPECT_EQ(dying, 0);
    EXPECT_GT(player.x, start_x + 8 * 100);
    // Walking at 13 fine units a frame the stage takes well under its 160 seconds.
    EXPECT_LT(frames, 160 * 60);
    close_archive(WORLD_ARCHIVE_SLOT);
}

}  // namespace
