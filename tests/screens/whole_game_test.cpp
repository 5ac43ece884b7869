// The whole game through the real game flow on the generated data set, with a scripted player:
// the password of the first boss's stage typed on the title's wheel, then world after world to
// the ending. Every boss stage runs for real in the state loop, from its dialogue through the
// fight to its tally and summary; the ordinary stages between the bosses are passed as cleared,
// which leaves the story chapters between the worlds, the boss stages and the ending to the
// game. With KESTRUNE_SCREENSHOTS naming a folder, each fight is pictured there on the way.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/boss_dialogue.h"
#include "gameplay/contacts.h"
#include "gameplay/items.h"
#include "gameplay/player.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "scratch_folder.h"
#include "screens/entry.h"
#include "screens/game_flow.h"
#include "screens/passwords.h"
#include "screens/stage.h"
#include "screens/stage_view.h"
#include "screens/story.h"
#include "screens/wheel.h"
#include "support/boss_players.h"
#include "support/game_driver.h"
#include "support/poll_script.h"

namespace {

constexpr int FIGHT_FRAME_LIMIT = 60000;  // frames a boss stage may take before the test gives up
constexpr int CLOSE_LIMIT = 1000;         // frames a run may take to end once the window is closed

// What one run of the state loop was and what the player met in it.
struct Visit {
    std::string name;  // "" for the title and the name entry
    int position = 0;
    int start_state = 0;
    int outcome = -99;
    bool played = false;  // run by the real state loop
    int boss = -1;        // boss_index during the run
    int first_state = -1;
    std::string background;    // the picture the run drew behind the scene, "" for none
    std::vector<int> states;   // the states the run went through, in order
    int dialogue_lines = 0;    // lines of the boss dialogue shown
    int hits = 0;              // blows that cost the boss hit points
    int phase_changes = 0;     // new phases reached
    int boss_states_seen = 0;  // bit s for each boss state s met in play
    int hit_points_left = -1;  // the boss's hit points when the run left
    int lives_after = 0;
};

std::vector<Visit> visits;

// The scripted clock: a millisecond per read, so no frame is ever late.
uint32_t clock_ms = 0;
uint32_t stepped_clock() {
    return ++clock_ms * timer_ticks_per_ms;
}

// The fights draw from a generator of their own: the mixer's thread may draw from the
// standard one at any time.
unsigned fight_seed = 1;
int fight_rand() {
    fight_seed = fight_seed * 1103515245u + 12345u;
    return int((fight_seed >> 16) & 0x7fff);
}

// The screens with loops of their own: START is tapped every other poll to read each story
// page and to leave the ending; the chapters and the ending met are noted.
PadStateSource driver_pad = nullptr;
int screen_polls = 0;
std::vector<int> chapters_read;
int ending_frames = 0, ending_cheated = -1, ending_score = -1, ending_position = -1;
void read_pad_through_screens(PadButtons& buttons) {
    driver_pad(buttons);
    const bool story = story_page.chapter >= 0;
    if (story && (chapters_read.empty() || chapters_read.back() != story_page.chapter))
        chapters_read.push_back(story_page.chapter);
    if (ending_run.active) {
        ending_frames++;
        ending_cheated = ending_run.cheated;
        ending_score = score;
        ending_position = level_position;
    }
    if (!story && !ending_run.active) return;
    buttons.fill(0);
    // The ending shows for a while before the player leaves it.
    if (ending_run.active && ending_frames < 120) return;
    buttons[PAD_START] = screen_polls++ % 2 == 0;
}

// Taps buttons one after another: held for a frame, released on the next (the event), then
// nine quiet frames, long enough for a turn of the wheel.
struct Taps {
    std::deque<int> queue;
    int phase = 0;
    void step() {
        if (phase > 0) {
            set_held_buttons({});
            phase = phase == 1 ? 10 : phase - 1;
            if (phase == 1) phase = 0;
            return;
        }
        if (queue.empty()) {
            set_held_buttons({});
            return;
        }
        set_held_buttons({queue.front()});
        queue.pop_front();
        phase = 1;
    }
};

// Pictures of one fight, when a folder is named: each is wanted from its moment on and taken
// on the first frame drawn with the heroine in sight (she blinks while she is invulnerable);
// the hit flash once with the blinking boss hidden and once with it shown.
enum Picture : unsigned {
    DIALOGUE = 1u << 0,
    ATTACK = 1u << 1,
    WEAPON = 1u << 6,
    HIT_HIDDEN = 1u << 2,
    HIT_SHOWN = 1u << 3,
    PHASE = 1u << 4,
    DEFEAT = 1u << 5,
};
struct FightPictures {
    const char* dir = std::getenv("KESTRUNE_SCREENSHOTS");
    int boss_number = 0;
    unsigned wanted = 0, taken = 0;

    void want(unsigned which) { wanted |= which & ~taken; }
    void take_wanted() {
        static const struct {
            Picture which;
            const char* name;
        } names[] = {{DIALOGUE, "1_dialogue"},
                     {ATTACK, "2_attack"},
                     {WEAPON, "2_weapon"},
                     {HIT_HIDDEN, "3_hit_flash_hidden"},
                     {HIT_SHOWN, "3_hit_flash_shown"},
                     {PHASE, "4_phase"},
                     {DEFEAT, "5_defeat"}};
        if (!dir || (player.invulnerable & 4) != 0) return;
        const bool boss_hidden = boss.flash != 0 && (boss.flash & 4) != 0;
        for (const auto& n : names) {
            if (!(wanted & n.which)) continue;
            if (n.which == HIT_HIDDEN && !boss_hidden) continue;
            if (n.which == HIT_SHOWN && (boss_hidden || boss.flash == 0)) continue;
            const std::string path =
                std::string(dir) + "/boss" + std::to_string(boss_number) + "_" + n.name + ".bmp";
            SDL_SaveBMP(screen, path.c_str());
            wanted &= ~n.which;
            taken |= n.which;
        }
    }
};

// One boss stage as the player meets it: she reads the dialogue line by line, starts play
// from the banners, fights (shielded and blinking all fight long, as the fight tests keep her:
// the script needs no dodging, her blows count as ever) and confirms the summary.
struct BossStagePlayer {
    BossFightPlayer fighter;
    int toggle = 0;
    int dialogue_frames = 0;
    int hit_points = 0;
    int threshold = 0;
    int frames_since_phase = -1;
    int frames_since_defeat = -1;
    const char* line_shown = nullptr;

    void tap_when(bool waiting, int button) {
        toggle = waiting && !toggle;
        if (toggle) {
            set_held_buttons({button});
        } else {
            set_held_buttons({});
        }
    }

    void before_frame(const StageRun& run) {
        if (dying) release_jingle();
        switch (run.state) {
            case STATE_BOSS_DIALOGUE:
                // Each line stays a while, then jump shows the next.
                tap_when(++dialogue_frames % 40 == 0, PAD_JUMP);
                break;
            case STATE_GET_READY:
                tap_when(run.banner_x[3] <= 0, PAD_START);
                break;
            case STATE_STAGE_SUMMARY:
                tap_when(true, PAD_START);
                break;
            case STATE_PLAY:
                player_shield = 1;
                if (player.invulnerable < 8) player.invulnerable = 48;
                set_held_buttons(fighter.next());
                break;
            default:
                set_held_buttons({});
                break;
        }
        hit_points = boss.hit_points;
        threshold = boss_phase_threshold;
    }

    void after_frame(const StageRun& run, Visit& visit, FightPictures& pictures) {
        if (run.state == STATE_BOSS_DIALOGUE) {
            const char* line = boss_dialogue_text();
            if (line && line != line_shown) visit.dialogue_lines++;
            line_shown = line;
            if (dialogue_frames == 100) pictures.want(DIALOGUE);
        }
        pictures.take_wanted();
        if (run.state != STATE_PLAY) return;
        if (boss.state >= 1 && boss.state <= 5) visit.boss_states_seen |= 1 << boss.state;
        if (boss.hit_points < hit_points) visit.hits++;
        if (boss_phase_threshold != threshold) {
            visit.phase_changes++;
            frames_since_phase = 0;
        }
        const bool action = boss.state == 3 || boss.state == 4;
        if (action && boss.state_time >= 2 && boss.flash == 0) pictures.want(ATTACK);
        // What its attacks leave in the arena: its shots, cracks in the floor, falling rocks.
        const bool shot_under_way = boss_shots.count > 0 && boss_shots.age[0] == 12;
        if (shot_under_way || cracking_blocks.count > 0 || falling_rocks.count > 0)
            pictures.want(WEAPON);
        if (boss.hit_points < hit_points && boss.hit_points > 0 && frames_since_phase < 0)
            pictures.want(HIT_HIDDEN | HIT_SHOWN);
        if (frames_since_phase >= 0 && ++frames_since_phase == 30) pictures.want(PHASE);
        if (boss.hit_points == 0 && frames_since_defeat < 0) frames_since_defeat = 0;
        if (frames_since_defeat >= 0 && ++frames_since_defeat == 8) pictures.want(DEFEAT);
    }
};

// The arenas of bosses 0 to 5 have pictures of their own; the last boss's chase runs in front
// of its world's stage picture.
const char* const arena_backgrounds[7] = {"boss0bkg", "boss1bkg", "boss2bkg",   "boss3bkg",
                                          "boss4bkg", "boss5bkg", "background4"};

bool went_through(const Visit& visit, int state) {
    for (int s : visit.states)
        if (s == state) return true;
    return false;
}

// The real state loop frame by frame for the title and the boss stages; an ordinary stage is
// passed as cleared; once the ending is over the player closes the window.
Taps title_taps;
int whole_game_run(const char* name, int background, int song, int tileset, int start_state,
                   int limit_s) {
    Visit visit;
    visit.name = name ? name : "";
    visit.position = level_position;
    visit.start_state = start_state;
    if (name && !is_boss_stage_name(name)) {
        visit.outcome = STAGE_CLEARED;
        visits.push_back(visit);
        return STAGE_CLEARED;
    }
    const bool title = start_state == STATE_TITLE;
    StageRun run;
    set_up_stage(run, name, background, song, tileset, start_state, limit_s);
    visit.played = true;
    visit.boss = boss_index;
    visit.first_state = run.state;
    if (stage_background && background >= 0 && background < BACKGROUND_COUNT)
        visit.background = background_names[background];
    visit.states.push_back(run.state);
    const bool give_up = ending_frames > 0 || (title && title_taps.queue.empty());
    if (give_up) {
        quit_requested = abort_screen = 1;
    }
    BossStagePlayer stage_player;
    FightPictures pictures;
    pictures.boss_number = boss_index;
    int closed_at = give_up ? 0 : -1;
    for (int frame = 0;; frame++) {
        if (frame > FIGHT_FRAME_LIMIT) {
            if (closed_at < 0) {
                ADD_FAILURE() << visit.name << " took too long: boss hit points " << boss.hit_points
                              << ", state " << run.state << ", lives " << lives;
                closed_at = frame;
            }
            quit_requested = abort_screen = 1;
        }
        if (closed_at >= 0 && frame - closed_at > CLOSE_LIMIT) {
            ADD_FAILURE() << visit.name << " did not end within " << CLOSE_LIMIT
                          << " frames of closing the window, state " << run.state;
            break;
        }
        if (title) {
            title_taps.step();
        } else if (!give_up) {
            stage_player.before_frame(run);
        }
        if (run_stage_frame(run)) break;
        if (!title) stage_player.after_frame(run, visit, pictures);
        if (run.state != visit.states.back()) visit.states.push_back(run.state);
    }
    visit.hit_points_left = boss.hit_points;
    visit.outcome = leave_stage(run);
    visit.lives_after = lives;
    visits.push_back(visit);
    return visit.outcome;
}

}  // namespace

TEST(WholeGame, AScriptedPlayerBeatsEveryBossThroughTheGameFlowAndReachesTheEnding) {
    GameDriver game(std::vector<std::string>{});
    stage_runner = whole_game_run;
    driver_pad = pad_state_source;
    pad_state_source = read_pad_through_screens;
    clock_ms = read_timer_ms() + 1;
    timer_counter_source = stepped_clock;
    game_rand_source = fight_rand;
    // The title's menu: START GAME, down to ENTER PASSWORD (there is no saved game to
    // continue), the first boss's code on the wheel, then confirm.
    title_taps.queue = {PAD_START, PAD_DOWN, PAD_START};
    for (int b : wheel_taps(codes[8])) title_taps.queue.push_back(b);
    title_taps.queue.push_back(PAD_JUMP);

    run_game_flow();

    std::string trace;
    for (const Visit& v : visits) {
        trace += "\n" + (v.name.empty() ? std::string("(screen)") : v.name) + " at " +
                 std::to_string(v.position) + " -> " + std::to_string(v.outcome);
        if (v.played && !v.name.empty()) {
            trace += " hits " + std::to_string(v.hits) + " hp " +
                     std::to_string(v.hit_points_left) + " lives " + std::to_string(v.lives_after) +
                     " states";
            for (int s : v.states) trace += " " + std::to_string(s);
        }
    }
    // The title, then the seven boss stages with the eight ordinary stages of each world
    // between them.
    ASSERT_GE(visits.size(), 1u + 7 + 6 * 8) << trace;
    EXPECT_EQ(visits.front().outcome, TITLE_CODE_GIVEN) << trace;
    std::vector<size_t> bosses;
    for (size_t i = 0; i < visits.size(); i++)
        if (is_boss_stage_name(visits[i].name.c_str())) bosses.push_back(i);
    ASSERT_EQ(bosses.size(), 7u) << trace;
    for (int b = 0; b < 7; b++) {
        const size_t at = bosses[size_t(b)];
        const Visit& v = visits[at];
        SCOPED_TRACE("boss " + std::to_string(b));
        EXPECT_EQ(v.name, "boss" + std::to_string(b + 1));
        EXPECT_EQ(v.position, b * 9 + 8);
        EXPECT_EQ(v.boss, b);
        // The first boss's stage is the one the code started: it opens with the world intro
        // as the flow asks, but a boss stage always begins with its dialogue.
        EXPECT_EQ(v.start_state, b == 0 ? STATE_WORLD_INTRO : STATE_GET_READY);
        EXPECT_EQ(v.first_state, STATE_BOSS_DIALOGUE);
        EXPECT_EQ(v.background, arena_backgrounds[b]);
        EXPECT_EQ(v.dialogue_lines, b == 6 ? 11 : 5) << "every line was shown";
        EXPECT_TRUE(went_through(v, STATE_PLAY));
        EXPECT_GT(v.hits, 0);
        EXPECT_EQ(v.hit_points_left, 0);
        if (b >= 1 && b <= 5) {
            EXPECT_EQ(v.phase_changes, 3) << "each phase once on the way";
            EXPECT_TRUE(v.boss_states_seen & (1 << 2)) << "it walked";
        }
        EXPECT_TRUE(went_through(v, STATE_LEVEL_DONE));
        EXPECT_TRUE(went_through(v, STATE_STAGE_SUMMARY));
        EXPECT_EQ(v.outcome, STAGE_CLEARED);
        EXPECT_GT(v.lives_after, 0);
        // The next world follows at its first stage.
        if (b < 6) {
            ASSERT_LT(at + 1, visits.size());
            const Visit& next = visits[at + 1];
            EXPECT_EQ(next.name, "world" + std::to_string(b + 2) + "_level1");
            EXPECT_EQ(next.position, (b + 1) * 9);
        }
    }
    // Each world's chapter, the chapter before the last boss, and the ending's.
    EXPECT_EQ(chapters_read, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_GT(ending_frames, 0) << "the ending was shown";
    EXPECT_EQ(ending_cheated, 0) << "a game played to its end is not marked";
    EXPECT_GT(ending_score, 0);
    EXPECT_EQ(ending_position, ENDING_POSITION);
    // The last password saved is the last boss's: the ending has none.
    EXPECT_EQ(read_bytes("passwd.dat"), std::vector<uint8_t>(codes[62], codes[62] + 6));
}
