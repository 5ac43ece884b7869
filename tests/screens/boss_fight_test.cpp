// Boss stages played through the real stage loop on the generated data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/boss_dialogue.h"
#include "gameplay/cheats.h"
#include "gameplay/contacts.h"
#include "gameplay/draw_boss.h"
#include "gameplay/draw_map.h"
#include "gameplay/enemies.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/archive.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/tile_tables.h"
#include "platform/tileset.h"
#include "platform/video.h"
#include "support/boss_pictures.h"
#include "support/boss_players.h"
#include "support/game_driver.h"
#include "support/wait_until.h"

namespace {

// The fights draw from a generator of their own: the mixer's thread may draw from the
// standard one at any time.
unsigned fight_seed = 1;
int fight_rand() {
    fight_seed = fight_seed * 1103515245u + 12345u;
    return int((fight_seed >> 16) & 0x7fff);
}

// A boss stage as the game flow starts it, through its dialogue and banners into play.
void start_boss_stage(GameDriver& game, int world) {
    game_rand_source = fight_rand;
    char archive[8], name[8];
    std::snprintf(archive, sizeof archive, "w%d", world);
    std::snprintf(name, sizeof name, "boss%d", world);
    close_archive(WORLD_ARCHIVE_SLOT);
    open_archive(archive, WORLD_ARCHIVE_SLOT);
    build_liquid_frames(world - 1);
    level_position = (world - 1) * 9 + 8;
    lives = 3;
    player.health = 5;
    game.start_stage(name, world == 7 ? 6 : 3, 6, world - 1, STATE_GET_READY, 160);
}

// Frames a fight may take at most before a test gives up on it.
constexpr int FIGHT_FRAMES = 20000;

void skip_to_play(GameDriver& game) {
    game.press(PAD_FIRE);
    game.run_frames(82);
    game.press(PAD_START);
}

}  // namespace

// Jump shows each line in turn; on the last line it reaches the end of the dialogue and the
// get-ready banners come, which the world step then runs with the boss looping its idle row.
TEST(BossFight, TheDialogueRunsLineByLineToItsEnd) {
    GameDriver game;
    supply_stand_in_boss_pictures();
    start_boss_stage(game, 1);
    ASSERT_EQ(game.run.state, STATE_BOSS_DIALOGUE);
    for (int line = 0; line < 4; line++) {
        ASSERT_EQ(boss_dialogue_line, line);
        game.run_frames(30);
        EXPECT_EQ(boss.state, 1) << "the boss only loops its animation";
        EXPECT_EQ(boss.x, 240);
        game.press(PAD_JUMP);
        ASSERT_EQ(game.run.state, STATE_BOSS_DIALOGUE);
    }
    EXPECT_STREQ(boss_dialogue_text(), boss_dialogue[4]) << "the boss has the last word";
    game.press(PAD_JUMP);
    EXPECT_EQ(game.run.state, STATE_GET_READY);
    EXPECT_EQ(boss_dialogue_text(), nullptr);
}

// The screen's pixels that one drawing call changes. It draws over two fills, so that a pixel
// of the same colour as one fill still counts.
std::vector<bool> pixels_drawn_by(const std::function<void()>& draw) {
    std::vector<bool> drawn(SCREEN_W * SCREEN_H, false);
    for (const Uint8 level : {0, 255}) {
        const Uint32 fill = SDL_MapRGB(screen->format, level, level, level);
        SDL_FillRect(screen, nullptr, fill);
        draw();
        SDL_LockSurface(screen);
        const int bytes = screen->format->BytesPerPixel;
        for (int y = 0; y < SCREEN_H; y++) {
            const uint8_t* row = static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch;
            for (int x = 0; x < SCREEN_W; x++) {
                Uint32 value = 0;
                std::memcpy(&value, row + x * bytes, bytes);
                if (value != fill) drawn[y * SCREEN_W + x] = true;
            }
        }
        SDL_UnlockSurface(screen);
    }
    return drawn;
}

// Every line of every boss's dialogue, in every language, stays inside x 8 to 312 and clear of
// the other speaker: its text box (8 pixels a character, 8 rows, 12 rows above its speaker, on
// the speaker's side) does not touch a pixel that the other speaker shows in any frame of the
// dialogue, with both at their start places in the real boss stage. KESTRUNE_SCREENSHOTS
// gets a picture of each line.
TEST(BossFight, EveryDialogueLineStaysClearOfTheOtherSpeaker) {
    const char* dir = std::getenv("KESTRUNE_SCREENSHOTS");
    GameDriver game;
    for (int world = 1; world <= 7; world++) {
        start_boss_stage(game, world);
        ASSERT_EQ(game.run.state, STATE_BOSS_DIALOGUE) << "world " << world;
        ASSERT_NE(boss_frames, nullptr) << "the real pictures of boss " << boss_index;
        // The boss loops its idle frames while the lines are read: gather every frame's pixels.
        std::vector<bool> boss_shows(SCREEN_W * SCREEN_H, false);
        std::vector<bool> heroine_shows(SCREEN_W * SCREEN_H, false);
        const int loop = boss_state_frame_count(1) * BOSS_STEP_FRAMES;
        for (int frame = 0; frame <= loop; frame++) {
            const std::vector<bool> b =
                pixels_drawn_by([] { draw_boss(STATE_BOSS_DIALOGUE, camera_x); });
            const std::vector<bool> h =
                pixels_drawn_by([] { draw_player(STATE_BOSS_DIALOGUE, 1); });
            for (int i = 0; i < SCREEN_W * SCREEN_H; i++) {
                if (b[i]) boss_shows[i] = true;
                if (h[i]) heroine_shows[i] = true;
            }
            game.run_frames(1);
            ASSERT_EQ(game.run.state, STATE_BOSS_DIALOGUE);
        }
        ASSERT_NE(std::count(boss_shows.begin(), boss_shows.end(), true), 0) << "boss drawn";
        ASSERT_NE(std::count(heroine_shows.begin(), heroine_shows.end(), true), 0)
            << "heroine drawn";
        const int chase = boss_index == RIVUDI;
        const int first = boss_dialogue_line;
        for (int lang = 0; lang < LANGUAGE_COUNT; lang++) {
            language = lang;
            for (int n = find_boss_dialogue(boss_index);
                 boss_dialogue[lang * BOSS_DIALOGUE_ENTRIES + n]; n++) {
                const char* text = boss_dialogue[lang * BOSS_DIALOGUE_ENTRIES + n];
                const int length = int(std::strlen(text));
                const bool boss_speaks = n % 2 == 0;
                const bool on_right = boss_speaks != bool(chase);
                const int x0 = on_right ? 312 - 8 * length : 8, x1 = x0 + 8 * length;
                const int y0 = (boss_speaks ? boss.y : player.y) - 12, y1 = y0 + 8;
                const std::vector<bool>& other = boss_speaks ? heroine_shows : boss_shows;
                SCOPED_TRACE(testing::Message() << "language " << lang << ", boss " << boss_index
                                                << ", line " << n << " \"" << text << "\"");
                EXPECT_GE(x0, 8) << "no margin on the left";
                EXPECT_LE(x1, 312) << "no margin on the right";
                boss_dialogue_line = n;
                const std::vector<bool> line = pixels_drawn_by(draw_boss_dialogue_line);
                int outside = 0, over = 0, over_x = 0, over_y = 0;
                for (int y = 0; y < SCREEN_H; y++)
                    for (int x = 0; x < SCREEN_W; x++) {
                        const bool in_box = x >= x0 && x < x1 && y >= y0 && y < y1;
                        if (line[y * SCREEN_W + x] && !in_box) outside++;
                        if (in_box && other[y * SCREEN_W + x] && over++ == 0) {
                            over_x = x;
                            over_y = y;
                        }
                    }
                EXPECT_NE(std::count(line.begin(), line.end(), true), 0) << "the line is drawn";
                EXPECT_EQ(outside, 0) << "the line is drawn outside its box";
                EXPECT_EQ(over, 0) << "the line's box covers " << over << " pixels of the "
                                   << (boss_speaks ? "heroine" : "boss") << ", the first at "
                                   << over_x << ", " << over_y;
                if (dir) {
                    game.run_frames(1);
                    char name[64];
                    std::snprintf(name, sizeof name, "/dialogue_boss%d_lang%d_line%02d.bmp",
                                  boss_index, lang, n);
                    game.save_screen(dir + std::string(name));
                }
            }
        }
        language = 0;
        boss_dialogue_line = first;
        game.running = 0;
        game.outcome = leave_stage(game.run);
    }
}

// One frame of the first boss's fight. She blinks as after a respawn all fight long: the script
// needs no dodging, and stomps and shots count as ever.
void play_zideda_frame(GameDriver& game, ZidedaPlayer& heroine) {
    if (game.run.state != STATE_PLAY) {
        game.run_frames(1);
        return;
    }
    player.invulnerable = 48;
    game.run_frames(1, heroine.next());
}

TEST(BossFight, TheFirstBossIsBeatenWithStompsAndShotsAndTheStageReachesItsSummary) {
    GameDriver game;
    supply_stand_in_boss_pictures();
    start_boss_stage(game, 1);
    ASSERT_EQ(boss_index, 0);
    skip_to_play(game);
    ASSERT_EQ(game.run.state, STATE_PLAY);
    player_weapon = 1;
    ZidedaPlayer heroine;
    int frames = 0, hopper_releases = 0, stomps = 0, shot_hits = 0;
    while (game.running && boss.hit_points > 0 && frames < FIGHT_FRAMES) {
        const int before = boss.hit_points;
        const bool hoppers_before = boss_substate == 2;
        play_zideda_frame(game, heroine);
        frames++;
        if (boss_substate == 2 && !hoppers_before) hopper_releases++;
        // A stomp takes 4 hit points, a shot on a weak spot 2; the hoppers stop the shots.
        const int lost = before - boss.hit_points;
        if (boss.hit_points == 0) break;  // the last blow takes what is left
        if (lost == 4) stomps++;
        if (lost == 2) {
            shot_hits++;
            EXPECT_FALSE(hoppers_before) << "a shot hurt the boss behind its hoppers";
        }
    }
    ASSERT_EQ(boss.hit_points, 0) << "after " << frames << " frames";
    EXPECT_GT(stomps, 0);
    EXPECT_GT(shot_hits, 0);
    EXPECT_GE(hopper_releases, 1);
    EXPECT_EQ(boss.flash, 128);
    for (int k = 0; k < 8; k++) EXPECT_LE(enemies[k].kind, 0) << "the burst clears hopper " << k;

    // The defeat countdown finishes the stage; the tally of a boss stage ends in its summary.
    EXPECT_TRUE(game.run_until([&] { return game.run.state == STATE_LEVEL_DONE; }, 200));
    EXPECT_TRUE(game.run_until([&] { return game.run.state == STATE_STAGE_SUMMARY; }, 400));
    game.press(PAD_START);
    EXPECT_FALSE(game.running);
    EXPECT_EQ(game.outcome, STAGE_CLEARED);
}

// One frame of the chase. The boss's body costs her no health; pits and hazards still kill.
static void play_chase_frame(GameDriver& game, ChaseRunner& runner) {
    player.invulnerable = 48;
    game.run_frames(1, runner.next());
}

// The last boss chases the heroine through its stage; she runs and jumps its obstacles, takes
// every ruby on her line, and the last ruby beats the boss and finishes the stage.
TEST(BossFight, TheChaseEndsWithTheLastRubyAndTheStageReachesItsSummary) {
    GameDriver game;
    supply_stand_in_boss_pictures();
    start_boss_stage(game, 7);
    ASSERT_EQ(boss_index, 6);
    ASSERT_NE(wave_frames[0], nullptr);
    skip_to_play(game);
    ASSERT_EQ(game.run.state, STATE_PLAY);
    ASSERT_GT(rubies_to_collect, 0);
    const int lives_before = lives;
    ChaseRunner runner;
    int frames = 0;
    while (game.running && boss.hit_points > 0 && frames < FIGHT_FRAMES) {
        play_chase_frame(game, runner);
        frames++;
        ASSERT_EQ(lives, lives_before) << "she lost a life at x " << player.x;
    }
    ASSERT_EQ(boss.hit_points, 0) << rubies_to_collect << " rubies left after " << frames;
    EXPECT_EQ(rubies_to_collect, 0);
    EXPECT_GE(boss.flash, 127) << "its defeat countdown has begun";
    EXPECT_GT(boss.x, 0) << "it chased her";
    EXPECT_TRUE(game.run_until([&] { return game.run.state == STATE_LEVEL_DONE; }, 200));
    EXPECT_TRUE(game.run_until([&] { return game.run.state == STATE_STAGE_SUMMARY; }, 400));
    game.press(PAD_START);
    EXPECT_FALSE(game.running);
    EXPECT_EQ(game.outcome, STAGE_CLEARED);
}

// Both boss stages in turn under a random pad, from their dialogues, until many frames have run:
// deaths, pauses, abandoned games and won fights all end cleanly.
TEST(BossFight, RandomPadInputInBothBossStagesEndsCleanly) {
    GameDriver game;
    supply_stand_in_boss_pictures();
    fight_seed = 4242;
    const int worlds[] = {1, 7};
    int next = 0, stages_run = 0, frames = 0;
    unsigned seed = 77;
    while (frames < 12000) {
        if (!game.running) {
            start_boss_stage(game, worlds[next]);
            player_weapon = 1 + stages_run % 3;
            next = (next + 1) % 2;
            stages_run++;
        }
        seed = seed * 1103515245u + 12345u;
        const int held = int(seed >> 16);
        const int frames_now = 1 + (held & 15);
        // Direction and jump most of the time, fire often, start now and then.
        const int buttons[4] = {
            (held & 0x100) ? PAD_RIGHT : PAD_LEFT, (held & 0x200) ? PAD_JUMP : -1,
            (held & 0x3c00) == 0 ? PAD_START : -1, (held & 0x4000) == 0 ? PAD_FIRE : -1};
        frames += game.run_frames(frames_now, {buttons[0], buttons[1], buttons[2], buttons[3]});
        if (dying) release_jingle();
        ASSERT_GE(boss.hit_points, 0);
        ASSERT_LE(boss_shots.count, BOSS_SHOT_CAPACITY);
    }
    EXPECT_GE(stages_run, 2);
}

// Pictures of both bosses for people to look at, when KESTRUNE_SCREENSHOTS names a folder: the
// dialogue, the fight, a hit flash and the defeat burst of the first boss, and the dialogue,
// the chase and the defeat of the last.
TEST(BossFight, ScreenshotsOfBothBosses) {
    const char* dir = std::getenv("KESTRUNE_SCREENSHOTS");
    GameDriver game;
    auto shot = [&](const char* name) {
        if (dir) game.save_screen(std::string(dir) + "/" + name + ".bmp");
    };
    supply_stand_in_boss_pictures();
    start_boss_stage(game, 1);
    game.run_frames(40);
    shot("zideda_dialogue");
    game.press(PAD_JUMP);
    game.run_frames(40);
    shot("zideda_dialogue_heroine");
    skip_to_play(game);
    player_weapon = 1;
    ZidedaPlayer heroine;
    for (int i = 0; i < 90; i++) play_zideda_frame(game, heroine);
    shot("zideda_fight");
    auto play_first_boss_until = [&](auto done) {
        return steps_until([&] { return !game.running || done(); },
                           [&] { play_zideda_frame(game, heroine); }, FIGHT_FRAMES);
    };
    ASSERT_GE(play_first_boss_until([] { return boss.flash != 0; }), 0)
        << "the first boss was never hit";
    game.run_frames(1);
    shot("zideda_hit_flash_1");
    game.run_frames(4);
    shot("zideda_hit_flash_2");
    ASSERT_GE(play_first_boss_until([] { return boss_substate == 2 || boss.hit_points == 0; }), 0)
        << "the first boss never released its hoppers";
    game.run_frames(2);
    shot("zideda_hoppers");
    ASSERT_GE(play_first_boss_until([] { return boss.hit_points == 0; }), 0)
        << "the first boss was never beaten";
    game.run_frames(1);
    shot("zideda_defeat_burst");
    EXPECT_TRUE(game.run_until([&] { return game.run.state == STATE_LEVEL_DONE; }, 200))
        << "the stage never finished after the defeat";
    game.run_frames(40);
    shot("zideda_well_done");
    game.running = 0;
    game.outcome = leave_stage(game.run);

    start_boss_stage(game, 7);
    game.run_frames(40);
    shot("rivudi_dialogue");
    skip_to_play(game);
    ChaseRunner runner;
    for (int i = 0; i < 400; i++) play_chase_frame(game, runner);
    shot("rivudi_chase");
    auto play_chase_until = [&](auto done) {
        return steps_until([&] { return !game.running || done(); },
                           [&] { play_chase_frame(game, runner); }, FIGHT_FRAMES);
    };
    ASSERT_GE(play_chase_until([] { return boss.state == 3 || boss.hit_points == 0; }), 0)
        << "the last boss never lunged";
    for (int i = 0; i < 30; i++) play_chase_frame(game, runner);
    shot("rivudi_lunge");
    ASSERT_GE(play_chase_until([] { return boss.hit_points == 0; }), 0)
        << "the last boss was never beaten";
    game.run_frames(1);
    shot("rivudi_defeat_burst");
    EXPECT_EQ(boss.hit_points, 0);
}
