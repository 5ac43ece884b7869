// The road to the hidden screens: in the first stage of a new game the last bump of the hidden
// sequence, with 7 or 8 rubies, ends the stage with the unlock message; the game flow then runs
// the trainer or the greetings, and the next game starts at once with the trainer's choices.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/cheats.h"
#include "gameplay/contacts.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/tile_tables.h"
#include "screens/game_flow.h"
#include "screens/stage.h"
#include "support/game_driver.h"

namespace {

constexpr int BONUS_BLOCK_HIT_CODE = 86;  // the cell of a bonus block that a head bump finds

struct Run {
    std::string name;
    int position, lives, powered, weapon, shield, secret;
    int outcome;
};

std::vector<Run> runs;
int rubies_at_last_bump = 7;
bool in_stage = false;
PadButtons stage_buttons{};
std::deque<int> screen_taps;  // what the player presses on the hidden screen
int tap_phase = 0;

bool stage_played = false;

// In a stage the runner holds the buttons; on the hidden screens the taps come one by one, and
// the story pages around them are turned with START.
void flow_pad(PadButtons& buttons) {
    if (in_stage) {
        buttons = stage_buttons;
        return;
    }
    buttons.fill(0);
    if (tap_phase) {
        tap_phase = 0;
        return;
    }
    tap_phase = 1;
    if (!stage_played || screen_taps.empty()) {
        buttons[PAD_START] = 1;
        return;
    }
    buttons[screen_taps.front()] = 1;
    screen_taps.pop_front();
}

// Puts the heroine under the first bonus block with room below, rising into it.
bool rise_under_a_bonus_block() {
    for (int col = 1; col < map_columns(level) - 2; col++) {
        for (int row = 1; row < MAP_ROWS - 4; row++) {
            if (map_tile(level, 0, col, row) != BONUS_BLOCK_HIT_CODE) continue;
            // Room to rise, and no ruby on the way to change the count.
            bool room = true;
            for (int c = col - 1; c <= col + 2; c++)
                for (int r = row + 1; r <= row + 4; r++)
                    room = room && !cell_blocks(c, r) && map_class(level, 0, c, r) != TILE_RUBY &&
                           map_class(level, 1, c, r) != TILE_RUBY;
            if (!room) continue;
            player.x = 8 * col - 4;
            player.y = 8 * (row + 1) + 4;
            player.fine_x = 8 * player.x;
            player.fine_y = 8 * player.y;
            jump_velocity = JUMP_SPEED;
            jump_locked = 0;
            fall_speed = 0;
            camera_x = camera_for(player.x);
            return true;
        }
    }
    return false;
}

// The first stage, played for real up to the hidden sequence's last bump.
int play_first_stage(StageRun& run) {
    bool bumped = false;
    bool toggle = false;
    for (int frame = 0; frame < 3000; frame++) {
        stage_buttons.fill(0);
        const bool waiting = run.state == STATE_WORLD_INTRO ||
                             (run.state == STATE_GET_READY && run.banner_x[3] <= 0);
        if (waiting) {
            toggle = !toggle;
            stage_buttons[PAD_START] = toggle;
        } else if (run.state == STATE_PLAY && !bumped) {
            EXPECT_EQ(secret_step, 0) << "a new game from the title";
            EXPECT_TRUE(rise_under_a_bonus_block()) << "the first stage has a bonus block";
            secret_step = SECRET_SEQUENCE_LENGTH - 1;
            player.facing = secret_sequence[SECRET_SEQUENCE_LENGTH - 1];
            rubies = rubies_at_last_bump;
            bumped = true;
        }
        if (run_stage_frame(run)) break;
    }
    return leave_stage(run);
}

int flow_runner(const char* name, int background, int song, int tileset, int start_state,
                int limit_s) {
    runs.push_back({name ? name : "", level_position, lives, player_powered, player_weapon,
                    player_shield, secret_step, 0});
    const bool first_title = name == nullptr && runs.size() == 1;
    if (first_title) return TITLE_NEW_GAME;
    if (name == nullptr || runs.size() > 2) {
        // The next game has begun: the player closes the window.
        quit_requested = abort_screen = 1;
        return 0;
    }
    StageRun run;
    set_up_stage(run, name, background, song, tileset, start_state, limit_s);
    in_stage = true;
    runs.back().outcome = play_first_stage(run);
    in_stage = false;
    stage_played = true;
    return runs.back().outcome;
}

void play_until_the_next_game(GameDriver&) {
    runs.clear();
    stage_runner = flow_runner;
    pad_state_source = flow_pad;
    secret_step = -1;
    run_game_flow();
}

TEST(HiddenUnlock, SevenRubiesOpenTheTrainerWhoseChoicesShapeTheNextGame) {
    GameDriver game{std::vector<std::string>{}};
    rubies_at_last_bump = 7;
    // Infinite lives on, status 4 (weapon 3), start at stage 10 (the second world's first).
    screen_taps = {PAD_RIGHT, PAD_DOWN, PAD_DOWN, PAD_LEFT, PAD_LEFT, PAD_DOWN};
    for (int i = 0; i < 9; i++) screen_taps.push_back(PAD_RIGHT);
    screen_taps.push_back(PAD_START);
    play_until_the_next_game(game);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].name, "world1_level1");
    EXPECT_EQ(runs[1].outcome, STAGE_TRAINER_UNLOCKED);
    EXPECT_TRUE(screen_taps.empty()) << "the trainer took every tap";
    EXPECT_EQ(trainer_infinite_lives, 1);
    EXPECT_EQ(trainer_infinite_time, 0);
    EXPECT_EQ(trainer_start_level, 9);
    // No title between the games: the next starts at the chosen stage, armed.
    EXPECT_EQ(runs[2].name, "world2_level1");
    EXPECT_EQ(runs[2].position, 9);
    EXPECT_EQ(runs[2].secret, 0);
    EXPECT_EQ(runs[2].lives, 3);
    EXPECT_EQ(runs[2].powered, 1);
    EXPECT_EQ(runs[2].weapon, 3);
    EXPECT_EQ(runs[2].shield, 0);
}

TEST(HiddenUnlock, EightRubiesOpenTheGreetingsAndTheNextGameStartsAtTheFirstStage) {
    GameDriver game{std::vector<std::string>{}};
    rubies_at_last_bump = 8;
    screen_taps = {PAD_FIRE, PAD_START};
    play_until_the_next_game(game);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].outcome, STAGE_GREETINGS_UNLOCKED);
    EXPECT_TRUE(screen_taps.empty());
    EXPECT_EQ(runs[2].name, "world1_level1");
    EXPECT_EQ(runs[2].position, 0);
    EXPECT_EQ(runs[2].lives, 3);
    EXPECT_EQ(runs[2].powered, 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), music_volume);
}

}  // namespace
