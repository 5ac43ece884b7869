// The game flow with a scripted state loop: every run it asks for is recorded with the game's
// state at that moment, and each run's outcome comes from a script.
#include "screens/game_flow.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/cheats.h"
#include "gameplay/contacts.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "gameplay/stage_states.h"
#include "platform/archive.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/tileset.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "scratch_folder.h"
#include "screens/entry.h"
#include "screens/hiscores.h"
#include "screens/passwords.h"
#include "screens/story.h"
#include "screens/wheel.h"
#include "support/boss_pictures.h"
#include "support/poll_script.h"

namespace {

// One record per call the flow makes to its stage runner: the call's own arguments, plus a
// snapshot of the game state at the moment of the call, so tests can check what the flow prepared
// before each run.
struct StageCall {
    std::string name;  // "" for the title and the name entry
    int background, song, tileset, start_state, limit;
    // Snapshots of level_position, lives, player.health, bonus_entries_before and secret_step,
    // taken before the script's step changes anything.
    int position, lives, health, entries_before, secret;
    std::string world_archive;  // the archive open in slot 13, see world_archive
    std::string saved_code;     // the password file's content
    std::string entry;          // password_entry
    int sky, liquid;            // the sky picture and the liquid chosen for the run
};

// Filled by scripted_run in call order. The fixture never clears these globals; tests that loop
// over cases clear runs (and seen) and reset quit_requested themselves before each run.
std::vector<StageCall> runs;
// Consumed front first, one step per stage_runner call; the step's return value is what the flow
// receives as that run's outcome.
std::deque<std::function<int()>> script;
// What the player saw, in order: "story N", "taunt B" (boss B), "ending" or "cheated ending",
// and each run's
// stage name ("title" for the title, "" for the name entry).
std::vector<std::string> seen;

// The story and the ending run for real; a pad that taps START every other poll reads each
// page and leaves the ending, and the pad's hook notes what is on the screen.
void note_screen(int poll, PadButtons& buttons) {
    // START is pressed on even polls and released on odd ones, so every two polls make one press
    // and release, enough to turn a story page or leave the ending.
    buttons[PAD_START] = poll % 2 == 0;
    // Checked in this order, so a poll records at most one label. Repeats of the last label are
    // skipped, so a screen polled many times appears once in seen.
    if (story_page.chapter >= 0) {
        const std::string story = "story " + std::to_string(story_page.chapter);
        if (seen.empty() || seen.back() != story) seen.push_back(story);
    } else if (taunt_run.phase != TAUNT_OVER) {
        const std::string taunt = "taunt " + std::to_string(boss_index);
        if (seen.empty() || seen.back() != taunt) seen.push_back(taunt);
    } else if (ending_run.active) {
        const std::string ending = ending_run.cheated ? "cheated ending" : "ending";
        if (seen.empty() || seen.back() != ending) seen.push_back(ending);
    }
}

// Each read moves this clock on by one millisecond, so timed waits end after a fixed number of
// reads whatever the real time; post-increment makes the first read return 1000 ms worth of ticks.
uint32_t fast_clock_ms = 1000;
uint32_t read_fast_clock() {
    return fast_clock_ms++ * timer_ticks_per_ms;
}

// The world archive open in slot 13 when it holds the level of the stage being run (or no
// stage runs); "" when the slot is closed; "stale" when the level is not in it.
std::string world_archive(const char* name) {
    // A closed slot reads as "", which is what the unlock test expects during its name entry.
    if (!archive_dirs[WORLD_ARCHIVE_SLOT]) return "";
    // A null name (title or name entry) skips the lookup and reports whichever archive is open;
    // otherwise the slot must hold "<name>.lev", for example "world2_level5.lev".
    if (name && find_entry_index(archive_dirs[WORLD_ARCHIVE_SLOT],
                                 (std::string(name) + ".lev").c_str()) < 0)
        return "stale";
    return world_archive_name;
}

std::string saved_code() {
    // The password file's whole content as text, so it compares directly with a code string.
    const std::vector<uint8_t> bytes = read_bytes("passwd.dat");
    return std::string(bytes.begin(), bytes.end());
}

// Installed as stage_runner in SetUp. The label and snapshot are recorded before the script is
// consulted, so the call that finds the script empty is recorded too; four steps therefore give
// five runs, the last one a title.
int scripted_run(const char* name, int background, int song, int tileset, int start_state,
                 int limit_s) {
    // A nameless call labelled STATE_TITLE is "title"; any other nameless call (the name entry)
    // gets "".
    seen.push_back(name ? name : start_state == STATE_TITLE ? "title" : "");
    runs.push_back({name ? name : "", background, song, tileset, start_state, limit_s,
                    level_position, lives, player.health, bonus_entries_before, secret_step,
                    world_archive(name), saved_code(), password_entry, sky_backdrop_index,
                    liquid_world});
    // With no step left, both quit flags are set and 0 returned, which ends the flow the way
    // closing the window does; run() then checks that the world slot was closed.
    if (script.empty()) {
        // The script is over: the player closes the window.
        quit_requested = abort_screen = 1;
        return 0;
    }
    // Copied before pop_front, which destroys the front element.
    const std::function<int()> step = script.front();
    script.pop_front();
    return step();
}

// Script steps.
std::function<int()> outcome(int value) {
    // A fixed outcome that leaves the game state untouched.
    return [value] { return value; };
}
std::function<int()> title_code(const char* code) {
    // The pointer is captured, so the code must outlive the step; string literals and codes[]
    // entries do.
    return [code] {
        // Clearing first means a code shorter than the previous entry leaves no tail of it, and
        // the copy needs no terminator of its own.
        std::memset(password_entry, 0, sizeof password_entry);
        std::memcpy(password_entry, code, std::strlen(code));
        return int(TITLE_CODE_GIVEN);
    };
}
// Adds points and sets the health left at the end of the stage, so tests can see how much health
// the flow gives back before the next run.
std::function<int()> clear_stage(int points = 0, int health_left = 5) {
    return [points, health_left] {
        score += points;
        player.health = health_left;
        return int(STAGE_CLEARED);
    };
}
// Zero lives with STAGE_OVER is a game over: the flow goes to the name entry or straight back to
// the title.
std::function<int()> lose_last_life(int points = 0) {
    return [points] {
        score += points;
        lives = 0;
        return int(STAGE_OVER);
    };
}
// STAGE_OVER with the quit flags set: the flow must stop without a name entry even for a high
// score.
std::function<int()> close_window(int points = 0) {
    return [points] {
        score += points;
        quit_requested = abort_screen = 1;
        return int(STAGE_OVER);
    };
}
std::function<int()> enter_name(const char* name) {
    return [name] {
        // The name entry must start fresh: its buffer is hiscore_name, filled with dashes, with
        // the wheel at its first angle and the cursor at 0.
        EXPECT_EQ(entry_buffer, hiscore_name);
        EXPECT_STREQ(hiscore_name, "--------");
        EXPECT_EQ(wheel_angle, wheel_angles[0]);
        EXPECT_EQ(entry_cursor, 0);
        // Types the name over the dashes, leaving the rest of them in place, then stores and saves
        // the table as confirming the entry would.
        std::memcpy(hiscore_name, name, std::strlen(name));
        entry_cursor = int(std::strlen(name));
        insert_hiscore_and_save();
        return 0;
    };
}

// A run that must be nameless, meaning a title or a name entry; the index and name checks are
// non-fatal.
const StageCall& title_run(int i) {
    EXPECT_LT(size_t(i), runs.size());
    EXPECT_EQ(runs[i].name, "");
    return runs[i];
}

class GameFlow : public ::testing::Test {
   protected:
    ScratchFolder folder;

    void SetUp() override {
        // The generated data set: the world archives, and the liquids and skies the stages
        // choose.
        for (const auto& item : std::filesystem::directory_iterator(KESTRUNE_RUN_DIR "/data"))
            std::filesystem::create_symlink(item.path(), "data" / item.path().filename());
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        set_video_mode(0, 0, 16);
        ASSERT_NE(screen, nullptr);
        open_audio(22050);
        // The clock is swapped before the poll script starts, so every wait in the flow uses
        // read_fast_clock.
        timer_counter_source = read_fast_clock;
        start_poll_script(note_screen);
        // Magenta is the colour key for sprites drawn on this 16-bit screen.
        colour_key = SDL_MapRGB(screen->format, 255, 0, 255);
        open_all_archives();
        // A warp past a boss shows the boss: pictures the data set still lacks are stood in.
        supply_stand_in_boss_pictures();
        fill_wheel_angles();
        // Installed last: from here on, every stage the flow asks for goes to scripted_run instead
        // of being played.
        stage_runner = scripted_run;
    }
    void TearDown() override {
        free_liquid_frames();
        select_sky_backdrop(0);
        // The world slot is closed on its own, because a test may fail with a world archive still
        // open.
        close_archive(WORLD_ARCHIVE_SLOT);
        close_all_archives();
        Mix_CloseAudio();
        SDL_Quit();
        // Reset so the next test's ASSERT_NE checks the screen made by its own set_video_mode.
        screen = nullptr;
    }

    // Runs the flow until the script is used up and the stand-in closes the window.
    static void run(std::initializer_list<std::function<int()>> steps) {
        script.assign(steps.begin(), steps.end());
        run_game_flow();
        // Every step must have been consumed, and the flow must leave no world archive open when
        // it ends.
        EXPECT_TRUE(script.empty()) << script.size() << " steps left";
        EXPECT_EQ(archive_dirs[WORLD_ARCHIVE_SLOT], nullptr);
    }
};

TEST_F(GameFlow, ANewGameStartsAtTheFirstStageAndSavesEachStageReached) {
    // Title, then three stage runs, then the recorded title that finds the script empty: five
    // runs.
    run({outcome(TITLE_NEW_GAME), clear_stage(), clear_stage(), lose_last_life()});
    ASSERT_EQ(runs.size(), 5u);
    const StageCall& title = title_run(0);
    EXPECT_EQ(title.start_state, STATE_TITLE);
    EXPECT_EQ(title.tileset, -1);
    EXPECT_EQ(title.limit, -1);

    const StageCall& first = runs[1];
    EXPECT_EQ(first.name, "world1_level1");
    EXPECT_EQ(first.start_state, STATE_WORLD_INTRO);
    EXPECT_EQ(first.background, 1);
    EXPECT_EQ(first.song, 9);
    EXPECT_EQ(first.tileset, 0);
    EXPECT_EQ(first.limit, 160);
    EXPECT_EQ(first.lives, 3);
    EXPECT_EQ(first.health, 5);
    EXPECT_EQ(first.secret, 0);
    EXPECT_EQ(first.world_archive, "w1");
    EXPECT_EQ(first.sky, 1);
    EXPECT_EQ(first.liquid, 0);
    // Nothing is saved when a new game starts; each later run finds its own position's code
    // already written, so run 2 (position 1) sees codes[1].
    EXPECT_EQ(first.saved_code, "");

    EXPECT_EQ(runs[2].name, "world1_level2");
    EXPECT_EQ(runs[2].start_state, STATE_GET_READY);
    EXPECT_EQ(runs[2].saved_code, codes[1]);
    EXPECT_EQ(runs[3].name, "world1_level3");
    EXPECT_EQ(runs[3].saved_code, codes[2]);
    EXPECT_EQ(runs[3].sky, 2);
    // After the game over the title comes back with CONTINUE offered from the saved code.
    EXPECT_EQ(title_run(4).start_state, STATE_TITLE);
    EXPECT_EQ(saved_code(), codes[2]);
    EXPECT_TRUE(std::filesystem::exists("vessa.cfg"));
}

TEST_F(GameFlow, TheStageTableGivesEachStageItsPictureSongAndTiles) {
    struct Case {
        int position, background, sky, song, tileset;
    };
    // Positions are (world - 1) * 9 + stage - 1, nine per world with the boss last: 8 is world 1's
    // boss, 9 world 2's first stage, 62 world 7's boss.
    const Case cases[] = {
        {0, 1, 1, 9, 0},   {2, 1, 2, 9, 0},   {4, 1, 2, 10, 0},  {8, 3, 0, 6, 0},
        {9, 4, 3, 11, 1},  {17, 11, 0, 6, 1}, {18, 9, 0, 13, 2}, {26, 10, 0, 6, 2},
        {27, 5, 4, 15, 3}, {35, 12, 4, 6, 3}, {40, 7, 0, 7, 4},  {44, 13, 0, 6, 4},
        {45, 8, 5, 18, 5}, {53, 14, 5, 6, 5}, {57, 6, 0, 20, 6}, {58, 6, 0, 8, 6},
        {62, 6, 0, 6, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stage_settings.background[c.position], c.background) << c.position;
        EXPECT_EQ(stage_settings.sky[c.position], c.sky) << c.position;
        EXPECT_EQ(stage_settings.song[c.position], c.song) << c.position;
        EXPECT_EQ(stage_settings.tileset[c.position], c.tileset) << c.position;
    }
}

TEST_F(GameFlow, TheExtraLivesCheatAndTheTrainerStartLevelShapeANewGame) {
    struct Case {
        int extra, start_level, want_lives;
        const char* want_name;
        const char* want_archive;
    };
    // Lives start at 3 plus the extra lives, capped at 99 (3 + 97 gives 99). A start level of -1
    // means none; 27 is world 4's first stage and 44 world 5's boss.
    const Case cases[] = {
        {5, -1, 8, "world1_level1", "w1"},
        {0, 27, 3, "world4_level1", "w4"},
        {97, 44, 99, "boss5", "w5"},
    };
    for (const Case& c : cases) {
        runs.clear();
        // The previous case's empty script set quit_requested, which would otherwise end the next
        // flow at once.
        quit_requested = 0;
        extra_lives_cheat = c.extra;
        trainer_start_level = c.start_level;
        run({outcome(TITLE_NEW_GAME), lose_last_life()});
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[1].name, c.want_name);
        EXPECT_EQ(runs[1].lives, c.want_lives);
        EXPECT_EQ(runs[1].world_archive, c.want_archive);
    }
}

TEST_F(GameFlow, AStagePasswordStartsMidWorldWithTheWorldIntroAndIsSavedAtOnce) {
    // Code 13 is position 13, world 2 stage 5 (9 + 4); a password start opens with the world intro
    // although it is not the world's first stage.
    run({title_code(codes[13]), clear_stage(), lose_last_life()});
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].name, "world2_level5");
    EXPECT_EQ(runs[1].start_state, STATE_WORLD_INTRO);
    EXPECT_EQ(runs[1].saved_code, codes[13]);
    EXPECT_EQ(runs[1].secret, -1);
    EXPECT_EQ(runs[1].lives, 3);
    EXPECT_EQ(runs[1].world_archive, "w2");
    EXPECT_EQ(runs[2].name, "world2_level6");
    EXPECT_EQ(runs[2].start_state, STATE_GET_READY);
    EXPECT_EQ(runs[2].saved_code, codes[14]);
}

TEST_F(GameFlow, CheatAndUnknownCodesBringBackTheTitleWithTheSavedCode) {
    // Six bytes only, without a terminator, as the password file holds.
    write_bytes("passwd.dat", std::vector<uint8_t>(codes[5], codes[5] + 6));
    run({title_code(codes[CODE_EXTRA_LIVES]), title_code("QQQQQQ"), title_code(codes[69]),
         outcome(TITLE_NEW_GAME), lose_last_life()});
    ASSERT_EQ(runs.size(), 6u);
    // After each of the three rejected codes the title comes back with the saved code already in
    // the entry.
    for (int i = 1; i <= 3; i++) EXPECT_EQ(title_run(i).entry, codes[5]) << i;
    EXPECT_EQ(runs[4].name, "world1_level1");
    // The extra lives cheat entered earlier on the title shows up here as 3 + 5 lives.
    EXPECT_EQ(runs[4].lives, 8);
    EXPECT_EQ(saved_code(), codes[5]);
}

TEST_F(GameFlow, WarpsSkipTwoStagesAndCrossIntoTheNextWorld) {
    struct Case {
        int from;
        const char* want_name;
        int want_state;
        const char* want_archive;
        std::vector<std::string> want_seen;
    };
    const Case cases[] = {
        // Past world 2's boss, who taunts her; then world 3's chapter.
        {16,
         "world3_level1",
         STATE_WORLD_INTRO,
         "w3",
         {"title", "world2_level8", "taunt 1", "story 2", "world3_level1", "title"}},
        {15, "boss2", STATE_GET_READY, "w2", {"title", "world2_level7", "boss2", "title"}},
        {3,
         "world1_level6",
         STATE_GET_READY,
         "w1",
         {"title", "world1_level4", "world1_level6", "title"}},
    };
    for (const Case& c : cases) {
        seen.clear();
        runs.clear();
        quit_requested = 0;
        run({title_code(codes[c.from]), outcome(STAGE_WARPED), lose_last_life()});
        ASSERT_EQ(runs.size(), 4u) << c.from;
        EXPECT_EQ(runs[2].name, c.want_name);
        EXPECT_EQ(runs[2].position, c.from + 2);
        EXPECT_EQ(runs[2].start_state, c.want_state);
        EXPECT_EQ(runs[2].world_archive, c.want_archive);
        EXPECT_EQ(runs[2].saved_code, codes[c.from + 2]);
        EXPECT_EQ(runs[2].liquid, (c.from + 2) / 9);
        EXPECT_EQ(runs[2].sky, stage_settings.sky[c.from + 2]);
        EXPECT_EQ(seen, c.want_seen);
    }
    // The taunt released the boss's graphics.
    EXPECT_EQ(boss_frames, nullptr);
}

TEST_F(GameFlow, AWarpOutOfTheLastWorldLeadsToTheEndingWithoutSaving) {
    // Code 61 is world 7 stage 8 (54 + 7); the warp goes to 63, past the last boss at 62, and
    // position 63 has no code to save.
    run({title_code(codes[61]), outcome(STAGE_WARPED)});
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].name, "world7_level8");
    EXPECT_EQ(title_run(2).position, 63);
    EXPECT_EQ(saved_code(), codes[61]);
    EXPECT_EQ(seen, (std::vector<std::string>{"title", "world7_level8", "taunt 6", "story 8",
                                              "ending", "title"}));
}

TEST_F(GameFlow, TheEndingCodePlaysNoStageAndIsSaved) {
    // The ending code plays the last chapter and the cheated ending with no stage run between the
    // two titles.
    run({title_code(codes[CODE_ENDING])});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(title_run(1).start_state, STATE_TITLE);
    EXPECT_EQ(saved_code(), codes[CODE_ENDING]);
    EXPECT_EQ(seen, (std::vector<std::string>{"title", "story 8", "cheated ending", "title"}));
}

TEST_F(GameFlow, ContinuingFromTheSavedEndingCodeLeadsToTheEndingEveryTime) {
    write_bytes("passwd.dat", std::vector<uint8_t>(codes[CODE_ENDING], codes[CODE_ENDING] + 6));
    // Loads the saved code into password_entry, as the title does to offer CONTINUE.
    load_saved_password();
    ASSERT_STREQ(password_entry, codes[CODE_ENDING]);
    // CONTINUE GAME hands the saved code to the flow like a typed one.
    run({title_code(codes[CODE_ENDING]), title_code(codes[CODE_ENDING])});
    EXPECT_EQ(saved_code(), codes[CODE_ENDING]);
    EXPECT_EQ(seen, (std::vector<std::string>{"title", "story 8", "cheated ending", "title",
                                              "story 8", "cheated ending", "title"}));
}

TEST_F(GameFlow, ChaptersOpenEachWorldAndFrameTheLastBossAndTheEnding) {
    // Code 7 is world 1 stage 8; clearing it leads to boss1, and clearing the boss leads to
    // chapter 1 before world 2.
    run({title_code(codes[7]), clear_stage(), clear_stage(), lose_last_life()});
    EXPECT_EQ(seen, (std::vector<std::string>{"title", "world1_level8", "boss1", "story 1",
                                              "world2_level1", "title"}));
    runs.clear();
    seen.clear();
    quit_requested = 0;
    // World 7's chapter 7 comes before its boss; then chapter 8, the ending, and the name entry
    // ("") for 250000 points.
    run({title_code(codes[61]), clear_stage(), clear_stage(250000), enter_name("ILVIE")});
    EXPECT_EQ(seen, (std::vector<std::string>{"title", "world7_level8", "story 7", "boss7",
                                              "story 8", "ending", "", "title"}));
}

TEST_F(GameFlow, ANewGameOpensWithChapterZeroInTheChosenLanguage) {
    // Language 1 checks that chapter 0 shows whatever language is chosen.
    language = 1;
    run({outcome(TITLE_NEW_GAME), lose_last_life()});
    EXPECT_EQ(seen, (std::vector<std::string>{"title", "story 0", "world1_level1", "title"}));
}

TEST_F(GameFlow, AfterTheLastBossAGoodScoreIsEnteredAndKept) {
    run({title_code(codes[62]), clear_stage(250000), enter_name("VESSA")});
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].name, "boss7");
    EXPECT_EQ(runs[1].background, 6);
    EXPECT_EQ(runs[1].song, 6);
    EXPECT_EQ(runs[2].name, "");
    EXPECT_EQ(runs[2].start_state, STATE_NAME_ENTRY);
    // The name entry is started with tileset 0 rather than -1.
    EXPECT_EQ(runs[2].tileset, 0);
    EXPECT_EQ(title_run(3).start_state, STATE_TITLE);
    // Position 63 has no password: the file keeps the last boss's code.
    EXPECT_EQ(saved_code(), codes[62]);
    reset_hiscore_table();
    load_hiscores();
    EXPECT_STREQ(hiscore_table[0].name, "VESSA");
    EXPECT_EQ(hiscore_table[0].score, 250000);
}

TEST_F(GameFlow, TheLastLifeEndsTheGameAndOnlyAScoreAboveTheTenthIsEntered) {
    struct Case {
        int points;
        bool entry;
    };
    // The boundary lies between 10000 and 10001: only the higher score reaches a name entry and
    // writes hiscores.dat.
    const Case cases[] = {{10000, false}, {10001, true}};
    for (const Case& c : cases) {
        runs.clear();
        quit_requested = 0;
        if (c.entry) {
            run({outcome(TITLE_NEW_GAME), lose_last_life(c.points), enter_name("AB")});
        } else {
            run({outcome(TITLE_NEW_GAME), lose_last_life(c.points)});
        }
        ASSERT_EQ(runs.size(), c.entry ? 4u : 3u) << c.points;
        EXPECT_EQ(runs[2].start_state, c.entry ? STATE_NAME_ENTRY : STATE_TITLE) << c.points;
        EXPECT_EQ(std::filesystem::exists("hiscores.dat"), c.entry);
    }
}

TEST_F(GameFlow, ClosingTheWindowMidStageSkipsTheNameEntryAndEndsTheProgram) {
    // Three runs: the title, the first stage, and the second stage, where the window closes;
    // 900000 points still give no name entry.
    run({outcome(TITLE_NEW_GAME), clear_stage(), close_window(900000)});
    EXPECT_EQ(runs.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists("hiscores.dat"));
    EXPECT_EQ(saved_code(), codes[1]);
    EXPECT_TRUE(std::filesystem::exists("vessa.cfg"));
    EXPECT_EQ(quit_requested, 1);
}

TEST_F(GameFlow, ExitOnTheTitlePlaysNothingAndWritesTheSettings) {
    // abort_screen set during the title ends the flow without starting the new game it returned.
    run({[] {
        abort_screen = 1;
        return int(TITLE_NEW_GAME);
    }});
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_EQ(quit_requested, 1);
    EXPECT_TRUE(std::filesystem::exists("vessa.cfg"));
}

TEST_F(GameFlow, EachStageGivesBackOneHealthPoint) {
    // Health left 2 gives 3 on the next stage; 5 and 4 both give 5, so health is capped at 5.
    run({outcome(TITLE_NEW_GAME), clear_stage(0, 2), clear_stage(0, 5), clear_stage(0, 4),
         lose_last_life()});
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[2].health, 3);
    EXPECT_EQ(runs[3].health, 5);
    EXPECT_EQ(runs[4].health, 5);
    EXPECT_EQ(health_bar, 80);
}

// The player leaves the trainer or the greetings with start: held one frame, released the next.
void tap_start(PadButtons& buttons) {
    // The counter is static, so presses alternate across every call for the rest of the process;
    // all buttons are cleared first so only START is ever held.
    static int frame = 0;
    buttons.fill(0);
    buttons[PAD_START] = ++frame & 1;
}

TEST_F(GameFlow, AnUnlockEndsTheGameAndTheNextStartsWithoutTheTitle) {
    // The real pad reads go through tap_start, so the trainer or greetings screen is left after an
    // unlock.
    pad_state_source = tap_start;
    open_pad();
    for (const int unlock : {int(STAGE_TRAINER_UNLOCKED), int(STAGE_GREETINGS_UNLOCKED)}) {
        runs.clear();
        quit_requested = 0;
        run({outcome(TITLE_NEW_GAME),
             [unlock] {
                 secret_step = 7;
                 score += 500000;
                 return unlock;
             },
             enter_name("TRAIN"), lose_last_life()});
        ASSERT_EQ(runs.size(), 5u) << unlock;
        EXPECT_EQ(runs[2].start_state, STATE_NAME_ENTRY) << unlock;
        // The world archive is closed during the name entry, and the next game opens w1 directly
        // instead of passing through the title.
        EXPECT_EQ(runs[2].world_archive, "") << unlock;
        EXPECT_EQ(runs[3].name, "world1_level1") << unlock;
        EXPECT_EQ(runs[3].secret, 0) << unlock;
        EXPECT_EQ(runs[3].world_archive, "w1") << unlock;
        EXPECT_EQ(title_run(4).start_state, STATE_TITLE);
    }
}

TEST_F(GameFlow, TheNextGameNeverReadsThePreviousWorldsArchive) {
    // Code 30 is world 4 stage 4 (27 + 3); the new game that follows must open w1, not reuse w4.
    run({title_code(codes[30]), lose_last_life(), outcome(TITLE_NEW_GAME), lose_last_life()});
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].world_archive, "w4");
    EXPECT_EQ(runs[3].name, "world1_level1");
    EXPECT_EQ(runs[3].world_archive, "w1");
}

TEST_F(GameFlow, TestModePlaysEveryStageOnTheTestPictureAndTiles) {
    // Test mode replaces each stage's picture with -1 and its tiles with 7, and plays song 9 on
    // both stages.
    test_mode = 1;
    run({outcome(TITLE_NEW_GAME), clear_stage(), lose_last_life()});
    ASSERT_EQ(runs.size(), 4u);
    for (int i = 1; i <= 2; i++) {
        EXPECT_EQ(runs[i].background, -1);
        EXPECT_EQ(runs[i].tileset, 7);
        EXPECT_EQ(runs[i].song, 9);
    }
}

TEST_F(GameFlow, BonusEntrancesAddUpOverTheGameAndStartAgainWithTheNext) {
    // Bonus entries from stages add up within one game (2, then 2 + 1 = 3) and start again at 0
    // with the next game.
    run({outcome(TITLE_NEW_GAME),
         [] {
             bonus_entry_count = 2;
             return int(STAGE_CLEARED);
         },
         [] {
             bonus_entry_count = 1;
             return int(STAGE_CLEARED);
         },
         lose_last_life(), outcome(TITLE_NEW_GAME), lose_last_life()});
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[2].entries_before, 2);
    EXPECT_EQ(runs[3].entries_before, 3);
    EXPECT_EQ(runs[5].entries_before, 0);
}

}  // namespace
