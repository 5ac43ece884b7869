// Bonus stage visits on the generated data set: a heroine drops onto a bonus entrance of a world
// stage, plays the bonus stage with a scripted pad and comes back where she stood.
#include "screens/bonus_visit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/archive.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/tileset.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "screens/game_flow.h"
#include "screens/play.h"
#include "support/game_driver.h"
#include "support/level_builder.h"

namespace {

// What the pad does inside the bonus stage (it runs in a loop of its own).
enum class BonusPlay { RUN_RIGHT, STAND, JUMP_INTO_PIT };
BonusPlay bonus_play = BonusPlay::RUN_RIGHT;
int bonus_frames = 0;
int bonus_rubies_seen = 0;     // the rubies the bonus stage's exit counted in
int bonus_time_seen = -1;      // the bonus stage's clock when last seen
bool bonus_time_rose = false;  // the bonus stage's clock ever showed more than before
uint32_t bonus_first_ms = 0;   // the test's clock at the first and the last poll in the bonus stage
uint32_t bonus_last_ms = 0;
bool bonus_died = false;
int bonus_width_seen = 0;  // the bonus stage's map width
int bonus_boss_index = 0;
uint32_t bonus_clock_ms = 100000;
uint32_t bonus_clock_step = 1;
std::string screenshot_dir;

bool in_bonus_stage();

// Time runs at bonus_clock_step milliseconds a read inside the bonus stage.
uint32_t bonus_clock() {
    bonus_clock_ms += in_bonus_stage() ? bonus_clock_step : 1;
    return bonus_clock_ms * timer_ticks_per_ms;
}

bool solid(int col, int row) {
    return row < MAP_ROWS && cell_blocks(col, row);
}

// Runs right and jumps at walls, gaps, hazards and enemies ahead.
void steer(PadButtons& buttons) {
    buttons[PAD_RIGHT] = 1;
    const bool on_ground = fall_speed == 0 && jump_velocity == 0;
    if (!on_ground) {
        buttons[PAD_JUMP] = jump_velocity > 0;
        return;
    }
    const int feet = (player.y + 24) / 8;
    const int front = (player.x + 20) / 8;
    bool danger = false;
    for (int c = front; c <= front + 2; ++c) {
        danger = danger || !solid(c, feet) || cell_hazard(c, feet) != 0;
        for (int r = feet - 3; r < feet; ++r) danger = danger || solid(c, r);
    }
    buttons[PAD_JUMP] = danger && jump_locked == 0;
}

// Only the bonus stage plays with the bonus tiles; the stage around it is of the first world.
bool in_bonus_stage() {
    return level.world == BONUS_TILESET_SLOT;
}

// Opens a pit of four columns under the heroine, where she falls out of the map.
void drop_into_pit() {
    const int first = player.x / 8;
    for (int col = first - 1; col <= first + 4; col++)
        for (int row = 0; row < MAP_ROWS; row++) {
            set_map_tile(level, 0, col, row, 0);
            set_map_tile(level, 1, col, row, 0);
        }
}

void bonus_pad(PadButtons& buttons) {
    buttons.fill(0);
    if (!in_bonus_stage()) return;
    bonus_frames++;
    if (bonus_ruby_tally > bonus_rubies_seen) bonus_rubies_seen = bonus_ruby_tally;
    if (bonus_time_seen >= 0 && time_left > bonus_time_seen) bonus_time_rose = true;
    bonus_time_seen = time_left;
    if (bonus_frames == 1) bonus_first_ms = bonus_clock_ms;
    bonus_last_ms = bonus_clock_ms;
    bonus_width_seen = level.width_px;
    bonus_boss_index = boss_index;
    if (dying) release_jingle();  // the death jingle plays in real time
    // The frame drawn before this poll, once she has collected a few rubies and is not blinking.
    if (!screenshot_dir.empty() && bonus_frames > 150 && (player.invulnerable & 4) == 0) {
        SDL_SaveBMP(screen, (screenshot_dir + "/bonus_stage.bmp").c_str());
        screenshot_dir.clear();
    }
    switch (bonus_play) {
        case BonusPlay::RUN_RIGHT:
            steer(buttons);
            break;
        case BonusPlay::STAND:
            break;
        case BonusPlay::JUMP_INTO_PIT:
            if (bonus_frames == 1) drop_into_pit();
            bonus_died = bonus_died || dying;
            break;
    }
}

void start_first_stage(GameDriver& game) {
    close_archive(WORLD_ARCHIVE_SLOT);
    open_archive("w1", WORLD_ARCHIVE_SLOT);
    build_liquid_frames(0);
    select_sky_backdrop(1);
    level_position = 0;
    lives = 3;
    player.health = 5;
    health_bar = 80;
    timer_counter_source = bonus_clock;
    game.start_stage("world1_level1", 1, 9, 0, STATE_GET_READY, 160);
    game.run_frames(80);
    game.press(PAD_START);
    ASSERT_EQ(game.run.state, STATE_PLAY);
}

// Puts the heroine a little above the first cell of entrance i, where she drops onto it.
void hover_over_entrance(int i) {
    ASSERT_LT(i, bonus_entry_count);
    const int col = bonus_entry_cells[i] / MAP_ROWS;
    const int row = bonus_entry_cells[i] % MAP_ROWS;
    player.x = 8 * col;
    player.y = 8 * row - 24 - 16;
    player.fine_x = 8 * player.x;
    player.fine_y = 8 * player.y;
    jump_velocity = 0;
    fall_speed = 1;
    camera_x = camera_for(player.x);
}

// What the stage was when the heroine left it.
struct Snapshot {
    std::array<Enemy, MAX_ENEMIES> enemies;
    std::array<PowerUpItem, MAX_POWERUP_ITEMS> items;
    int entry_count;
    std::array<int32_t, MAX_BONUS_ENTRIES> entry_cells;
};

Snapshot snapshot() {
    return {enemies, powerup_items, bonus_entry_count, bonus_entry_cells};
}

bool same_enemies(const std::array<Enemy, MAX_ENEMIES>& a) {
    return std::memcmp(a.data(), enemies.data(), sizeof a) == 0;
}

bool same_items(const std::array<PowerUpItem, MAX_POWERUP_ITEMS>& a) {
    return std::memcmp(a.data(), powerup_items.data(), sizeof a) == 0;
}

// Columns of a bonus level file as the data set holds it.
int level_file_columns(const char* name) {
    int size = 0;
    uint8_t* bytes = load_resource(SLOT_BONUS, name, "lev", &size);
    std::free(bytes);
    return (size - LEVEL_MAP_OFFSET) / MAP_ROWS;
}

// The stage's clock shows `seconds`, and runs on from there.
void set_stage_time(GameDriver& game, int seconds) {
    time_left = seconds;
    game.run.clock_limit = seconds;
    stage_start_ms = read_timer_ms();
}

// Empty enemy slots stand still; their records must still come back whole.
void mark_enemy_slots() {
    for (int i = 0; i < MAX_ENEMIES; i++) enemies[i] = {0, 1000 + i, 7 * i, 1, 0, i & 3, 0};
}

// Drops the heroine onto entrance 0 and runs outer frames until the visit has come and gone.
int visit_entrance(GameDriver& game, BonusPlay play) {
    bonus_play = play;
    bonus_frames = 0;
    bonus_rubies_seen = 0;
    bonus_time_seen = -1;
    bonus_time_rose = false;
    hover_over_entrance(0);
    const PadStateSource previous = pad_state_source;
    pad_state_source = bonus_pad;
    for (int i = 0; i < 30 && bonus_frames == 0; i++) {
        game.run_frames(1);
        if (i == 29) ADD_FAILURE() << "no visit; she is at " << player.x << "," << player.y;
    }
    pad_state_source = previous;
    return bonus_frames;
}

TEST(BonusVisit, TheBonusLevelsComeInTurnAcrossTheGame) {
    struct Case {
        int entrance, before, level;
    };
    const Case cases[] = {
        {0, 0, 1}, {1, 0, 2}, {2, 2, 5}, {0, 14, 15}, {0, 15, 1}, {3, 29, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bonus_level_number(c.entrance, c.before), c.level)
            << c.entrance << " after " << c.before;
}

TEST(BonusVisit, TheReturnSpotKeepsClearOfWallsAndTheMapsTop) {
    struct Case {
        const char* what;
        int x, y;                   // where she stands
        int wall_col, wall_row;     // a solid cell, or -1
        int roof_first, roof_last;  // rows of solid cells at her column + 1, or -1
        int spot_x, spot_y;
    };
    const Case cases[] = {
        {"open sky", 80, 120, -1, -1, -1, -1, 80, 88},
        {"a wall cell where she would appear", 80, 120, 10, 11, -1, -1, 88, 88},
        {"the cells above pushed down to the first free one", 80, 120, 10, 11, 11, 12, 88, 104},
        {"near the top: the top row is looked at", 80, 16, 10, 0, -1, -1, 88, -16},
        {"pushed below 216: just above her head", 80, 232, 10, 25, 25, 28, 88, 216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelBuilder builder(60);
        if (c.wall_col >= 0) builder.set(c.wall_col, c.wall_row, BUILDER_SOLID);
        for (int r = c.roof_first; r >= 0 && r <= c.roof_last; r++)
            builder.set(11, r, BUILDER_SOLID);
        load_built_level(builder, 0);
        player.x = c.x;
        player.y = c.y;
        find_bonus_return_spot();
        EXPECT_EQ(bonus_return_x, c.spot_x);
        EXPECT_EQ(bonus_return_y, c.spot_y);
    }
}

TEST(BonusVisit, PendingBlockEffectsSettleWithTheirPoints) {
    LevelBuilder builder(60);
    builder.ground(0, 59, 25);
    builder.bonus_block(10, 14);
    builder.brick(20, 15);
    load_built_level(builder, 0);
    start_level_attempt(ATTEMPT_NEW, 160, 0, nullptr);
    ASSERT_EQ(hit_bonus_block(11, 15), 1);
    ASSERT_EQ(block_bumps.count, 1);
    score = 0;
    brick_blinks.cell[0] = cell_index(20, 15);
    brick_blinks.timer[0] = 5;
    brick_blinks.count = 1;
    set_map_tile(level, 0, 20, 15, 40);
    set_map_tile(level, 0, 20, 16, 40);
    settle_block_effects();
    EXPECT_EQ(block_bumps.count, 0);
    EXPECT_EQ(brick_blinks.count, 0);
    EXPECT_EQ(score, 50) << "the bumped block's points come before the visit";
    EXPECT_EQ(map_tile(level, 0, 10, 14), 40) << "used look";
    EXPECT_EQ(map_tile(level_loaded, 0, 10, 14), 40);
    EXPECT_EQ(map_tile(level, 0, 20, 15), 1);
    EXPECT_EQ(map_tile(level, 0, 20, 16), 1);
}

// The player's road: onto the entrance, through the bonus stage to its exit with rubies, and
// back to the spot above where she stood, with the stage as she left it.
TEST(BonusVisit, AHeroineCollectsRubiesInTheBonusStageAndResumesWhereSheStood) {
    GameDriver game{std::vector<std::string>{}};
    start_first_stage(game);
    ASSERT_GT(bonus_entry_count, 0) << "the first stage has a bonus entrance";
    game.run_frames(30, {PAD_RIGHT});
    bonus_entries_before = 0;
    rubies = 57;
    player.health = 3;
    set_stage_time(game, 123);
    const int lives_before = lives;
    mark_enemy_slots();
    const Snapshot before = snapshot();
    const std::array<int32_t, 4> level_head = {level.width_px, level.world, level.checkpoint_col,
                                               level.checkpoint_row};
    const char* dir = std::getenv("KESTRUNE_SCREENSHOTS");
    screenshot_dir = dir ? dir : "";

    ASSERT_GT(visit_entrance(game, BonusPlay::RUN_RIGHT), 0) << "the bonus stage ran";
    if (dir) game.save_screen(std::string(dir) + "/bonus_return.bmp");
    EXPECT_GT(bonus_rubies_seen, 0) << "rubies were collected";
    EXPECT_EQ(bonus_boss_index, -1);
    // Back in the stage, in play, at the return spot, with the rubies counted in.
    EXPECT_TRUE(game.running);
    EXPECT_EQ(game.run.state, STATE_PLAY);
    EXPECT_EQ(bonus_return_rubies, 57 + bonus_rubies_seen);
    EXPECT_EQ(rubies, (57 + bonus_rubies_seen) % 100);
    EXPECT_EQ(lives, lives_before + (57 + bonus_rubies_seen >= 100 ? 1 : 0));
    EXPECT_EQ(player.health, 3);
    EXPECT_EQ(health_bar, 48);
    EXPECT_EQ(time_left, 123);
    EXPECT_EQ(game.run.clock_limit, 123);
    EXPECT_TRUE(same_enemies(before.enemies));
    EXPECT_TRUE(same_items(before.items));
    EXPECT_EQ(bonus_entry_count, before.entry_count);
    EXPECT_EQ(bonus_entry_cells, before.entry_cells);
    EXPECT_EQ(level.width_px, level_head[0]);
    EXPECT_EQ(level.world, level_head[1]);
    EXPECT_EQ(std::memcmp(&level, &bonus_return_map, sizeof level), 0);
    EXPECT_EQ(std::memcmp(&level_loaded, &bonus_return_loaded, sizeof level), 0);
    EXPECT_EQ(boss_index, -1);
    EXPECT_NE(stage_background, nullptr) << "the stage keeps its own picture";
    // The entrance run became crumbling floor, so landing there again leads nowhere.
    const int col = bonus_entry_cells[0] / MAP_ROWS, row = bonus_entry_cells[0] % MAP_ROWS;
    EXPECT_NE(map_class(level, 0, col, row), TILE_ENTRANCE);
    // The stage clock runs on from the same seconds.
    game.run_frames(60, {PAD_RIGHT});
    EXPECT_GE(time_left, 122);
    EXPECT_LE(time_left, 123);
    EXPECT_TRUE(game.running);
}

TEST(BonusVisit, ATimeOutLosesTheBonusRubiesAndADeathCostsNoLife) {
    struct Case {
        const char* what;
        BonusPlay play;
        uint32_t clock_step;
        uint32_t clock_ms;  // the clock set a little before she drops in, or 0 to let it run on
    };
    // The clock falls back to 0 at this value: set 5 s before it, the wrap comes a few seconds
    // into the bonus stage.
    constexpr uint32_t wrap_ms = timer_clock_period_ms;
    const Case cases[] = {
        {"time runs out while she stands", BonusPlay::STAND, 40, 0},
        {"she runs into a pit", BonusPlay::JUMP_INTO_PIT, 1, 0},
        {"time runs out across the clock's wrap", BonusPlay::STAND, 40, wrap_ms - 5003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameDriver game{std::vector<std::string>{}};
        start_first_stage(game);
        if (c.clock_ms != 0) bonus_clock_ms = c.clock_ms;
        rubies = 12;
        player.health = 2;
        set_stage_time(game, 90);
        lives = 2;
        bonus_clock_step = c.clock_step;
        bonus_entries_before = 16;  // the stages before held sixteen: the second bonus level
        ASSERT_GT(visit_entrance(game, c.play), 0);
        EXPECT_EQ(bonus_width_seen, 8 * level_file_columns("bonus2"));
        bonus_clock_step = 1;
        EXPECT_FALSE(bonus_time_rose) << "the bonus stage's clock only counts down";
        if (c.clock_ms != 0) {
            EXPECT_LT(bonus_first_ms, wrap_ms);
            EXPECT_GT(bonus_last_ms, wrap_ms) << "the clock wrapped during the bonus stage";
        }
        if (c.play == BonusPlay::STAND) {
            EXPECT_EQ(bonus_time_seen, 0);
        } else {
            EXPECT_TRUE(bonus_died);
        }
        EXPECT_EQ(game.run.state, STATE_PLAY);
        EXPECT_EQ(rubies, 12);
        EXPECT_EQ(lives, 2);
        EXPECT_EQ(player.health, 2);
        EXPECT_EQ(time_left, 90);
        EXPECT_EQ(dying, 0);
    }
}

TEST(BonusVisit, BonusAndBossStagesLeadIntoNoOtherBonusStage) {
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "bonus stage" : "boss stage");
        GameDriver game{std::vector<std::string>{}};
        start_first_stage(game);
        StageRun& run = game.run;
        run.bonus_stage = kind == 0;
        run.boss_stage = kind == 1;
        const int x = player.x;
        const int entries = bonus_entry_count;
        bonus_frames = 0;
        const PadStateSource previous = pad_state_source;
        pad_state_source = bonus_pad;
        react_to_player_result(run, PLAYER_BONUS_ENTRANCE + 1);
        pad_state_source = previous;
        EXPECT_EQ(bonus_frames, 0) << "no bonus stage ran";
        EXPECT_EQ(run.state, STATE_PLAY);
        EXPECT_EQ(player.x, x);
        EXPECT_EQ(bonus_entry_count, entries);
        // The stage leaves as the world stage it is, with its song.
        run.bonus_stage = run.boss_stage = 0;
    }
}

TEST(BonusVisit, BonusBlocksOfABonusStageNeverFinishTheHiddenSequence) {
    LevelBuilder builder(60);
    builder.ground(0, 59, 25);
    builder.bonus_block(10, 14);
    for (const int bonus_stage : {0, 1}) {
        load_built_level(builder, 0);
        start_level_attempt(ATTEMPT_NEW, 160, 0, nullptr);
        level_position = 0;
        rubies = 7;
        secret_step = SECRET_SEQUENCE_LENGTH - 1;
        player.facing = secret_sequence[SECRET_SEQUENCE_LENGTH - 1];
        EXPECT_EQ(hit_bonus_block(11, 15, bonus_stage), bonus_stage ? 1 : PLAYER_SECRET_DONE);
        EXPECT_EQ(secret_step, bonus_stage ? SECRET_SEQUENCE_LENGTH - 1 : SECRET_SEQUENCE_LENGTH);
    }
}

}  // namespace
