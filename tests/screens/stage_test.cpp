// The stage loop on the real data set: the test stage from its get-ready banners through
// play, the pause, a death, game over and the exit, driven by a scripted pad.
#include "screens/stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/boss_dialogue.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/archive.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/tileset.h"
#include "platform/video.h"
#include "screens/play.h"
#include "support/boss_pictures.h"
#include "support/game_driver.h"

namespace {

// Frames from the banners' start until all four hold in the centre.
constexpr int BANNER_FRAMES = 80;

// A generated stage as the game flow starts it: its world's archive, liquid and sky.
void start_world_stage(GameDriver& game, int world, int stage, int start_state) {
    static const int backgrounds[7] = {1, 4, 9, 5, 7, 8, 6};
    static const int skies[7] = {2, 3, 0, 4, 0, 5, 0};
    char archive[8], name[32];
    std::snprintf(archive, sizeof archive, "w%d", world);
    std::snprintf(name, sizeof name, "world%d_level%d", world, stage);
    close_archive(WORLD_ARCHIVE_SLOT);
    open_archive(archive, WORLD_ARCHIVE_SLOT);
    build_liquid_frames(world - 1);
    select_sky_backdrop(skies[world - 1]);
    level_position = (world - 1) * 9 + stage - 1;
    player.health = 5;
    health_bar = 80;
    game.start_stage(name, backgrounds[world - 1], 11, world - 1, start_state, 160);
}

void start_play(GameDriver& game) {
    game.start_test_stage();
    game.run_frames(BANNER_FRAMES);
    game.press(PAD_START);
    ASSERT_EQ(game.run.state, STATE_PLAY);
}

TEST(StageLoop, GetReadyBannersSlideInThenStartBeginsPlay) {
    GameDriver game;
    game.start_test_stage();
    EXPECT_EQ(game.run.state, STATE_GET_READY);
    EXPECT_EQ(game.run.banner_x[0], 400);
    EXPECT_EQ(game.run.banner_x[3], 640);
    EXPECT_EQ(game.run.fade, 0);
    EXPECT_EQ(game.run.stage_limit, 140);

    game.run_frames(59);
    EXPECT_EQ(current_jingle, nullptr);
    game.run_frames(1);
    EXPECT_EQ(game.run.banner_x[3], 160);
    EXPECT_NE(current_jingle, nullptr) << "the get-ready jingle starts at 160";

    // A press before the banners hold is ignored.
    game.press(PAD_START);
    EXPECT_EQ(game.run.state, STATE_GET_READY);
    game.run_frames(BANNER_FRAMES - 62);
    EXPECT_EQ(game.run.banner_x[3], 0);
    EXPECT_EQ(game.run.fade, 128);

    game.press(PAD_JUMP);
    EXPECT_EQ(game.run.state, STATE_PLAY);
    EXPECT_EQ(game.run.clock_limit, 140);
    EXPECT_EQ(player.invulnerable, 63) << "64 at the start, counted once in that frame";
    // The banners slide out and the scene clears.
    game.run_frames(20);
    EXPECT_LT(game.run.banner_x[0], -160);
    EXPECT_GT(game.run.fade, 128);
}

TEST(StageLoop, PauseFreezesTheClockAndStartResumes) {
    GameDriver game;
    start_play(game);
    game.run_frames(30);
    game.press(PAD_START);
    ASSERT_EQ(game.run.state, STATE_PAUSE);
    EXPECT_EQ(game.run.fade, 252);
    EXPECT_EQ(pause_lock, PAUSE_LOCK_FRAMES);
    int x = player.x, invulnerable = player.invulnerable, time = time_left;
    game.run_frames(100, {PAD_RIGHT});
    advance_clock(5000);  // a pause of some seconds
    game.run_frames(100, {PAD_RIGHT});
    EXPECT_EQ(game.run.state, STATE_PAUSE);
    EXPECT_EQ(time_left, time);
    EXPECT_EQ(player.x, x);
    EXPECT_EQ(player.invulnerable, invulnerable);
    EXPECT_EQ(game.run.fade, 128);

    game.press(PAD_START);
    ASSERT_EQ(game.run.state, STATE_PLAY);
    EXPECT_EQ(game.run.clock_limit, time);
    EXPECT_EQ(pause_lock, PAUSE_LOCK_FRAMES) << "not counted during the pause";
    // The clock starts again from the paused time: the pause cost the player no seconds.
    game.run_frames(40);
    EXPECT_EQ(time_left, time);
    // Start within the lock does not pause again; after it, it does.
    game.press(PAD_START);
    EXPECT_EQ(game.run.state, STATE_PLAY);
    game.run_frames(60);
    game.press(PAD_START);
    EXPECT_EQ(game.run.state, STATE_PAUSE);
}

TEST(StageLoop, FireInThePauseAbandonsTheGame) {
    GameDriver game;
    start_play(game);
    game.press(PAD_START);
    ASSERT_EQ(game.run.state, STATE_PAUSE);
    game.press(PAD_FIRE);
    EXPECT_FALSE(game.running);
    EXPECT_EQ(game.outcome, STAGE_OVER);
    EXPECT_EQ(lives, -1);
}

// A hidden warp block or the completed hidden sequence: the heroine stands while the message
// fades for 80 frames, then the run ends with the warp or the unlock the rubies name.
TEST(StageLoop, WarpAndUnlockMessagesRunOutIntoTheirOutcomes) {
    struct Case {
        int result;
        int rubies;
        int state;
        int outcome;
    };
    const Case cases[] = {
        {PLAYER_WARP, 3, STATE_WARP_ZONE, STAGE_WARPED},
        {PLAYER_SECRET_DONE, 7, STATE_UNLOCKED, STAGE_TRAINER_UNLOCKED},
        {PLAYER_SECRET_DONE, 8, STATE_UNLOCKED, STAGE_GREETINGS_UNLOCKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        GameDriver game;
        start_play(game);
        game.run_frames(40);
        rubies = c.rubies;
        react_to_player_result(game.run, c.result);
        ASSERT_EQ(game.run.state, c.state);
        EXPECT_EQ(player.invulnerable, 80);
        const int x = player.x;
        const int frames = game.run_frames(200, {PAD_RIGHT});
        EXPECT_EQ(frames, 80);
        EXPECT_EQ(player.x, x) << "the heroine stands";
        EXPECT_FALSE(game.running);
        EXPECT_EQ(game.outcome, c.outcome);
    }
}

// A death with lives left: the fade falls to half, holds, goes black, then a life is lost and
// the next attempt begins with the get-ready banners.
TEST(StageLoop, DeathFadesHoldsThenCostsALife) {
    GameDriver game;
    start_play(game);
    game.run_frames(80);  // the scene has cleared
    ASSERT_EQ(game.run.fade, -1);
    release_jingle();
    rubies = 0;
    start_player_death(0, 0);
    std::vector<int> fades;
    game.run_frames(1);
    while (fades.size() < 180) {
        fades.push_back(game.run.fade);
        game.run_frames(1);
    }
    // The life is lost once the fade is black and the death jingle is over.
    ASSERT_TRUE(game.run_until(
        [&] {
            release_jingle();
            return game.run.state == STATE_GET_READY;
        },
        5));
    EXPECT_EQ(fades[0], 252);
    // 252 down to 128 by 4, held while the hold counts 112 down, then down to 0.
    const int first_128 = int(std::find(fades.begin(), fades.end(), 128) - fades.begin());
    ASSERT_LT(first_128, int(fades.size())) << "the fade never reached 128";
    EXPECT_EQ(first_128, 31);
    const int last_128 =
        int(std::find_if(fades.begin() + first_128, fades.end(), [](int f) { return f != 128; }) -
            fades.begin()) -
        1;
    EXPECT_EQ(last_128 - first_128, 112);
    ASSERT_LT(last_128 + 32, int(fades.size())) << "the fade held 128 to the end";
    EXPECT_EQ(fades[last_128 + 32], 0);
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(dying, 0);
    EXPECT_EQ(player.health, 5);
    EXPECT_EQ(game.run.music_started, 0);
}

TEST(StageLoop, LastLifeLostInAPitEndsInGameOver) {
    GameDriver game;
    start_play(game);
    lives = 1;
    rubies = 0;
    release_jingle();
    start_player_death(0, 1);
    ASSERT_TRUE(game.run_until(
        [&] {
            release_jingle();
            return game.run.state != STATE_PLAY;
        },
        600));
    EXPECT_EQ(game.run.state, STATE_GAME_OVER);
    EXPECT_EQ(lives, 0);
    int fade = game.run.fade;
    EXPECT_EQ(fade, 248) << "252, run down by 4 in the same frame";
    game.run_frames(62);
    EXPECT_EQ(game.run.state, STATE_GAME_OVER_WAIT);
    game.run_frames(30);
    EXPECT_TRUE(game.running) << "game over waits for a press";
    game.press(PAD_START);
    EXPECT_FALSE(game.running);
    EXPECT_EQ(game.outcome, STAGE_OVER);
}

TEST(StageLoop, RubiesSpillWhileTheHeroineDies) {
    GameDriver game;
    start_play(game);
    rubies = 14;
    start_player_death(0, 0);
    game.run_frames(60);
    // Every sixth frame: 14 -> 10 (one step of 4), then 1 a step.
    EXPECT_LT(rubies, 10);
    EXPECT_GT(flying_ruby_count, 0);
}

TEST(StageLoop, WalkingRightReachesTheExitOfTheTestStage) {
    GameDriver game;
    start_play(game);
    // Run right and jump now and then until the stage is finished.
    bool done = false;
    for (int i = 0; i < 6000 && !done; i++) {
        if (i % 40 < 20) {
            game.run_frames(1, {PAD_RIGHT, PAD_JUMP});
        } else {
            game.run_frames(1, {PAD_RIGHT});
        }
        if (dying) {
            release_jingle();
        }
        done = !game.running || game.run.state == STATE_LEVEL_DONE;
    }
    EXPECT_TRUE(done);
    // The walk-out and the tally run on their own up to the summary, which waits for a button.
    EXPECT_TRUE(game.run_until([&] { return game.run.state == STATE_STAGE_SUMMARY; }, 3000));
    game.run_frames(30);
    EXPECT_TRUE(game.running);
    game.press(PAD_START);
    EXPECT_FALSE(game.running);
    EXPECT_EQ(game.outcome, STAGE_CLEARED);
}

// Every world's last stage ends in a doorway that the heroine walks into along the ground:
// set down a few steps before it, she holds right and the stage is done with her feet never
// leaving the ground row.
TEST(StageLoop, TheHeroineWalksIntoTheDoorwayOfEveryWorld) {
    for (int world = 1; world <= 7; world++) {
        SCOPED_TRACE(world);
        GameDriver game;
        start_world_stage(game, world, 8, STATE_GET_READY);
        game.run_frames(BANNER_FRAMES);
        game.press(PAD_START);
        ASSERT_EQ(game.run.state, STATE_PLAY);
        const int cols = level.width_px / 8;
        int door = -1, ground = -1;
        for (int c = 0; c < cols && door < 0; c++)
            for (int r = 0; r < 30; r++)
                if (level.tiles0[c * 30 + r] == 239) {
                    door = c;
                    while (r < 30 && level.tiles0[c * 30 + r] == 239) r++;
                    ground = r;
                    break;
                }
        ASSERT_GT(door, 8);
        for (Enemy& e : enemies) e.kind = 0;
        player.x = 8 * (door - 7);
        player.y = 8 * (ground - 3);
        player.fine_x = 8 * player.x;
        player.fine_y = 8 * player.y;
        game.run_frames(10);
        ASSERT_EQ(player.y, 8 * (ground - 3)) << "not standing on the ground before the door";
        bool done = false;
        for (int i = 0; i < 240 && !done; i++) {
            game.run_frames(1, {PAD_RIGHT});
            done = game.run.state == STATE_LEVEL_DONE;
            if (!done) {
                ASSERT_EQ(player.y, 8 * (ground - 3)) << "left the ground at x " << player.x;
            }
        }
        EXPECT_TRUE(done);
        EXPECT_LT(player.x, 8 * (door + 3)) << "finished inside the door, not past the map";
    }
}

TEST(StageLoop, AbortLeavesWithTheOutcomeSoFar) {
    GameDriver game;
    start_play(game);
    abort_screen = 1;
    game.run_frames(1);
    EXPECT_FALSE(game.running);
    EXPECT_EQ(game.outcome, 0);
    EXPECT_EQ(abort_screen, 1) << "the caller clears it";
}

TEST(StageLoop, RandomPadInputForManyFramesEndsCleanly) {
    GameDriver game;
    game_srand(12345);
    // The test stage, then generated stages of every world in turn, each from its world intro.
    const int stages[][2] = {{1, 2}, {2, 4}, {3, 1}, {4, 5}, {5, 2}, {6, 7}, {7, 3}, {1, 8}};
    int next = 0, stages_run = 1;
    start_play(game);
    int frames = 0;
    unsigned seed = 99;
    while (frames < 20000) {
        if (!game.running) {
            lives = 3;
            start_world_stage(game, stages[next][0], stages[next][1], STATE_WORLD_INTRO);
            next = (next + 1) % 8;
            stages_run++;
        }
        seed = seed * 1103515245u + 12345u;
        int held = int(seed >> 16);
        int frames_now = 1 + (held & 15);
        // Start and fire now and then, direction and jump most of the time.
        int buttons[4] = {(held & 0x100) ? PAD_RIGHT : PAD_LEFT, (held & 0x200) ? PAD_JUMP : -1,
                          (held & 0x3c00) == 0 ? PAD_START : -1,
                          (held & 0xc000) == 0 ? PAD_FIRE : -1};
        frames += game.run_frames(frames_now, {buttons[0], buttons[1], buttons[2], buttons[3]});
        if (dying) release_jingle();
    }
    EXPECT_GE(frames, 20000);
    EXPECT_GT(stages_run, 2);
}

// Pictures of the test stage for people to look at, when KESTRUNE_SCREENSHOTS names a folder.
TEST(StageLoop, ScreenshotsOfTheTestStage) {
    const char* dir = std::getenv("KESTRUNE_SCREENSHOTS");
    GameDriver game;
    game.start_test_stage();
    game.run_frames(BANNER_FRAMES);
    if (dir) game.save_screen(std::string(dir) + "/get_ready.bmp");
    game.press(PAD_START);
    game.run_frames(90, {PAD_RIGHT});
    if (dir) game.save_screen(std::string(dir) + "/play.bmp");
    game.press(PAD_START);
    game.run_frames(40);
    if (dir) game.save_screen(std::string(dir) + "/pause.bmp");
    game.press(PAD_START);
    lives = 1;
    rubies = 0;
    release_jingle();
    start_player_death(0, 1);
    game.run_until(
        [&] {
            release_jingle();
            return game.run.state == STATE_GAME_OVER_WAIT;
        },
        800);
    game.run_frames(5);
    if (dir) game.save_screen(std::string(dir) + "/game_over.bmp");
    EXPECT_EQ(game.run.state, STATE_GAME_OVER_WAIT);
}

}  // namespace

// A boss stage always opens with the boss's dialogue, has no clock, and takes its arena from
// the boss pictures, except the last boss, whose arena is a world picture.
TEST(StageLoop, ABossStageOpensWithItsDialogueInItsOwnArena) {
    struct Case {
        int world;
        int background;
    };
    const Case cases[] = {{1, 3}, {7, 6}};
    GameDriver game;
    supply_stand_in_boss_pictures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        char archive[8], name[8];
        std::snprintf(archive, sizeof archive, "w%d", c.world);
        std::snprintf(name, sizeof name, "boss%d", c.world);
        close_archive(WORLD_ARCHIVE_SLOT);
        open_archive(archive, WORLD_ARCHIVE_SLOT);
        build_liquid_frames(c.world - 1);
        level_position = (c.world - 1) * 9 + 8;
        lives = 3;
        game.start_stage(name, c.background, 6, c.world - 1, STATE_GET_READY, 160);
        EXPECT_EQ(game.run.state, STATE_BOSS_DIALOGUE);
        EXPECT_EQ(boss_index, c.world - 1);
        EXPECT_NE(stage_background, nullptr) << "the arena picture is in its own archive";
        EXPECT_EQ(game.run.fade, 0);
        const int first_line = boss_dialogue_line;
        EXPECT_EQ(first_line, find_boss_dialogue(c.world - 1));
        game.press(PAD_JUMP);
        EXPECT_EQ(boss_dialogue_line, first_line + 1) << "jump shows the next line";
        EXPECT_EQ(game.run.state, STATE_BOSS_DIALOGUE);
        game.press(PAD_FIRE);
        EXPECT_EQ(game.run.state, STATE_GET_READY) << "fire skips the rest";
        game.run_frames(BANNER_FRAMES + 2);
        game.press(PAD_START);
        ASSERT_EQ(game.run.state, STATE_PLAY);
        const int clock = time_left;
        game.run_frames(200);
        EXPECT_EQ(time_left, clock) << "a boss stage has no stage clock";
        game.running = 0;
        game.outcome = leave_stage(game.run);
        EXPECT_EQ(stage_background, nullptr);
    }
}

namespace {

// The snowy fourth stage of the second world, as the game flow starts it: its archive, liquid
// and sky, then the world intro.
void start_snow_stage(GameDriver& game) {
    lives = 3;
    start_world_stage(game, 2, 4, STATE_WORLD_INTRO);
}

TEST(StageLoop, WorldIntroThenGetReadyOnAStageWithWeather) {
    GameDriver game;
    start_snow_stage(game);
    ASSERT_EQ(game.run.state, STATE_WORLD_INTRO);
    EXPECT_GT(weather_count, 40 - 16);
    EXPECT_EQ(weather_kind, 0);
    int frames = 0;
    while (game.run.state == STATE_WORLD_INTRO && frames < 400) {
        game.run_frames(1);
        frames++;
    }
    EXPECT_EQ(frames, 30 + 100 + 40 + 1);
    EXPECT_EQ(game.run.state, STATE_GET_READY);
    EXPECT_EQ(game.run.banner_x[0], 400);
    EXPECT_EQ(game.run.fade, 68) << "64 from the intro, raised by the get-ready fade in that frame";
    // The snow drifts behind the banners.
    int y = weather[0].y;
    game.run_frames(4);
    EXPECT_NE(weather[0].y, y);
    game.run_frames(80);
    game.press(PAD_JUMP);
    EXPECT_EQ(game.run.state, STATE_PLAY);
    // Enemies move in play (every second frame).
    int moved = 0;
    std::array<int, MAX_ENEMIES> xs{};
    for (int i = 0; i < MAX_ENEMIES; i++) xs[i] = enemies[i].x;
    game.run_frames(20);
    for (int i = 0; i < MAX_ENEMIES; i++) moved += enemies[i].kind > 0 && enemies[i].x != xs[i];
    EXPECT_GT(moved, 0);
}

// A form change stops the heroine and the lists while the flash runs; the view shakes.
TEST(StageLoop, PowerUpStandstillHoldsPlayButNotTheAnimations) {
    GameDriver game;
    start_snow_stage(game);
    game.run_frames(171 + 80);
    game.press(PAD_JUMP);
    ASSERT_EQ(game.run.state, STATE_PLAY);
    game.run_frames(10);
    std::array<int, MAX_ENEMIES> xs{};
    for (int i = 0; i < MAX_ENEMIES; i++) xs[i] = enemies[i].x;
    int x = player.x, tick = liquid_tick;
    player_weapon = 0;
    player_shield = 0;
    powerup_flash = 30;
    bool shaken = false;
    for (int i = 0; i < 25; i++) {
        game.run_frames(1, {PAD_RIGHT});
        shaken |= game.run.view_x != camera_x;
    }
    EXPECT_EQ(player.x, x);
    for (int i = 0; i < MAX_ENEMIES; i++) EXPECT_EQ(enemies[i].x, xs[i]) << i;
    EXPECT_NE(liquid_tick, tick);
    EXPECT_TRUE(shaken);
    EXPECT_EQ(powerup_flash, 5);
    game.run_frames(10, {PAD_RIGHT});
    EXPECT_GT(player.x, x) << "play goes on once the flash has run out";
}

TEST(StageLoop, AWorldIntroPressWhileTheNameHoldsSkipsAhead) {
    GameDriver game;
    start_snow_stage(game);
    game.press(PAD_START);  // still sliding in: ignored
    EXPECT_GT(game.run.banner_x[0], 160);
    game.run_frames(40);
    ASSERT_LE(game.run.banner_x[0], 160);
    game.press(PAD_START);
    EXPECT_LE(game.run.banner_x[0], -240);
    game.run_frames(41);
    EXPECT_EQ(game.run.state, STATE_GET_READY);
}

TEST(StageLoop, ScreenshotsOfAWorldStage) {
    const char* dir = std::getenv("KESTRUNE_SCREENSHOTS");
    GameDriver game;
    start_snow_stage(game);
    game.run_frames(70);
    if (dir) game.save_screen(std::string(dir) + "/world_intro.bmp");
    game.run_frames(200);
    game.press(PAD_START);
    game.run_frames(150, {PAD_RIGHT});
    if (dir) game.save_screen(std::string(dir) + "/world_play.bmp");
    EXPECT_EQ(game.run.state, STATE_PLAY);
}

}  // namespace
