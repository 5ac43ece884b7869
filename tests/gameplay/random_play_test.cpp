// Long runs of random input over every generated stage with the real updates of play: nothing
// crashes, every list stays within its capacity, positions stay bounded, and once the heroine
// stops the effect lists drain instead of staying stuck.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "gameplay/shots.h"
#include "platform/archive.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/tileset.h"
#include "support/frame_driver.h"

namespace {

// PLAY_FRAMES of random input per level, then IDLE_FRAMES without input to let the lists drain;
// DEATH_HOLD is how many frames a death may last before the script respawns her.
constexpr int PLAY_FRAMES = 900;
constexpr int IDLE_FRAMES = 420;
constexpr int DEATH_HOLD = 90;

// The input script's own generator, apart from the game's random source.
uint32_t script_state = 12345;
// A linear congruential step with a fixed seed, so every run replays the same input. The low 8
// bits are dropped because in a power-of-two modulus generator they repeat with short periods.
uint32_t script_next() {
    script_state = script_state * 1103515245u + 12345u;
    return script_state >> 8;
}

// Mostly running right with jumps and fire, now and then left or nothing.
int next_input(int held) {
    // The held buttons stay on 11 draws of 12. When they change, they are left one time in 5,
    // nothing one in 5 and right three in 5, with jump added half the time and fire two times in
    // 3.
    if (script_next() % 12 != 0) return held;
    const uint32_t r = script_next();
    int buttons = (r % 5 == 0) ? INPUT_LEFT : ((r % 5 == 1) ? 0 : INPUT_RIGHT);
    if (script_next() % 2 == 0) buttons |= INPUT_JUMP;
    if (script_next() % 3 != 0) buttons |= INPUT_FIRE;
    return buttons;
}

// ASSERT only returns from this function, so every caller checks HasFatalFailure afterwards. Shots
// must stay within 1000 pixels of the map, live items no lower than ITEM_LOST_Y, and enemies at y
// 260 or above.
void check_lists(const char* where) {
    ASSERT_GE(player_shot_count, 0);
    ASSERT_LE(player_shot_count, MAX_PLAYER_SHOTS) << where;
    ASSERT_LE(sparkles.count, SPARKLE_CAPACITY) << where;
    ASSERT_LE(impacts.count, IMPACT_CAPACITY) << where;
    ASSERT_LE(popups.count, POPUP_CAPACITY) << where;
    ASSERT_LE(debris.count, DEBRIS_CAPACITY) << where;
    ASSERT_LE(flying_ruby_count, FLYING_RUBY_CAPACITY) << where;
    ASSERT_LE(block_bumps.count, BUMP_CAPACITY) << where;
    ASSERT_LE(brick_blinks.count, BLINK_CAPACITY) << where;
    ASSERT_LE(brick_smashes.count, BRICK_SMASH_CAPACITY) << where;
    ASSERT_LE(crumbling_tiles.count, CRUMBLE_CAPACITY) << where;
    ASSERT_LE(cracking_blocks.count, CRACK_CAPACITY) << where;
    ASSERT_LE(falling_rocks.count, ROCK_CAPACITY) << where;
    ASSERT_LE(weather_count, WEATHER_CAPACITY) << where;
    for (int i = 0; i < player_shot_count; ++i) {
        const Shot& s = player_shots[i];
        ASSERT_LT(s.fine_y >> 10, 1000) << where;
        ASSERT_GT(s.fine_x >> 10, -1000) << where;
        ASSERT_LT(s.fine_x >> 10, level.width_px + 1000) << where;
    }
    for (const PowerUpItem& item : powerup_items) {
        if (item.state >= 0) {
            ASSERT_LE(item.y, ITEM_LOST_Y) << where;
        }
    }
    for (const Enemy& e : enemies) ASSERT_LE(e.y, 260) << where;
}

// Each attempt resets lives and health and varies the kit by stage number: powered unless the
// stage is a multiple of 3, weapon stage % 4. The stage's weather count is lowered by a random 0
// to 15.
void begin_attempt(int mode, int stage) {
    start_level_attempt(mode, 160, 0, nullptr);
    lives = 3;
    player.health = 5;
    player_powered = stage % 3 != 0 ? 1 : 0;
    player_weapon = stage % 4;
    init_weather(weather_count_at(level_position) - game_rand() % 16,
                 weather_kind_at(level_position));
}

// Plays one level with random input, then lets it run idle and checks that the lists drained.
void play_level(const char* name, int world, int slot, int position, int bonus_stage, int stage) {
    SCOPED_TRACE(name);
    level_position = position;
    // The boss index is cleared before loading, so a boss from the previous level does not carry
    // over.
    boss_index = -1;
    load_level(name, world, slot);
    start_test_stage(160);
    begin_attempt(ATTEMPT_NEW, stage);
    const FrameOptions options{.bonus_stage = bonus_stage};
    int held = 0;
    int dead_frames = 0;
    for (int frame = 0; frame < PLAY_FRAMES; ++frame) {
        held = next_input(held);
        // Rocks every 97 frames, and a cracking block every 131 frames at a random x below 320 on
        // one of rows 15 to 24.
        if (frame % 97 == 0) spawn_falling_rocks();
        if (frame % 131 == 0) spawn_cracking_block(game_rand() % 320, 8 * (15 + frame % 10), 120);
        // Now and then an item walks out of a block ahead of her, as a bump would release it.
        if (frame % 150 == 75 && choose_released_item(powerup_items[0].cell) >= 0)
            release_powerup_item(0, (player.x >> 3) + 4, (player.y >> 3) + 1);
        const int result = run_frame(held, options);
        check_lists(name);
        if (::testing::Test::HasFatalFailure()) return;
        // Any result other than continuing, such as finishing or warping, starts a fresh attempt
        // at once.
        if (result != PLAYER_CONTINUE) begin_attempt(ATTEMPT_NEW, stage);
        // Counts consecutive dying frames; after DEATH_HOLD of them she respawns, so a death never
        // stalls the run.
        dead_frames = dying ? dead_frames + 1 : 0;
        if (dead_frames > DEATH_HOLD) {
            begin_attempt(ATTEMPT_RESPAWN, stage);
            dead_frames = 0;
        }
    }
    // Idle: no input, no rocks; whatever is in flight ends on its own.
    player_shield = 1;
    trainer_shield = 1;
    for (int frame = 0; frame < IDLE_FRAMES; ++frame) {
        run_frame(0, options);
        check_lists(name);
        if (::testing::Test::HasFatalFailure()) return;
    }
    trainer_shield = 0;
    EXPECT_EQ(player_shot_count, 0) << name;
    EXPECT_EQ(impacts.count, 0) << name;
    EXPECT_EQ(popups.count, 0) << name;
    EXPECT_EQ(debris.count, 0) << name;
    EXPECT_EQ(flying_ruby_count, 0) << name;
    EXPECT_EQ(block_bumps.count, 0) << name;
    EXPECT_EQ(brick_blinks.count, 0) << name;
    EXPECT_EQ(brick_smashes.count, 0) << name;
    EXPECT_EQ(cracking_blocks.count, 0) << name;
    EXPECT_EQ(falling_rocks.count, 0) << name;
    // Crumbling tiles only need to stay below capacity; the other lists must be empty.
    EXPECT_LT(crumbling_tiles.count, CRUMBLE_CAPACITY) << name;
}

TEST(RandomPlay, EveryGeneratedStageSurvivesLongRandomInputWithTheRealUpdates) {
    // The archives are opened by paths relative to KESTRUNE_RUN_DIR, and the fixed seed of 7 makes
    // the game's random draws repeat between runs.
    ASSERT_EQ(chdir(KESTRUNE_RUN_DIR), 0);
    game_srand(7);
    ASSERT_EQ(open_archive("bonus", SLOT_BONUS), 0);
    char name[32];
    for (int world = 1; world <= 7; ++world) {
        char archive[8];
        std::snprintf(archive, sizeof archive, "w%d", world);
        ASSERT_EQ(open_archive(archive, WORLD_ARCHIVE_SLOT), 0) << archive;
        for (int stage = 1; stage <= 9; ++stage) {
            if (stage <= 8)
                std::snprintf(name, sizeof name, "world%d_level%d", world, stage);
            else
                std::snprintf(name, sizeof name, "boss%d", world);
            // Stages 1 to 8 are worldN_levelM and stage 9 is bossN, so the level position runs
            // from 0 to 62. The bonus stages below all use position 63 with the bonus option set.
            play_level(name, world - 1, WORLD_ARCHIVE_SLOT, 9 * (world - 1) + stage - 1, 0, stage);
            if (::testing::Test::HasFatalFailure()) return;
        }
        close_archive(WORLD_ARCHIVE_SLOT);
    }
    for (int n = 1; n <= 15; ++n) {
        std::snprintf(name, sizeof name, "bonus%d", n);
        play_level(name, BONUS_TILESET_SLOT, SLOT_BONUS, 63, 1, n);
        if (::testing::Test::HasFatalFailure()) return;
    }
    close_archive(SLOT_BONUS);
}

}  // namespace
