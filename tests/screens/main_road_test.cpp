// The whole road of a player on the generated data set, with a scripted pad: the title, a new
// game through the first stage's tally to the next stage, a game over and the name entry, the
// hiscores shown, CONTINUE, a password typed on the wheel and the options; then the files the
// game wrote, byte for byte.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/contacts.h"
#include "gameplay/enemies.h"
#include "gameplay/player.h"
#include "platform/archive.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "scratch_folder.h"
#include "screens/entry.h"
#include "screens/game_flow.h"
#include "screens/hiscores.h"
#include "screens/passwords.h"
#include "screens/stage.h"
#include "screens/story.h"
#include "screens/title.h"
#include "screens/wheel.h"
#include "support/game_driver.h"
#include "support/poll_script.h"

namespace {

constexpr int FRAME_LIMIT = 40000;  // frames any one run may take before the test gives up
constexpr int CLOSE_LIMIT = 1000;   // frames a run may take to end once the window is closed

// What the scripted player does in one run, frame by frame: sets the buttons held next frame.
using Player = std::function<void(const StageRun&)>;

struct Visit {
    std::string name;
    int start_state;
    int position;
    int outcome;
    std::vector<int> states;  // every state the run went through, in order
};

std::vector<Visit> visits;
std::deque<Player> players;

// The heroine's x, for messages where a scripted player shadows her name.
int player_x_now() {
    return player.x;
}

// The clock: a millisecond per read, or more while a stage is to run out of time.
uint32_t clock_ms = 0;
uint32_t clock_step = 1;
uint32_t stepped_clock() {
    clock_ms += clock_step;
    return clock_ms * timer_ticks_per_ms;
}

// The real state loop, run frame by frame so that the scripted player sees each state.
int directed_run(const char* name, int background, int song, int tileset, int start_state,
                 int limit_s) {
    StageRun run;
    set_up_stage(run, name, background, song, tileset, start_state, limit_s);
    visits.push_back({name ? name : "", start_state, level_position, 0, {run.state}});
    Player player = players.empty() ? Player() : players.front();
    if (!players.empty()) players.pop_front();
    int closed_at = -1;
    for (int frame = 0;; frame++) {
        if (!player || frame > FRAME_LIMIT) {
            // Nothing more to do: the player closes the window.
            if (player)
                ADD_FAILURE() << "run " << visits.size() << " took too long at x " << player_x_now()
                              << " lives " << lives << " state " << run.state;
            quit_requested = abort_screen = 1;
            player = nullptr;
            if (closed_at < 0) closed_at = frame;
            if (frame - closed_at > CLOSE_LIMIT) {
                ADD_FAILURE() << "run " << visits.size() << " did not end within " << CLOSE_LIMIT
                              << " frames of closing the window, state " << run.state;
                break;
            }
        } else {
            player(run);
        }
        if (run_stage_frame(run)) break;
        if (run.state != visits.back().states.back()) visits.back().states.push_back(run.state);
    }
    clock_step = 1;
    visits.back().outcome = leave_stage(run);
    return visits.back().outcome;
}

// The player reads the story: while a chapter shows, start is tapped every other poll, and the
// chapters met are noted; otherwise the pad holds what the scripted player chose.
PadStateSource driver_pad = nullptr;
int story_polls = 0;
std::vector<int> chapters_read;
void read_pad_reading_story(PadButtons& buttons) {
    driver_pad(buttons);
    if (story_page.chapter < 0) return;
    if (chapters_read.empty() || chapters_read.back() != story_page.chapter)
        chapters_read.push_back(story_page.chapter);
    buttons.fill(0);
    buttons[PAD_START] = story_polls++ % 2 == 0;
}

// Taps buttons one after another: held for a frame, released on the next (the event), then
// nine quiet frames, long enough for a turn of the wheel.
Player taps(std::vector<int> buttons) {
    auto queue = std::make_shared<std::deque<int>>(buttons.begin(), buttons.end());
    auto phase = std::make_shared<int>(0);
    return [queue, phase](const StageRun&) {
        if (*phase > 0) {
            set_held_buttons({});
            *phase = *phase == 1 ? 10 : *phase - 1;
            if (*phase == 1) *phase = 0;
            return;
        }
        if (queue->empty()) {
            set_held_buttons({});
            return;
        }
        set_held_buttons({queue->front()});
        queue->pop_front();
        *phase = 1;
    };
}

bool solid_at(int col, int row) {
    return row < 30 && cell_blocks(col, row);
}

// A player's reflexes: run right, and take a full jump at a wall ahead, and when careful also
// at a gap, a hazard or an enemy; a careless player runs into those.
std::vector<int> steer(bool careful) {
    const bool on_ground = fall_speed == 0 && jump_velocity == 0;
    if (!on_ground) {
        if (jump_velocity > 0) return {PAD_RIGHT, PAD_JUMP};
        return {PAD_RIGHT};
    }
    const int feet = (player.y + 24) / 8;
    const int front = (player.x + 20) / 8;
    bool danger = false;
    for (int c = front; c <= front + 2; ++c) {
        if (careful) danger = danger || !solid_at(c, feet) || cell_hazard(c, feet) != 0;
        for (int r = feet - 3; r < feet; ++r)
            danger = danger || solid_at(c, r) || (careful && cell_hazard(c, r) != 0);
    }
    for (const Enemy& e : enemies) {
        danger = danger || (careful && e.kind > 0 && e.x - player.x >= 0 && e.x - player.x <= 48 &&
                            std::abs(e.y - player.y) < 40);
    }
    if (danger && jump_locked == 0) return {PAD_RIGHT, PAD_JUMP};
    return {PAD_RIGHT};
}

// Plays a stage: start or jump wherever a screen waits for it, the reflexes in play.
Player play_stage(bool careful) {
    auto toggle = std::make_shared<bool>(false);
    return [toggle, careful](const StageRun& run) {
        const bool waiting = (run.state == STATE_GET_READY && run.banner_x[3] <= 0) ||
                             run.state == STATE_STAGE_SUMMARY || run.state == STATE_GAME_OVER_WAIT;
        if (waiting) {
            *toggle = !*toggle;
            if (*toggle) {
                set_held_buttons({PAD_START});
            } else {
                set_held_buttons({});
            }
            return;
        }
        *toggle = false;
        if (dying) release_jingle();
        if (run.state != STATE_PLAY) {
            set_held_buttons({});
            return;
        }
        const std::vector<int> held = steer(careful);
        if (held.size() == 2) {
            set_held_buttons({held[0], held[1]});
        } else {
            set_held_buttons({held[0]});
        }
    };
}

// The player stands still until the time runs out, life after life, then confirms the game
// over; the clock runs fast meanwhile.
Player wait_for_game_over() {
    auto toggle = std::make_shared<bool>(false);
    return [toggle](const StageRun& run) {
        clock_step = run.state == STATE_PLAY ? 50 : 1;
        // The death waits for its jingle, which plays in real time: cut it short.
        if (dying) release_jingle();
        const bool waiting = (run.state == STATE_GET_READY && run.banner_x[3] <= 0) ||
                             run.state == STATE_GAME_OVER_WAIT;
        *toggle = waiting && !*toggle;
        if (*toggle) {
            set_held_buttons({PAD_START});
        } else {
            set_held_buttons({});
        }
    };
}

// In play the player gives up: start pauses (once the pause is allowed), fire abandons.
Player abandon_stage() {
    auto toggle = std::make_shared<bool>(false);
    return [toggle](const StageRun& run) {
        int button = -1;
        if (run.state == STATE_GET_READY && run.banner_x[3] <= 0) button = PAD_JUMP;
        if (run.state == STATE_PLAY && pause_lock == 0) button = PAD_START;
        if (run.state == STATE_PAUSE) button = PAD_FIRE;
        *toggle = button >= 0 && !*toggle;
        if (*toggle) {
            set_held_buttons({button});
        } else {
            set_held_buttons({});
        }
    };
}

// The window is closed.
Player close_window() {
    return [](const StageRun&) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
}

bool went_through(const Visit& visit, int state) {
    for (int s : visit.states)
        if (s == state) return true;
    return false;
}

std::vector<uint8_t> bytes_of(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Ten entries typed by players, all below anything a stage gives.
const char* const PLAYERS[HISCORE_COUNT] = {"ARLO", "BEA", "CY",  "DOT", "EDD",
                                            "FAY",  "GUS", "HAL", "IVY", "JO"};

std::vector<uint8_t> hiscore_file(const std::vector<std::pair<std::string, int32_t>>& entries) {
    std::vector<uint8_t> bytes(HISCORE_FILE_SIZE, 0);
    for (size_t i = 0; i < entries.size(); i++) {
        uint8_t* r = bytes.data() + i * HISCORE_RECORD_SIZE;
        std::memcpy(r, entries[i].first.data(), entries[i].first.size());
        const uint32_t s = uint32_t(entries[i].second);
        for (int b = 0; b < 4; b++) r[12 + b] = uint8_t(s >> (8 * b));
    }
    scramble_bytes(bytes.data(), HISCORE_FILE_SIZE, SCRAMBLE_SEED);
    return bytes;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const char* const SETTINGS_AFTER =
    "vol_music=95\nvol_sound=15\nfast=0\nj_jump=20\nj_fire=22\nj_start=27\n"
    "j_up=0\nj_down=4\nj_left=2\nj_right=6\n";

TEST(MainRoad, ANewPlayerPlaysLosesEntersANameContinuesAndTypesAPassword) {
    GameDriver game(std::vector<std::string>{});
    std::vector<std::pair<std::string, int32_t>> table;
    for (int i = 0; i < HISCORE_COUNT; i++) table.push_back({PLAYERS[i], 10 - i});
    write_bytes("hiscores.dat", hiscore_file(table));
    load_hiscores();
    restart_scroll_text();
    stage_runner = directed_run;
    driver_pad = pad_state_source;
    pad_state_source = read_pad_reading_story;
    clock_ms = read_timer_ms() + 1;
    timer_counter_source = stepped_clock;
    int game_score = -1;
    std::string shown_name;
    const Player enter_name = taps(wheel_taps("VESSA") + std::vector<int>{PAD_START});

    players = {
        // The title, then START GAME (no saved code yet).
        taps({PAD_START, PAD_START}),
        play_stage(true),      // world 1, stage 1: to the exit and through the tally
        wait_for_game_over(),  // stage 2: she waits until her time and lives run out
        [&](const StageRun& run) {
            game_score = score;
            enter_name(run);
        },
        // The title: the menu opens on CONTINUE GAME; down twice to SHOW HIGHSCORES, back,
        // then CONTINUE GAME.
        [&, menu = taps({PAD_START, PAD_DOWN, PAD_DOWN, PAD_START, PAD_JUMP, PAD_START})](
            const StageRun& run) {
            if (run.state == STATE_HISCORES) shown_name = hiscore_table[0].name;
            menu(run);
        },
        abandon_stage(),
        // The options: the music one step down, back; then ENTER PASSWORD and a stage's code.
        taps(std::vector<int>{PAD_START, PAD_DOWN, PAD_DOWN, PAD_DOWN, PAD_START, PAD_DOWN,
                              PAD_DOWN, PAD_LEFT, PAD_DOWN, PAD_DOWN, PAD_START, PAD_DOWN,
                              PAD_START} +
             wheel_taps(codes[13]) + std::vector<int>{PAD_JUMP}),
        close_window(),
    };
    run_game_flow();

    std::string trace;
    for (const Visit& v : visits) {
        trace += "\n" + (v.name.empty() ? std::string("(screen)") : v.name) + " from " +
                 std::to_string(v.start_state) + " at " + std::to_string(v.position) + ":";
        for (int st : v.states) trace += " " + std::to_string(st);
        trace += " -> " + std::to_string(v.outcome);
    }
    ASSERT_EQ(visits.size(), 8u) << trace;
    const std::vector<std::string> names = {
        "", "world1_level1", "world1_level2", "", "", "world1_level2", "", "world2_level5"};
    for (size_t i = 0; i < names.size(); i++) EXPECT_EQ(visits[i].name, names[i]) << i;

    // A new game: chapter 0 of the story, then the first stage from its world intro to its
    // tally and summary. The games continued from a password start mid-world, without one.
    EXPECT_EQ(chapters_read, std::vector<int>{0});
    EXPECT_EQ(visits[0].outcome, TITLE_NEW_GAME);
    EXPECT_EQ(visits[1].start_state, STATE_WORLD_INTRO);
    EXPECT_TRUE(went_through(visits[1], STATE_LEVEL_DONE));
    EXPECT_TRUE(went_through(visits[1], STATE_STAGE_SUMMARY));
    EXPECT_EQ(visits[1].outcome, STAGE_CLEARED);
    // The next stage opens with its get-ready banners and ends in a game over.
    EXPECT_EQ(visits[2].start_state, STATE_GET_READY);
    EXPECT_EQ(visits[2].states[0], STATE_GET_READY);
    EXPECT_TRUE(went_through(visits[2], STATE_GAME_OVER_WAIT));
    EXPECT_EQ(visits[2].outcome, STAGE_OVER);
    // The name entry, then the hiscores on the title and CONTINUE at the saved stage.
    EXPECT_EQ(visits[3].start_state, STATE_NAME_ENTRY);
    EXPECT_GT(game_score, 10);
    EXPECT_TRUE(went_through(visits[4], STATE_HISCORES));
    EXPECT_EQ(shown_name, "VESSA");
    EXPECT_EQ(visits[4].outcome, TITLE_CODE_GIVEN);
    EXPECT_EQ(visits[5].position, 1);
    EXPECT_EQ(visits[5].start_state, STATE_WORLD_INTRO);
    EXPECT_EQ(visits[5].outcome, STAGE_OVER);
    // Options and the password wheel: the typed code starts its stage.
    EXPECT_TRUE(went_through(visits[6], STATE_OPTIONS));
    EXPECT_TRUE(went_through(visits[6], STATE_PASSWORD_ENTRY));
    EXPECT_EQ(visits[6].outcome, TITLE_CODE_GIVEN);
    EXPECT_EQ(visits[7].position, 13);
    EXPECT_EQ(visits[7].start_state, STATE_WORLD_INTRO);
    EXPECT_EQ(quit_requested, 1);

    // The files the game wrote.
    EXPECT_EQ(read_bytes("passwd.dat"), bytes_of(codes[13]));
    EXPECT_EQ(read_bytes("vessa.cfg"), bytes_of(SETTINGS_AFTER));
    std::vector<std::pair<std::string, int32_t>> want = {{"VESSA", game_score}};
    want.insert(want.end(), table.begin(), table.end() - 1);
    EXPECT_EQ(read_bytes("hiscores.dat"), hiscore_file(want));
    // The next start reads the name back.
    reset_hiscore_table();
    load_hiscores();
    EXPECT_STREQ(hiscore_table[0].name, "VESSA");
    EXPECT_EQ(hiscore_table[0].score, game_score);
    EXPECT_STREQ(hiscore_table[1].name, "ARLO");
}

}  // namespace
