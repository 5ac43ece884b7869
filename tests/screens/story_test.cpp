// The story table's form, the page typing rules, the taunt's timing, and the ending run headless.
#include "screens/story.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/cheats.h"
#include "gameplay/contacts.h"
#include "gameplay/player.h"
#include "platform/archive.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "story_layout.h"
#include "support/game_driver.h"
#include "support/poll_script.h"
#include "support/screen_rows.h"
#include "support/wait_until.h"

namespace {

// The pictures of each chapter's groups, the same in every language.
const std::vector<std::vector<std::string>> chapter_pictures = {
    {"", "story1", "story2"}, {"story3", "story4"}, {"story5"},  {"story6"}, {"story7"}, {"story8"},
    {"story9", "story10"},    {"story11"},          {"story12"},
};

TEST(StoryTable, EveryLanguageHoldsTheNineChaptersInTheirForm) {
    for (int lang = 0; lang < LANGUAGE_COUNT; lang++) {
        const char* const* t = story_texts[lang];
        int i = 0;
        for (int chapter = 0; chapter < STORY_CHAPTER_COUNT; chapter++) {
            EXPECT_EQ(find_story_chapter(lang, chapter), i) << lang << " " << chapter;
            for (const std::string& picture : chapter_pictures[chapter]) {
                ASSERT_LT(i, STORY_ENTRY_COUNT);
                ASSERT_NE(t[i], nullptr) << lang << " " << chapter;
                EXPECT_EQ(t[i], picture) << lang << " " << chapter;
                int lines = 0;
                for (i++; i < STORY_ENTRY_COUNT && t[i]; i++, lines++) {
                    EXPECT_LE(std::strlen(t[i]), size_t(STORY_LINE_MAX)) << t[i];
                    for (const char* c = t[i]; *c; c++) EXPECT_TRUE(*c >= 32 && *c < 127) << t[i];
                }
                EXPECT_GE(lines, 2) << lang << " " << picture;
                EXPECT_LE(lines, 12) << lang << " " << picture;
                EXPECT_EQ(lines % 2, 0) << lang << " " << picture;
                i++;  // the group's closing null
            }
            ASSERT_LT(i, STORY_ENTRY_COUNT);
            EXPECT_EQ(t[i], nullptr) << "chapter " << chapter << " ends with a second null";
            i++;
        }
        for (; i < STORY_ENTRY_COUNT; i++) EXPECT_EQ(t[i], nullptr) << lang << " " << i;
    }
}

// A page shows two lines under the picture; one whose lines hold a single word between them
// ("cantar.", then an empty line) reads as a word that slipped off the page before.
TEST(StoryTable, NoPageHoldsALoneWord) {
    auto count_words = [](const char* line) {
        int words = 0;
        for (const char* c = line; *c; c++)
            if (*c != ' ' && (c == line || c[-1] == ' ')) words++;
        return words;
    };
    for (int lang = 0; lang < LANGUAGE_COUNT; lang++) {
        const char* const* t = story_texts[lang];
        for (int chapter = 0; chapter < STORY_CHAPTER_COUNT; chapter++) {
            int i = find_story_chapter(lang, chapter);
            ASSERT_GE(i, 0) << lang << " " << chapter;
            while (i < STORY_ENTRY_COUNT && t[i] != nullptr) {
                const std::string picture = t[i++];
                for (; i + 1 < STORY_ENTRY_COUNT && t[i] != nullptr && t[i + 1] != nullptr; i += 2)
                    EXPECT_GE(count_words(t[i]) + count_words(t[i + 1]), 2)
                        << "language " << lang << ", group \"" << picture << "\": \"" << t[i]
                        << "\" / \"" << t[i + 1] << "\"";
                i++;  // the group's closing null
            }
        }
    }
}

TEST(StoryTable, ChaptersOutsideTheTableAreNotFound) {
    EXPECT_EQ(find_story_chapter(0, STORY_CHAPTER_COUNT), -1);
    EXPECT_EQ(find_story_chapter(0, -1), -1);
    EXPECT_EQ(find_story_chapter(LANGUAGE_COUNT, 0), -1);
}

TEST(StoryPage, TheFirstColumnAndTheTypingFollowTheLines) {
    const std::string l38(38, 'a'), l40(40, 'b'), l30(30, 'c'), l12(12, 'd'), l33(33, 'e'),
        l13(13, 'f');
    struct Case {
        const char* first;
        const char* second;
        int x0, total;
    };
    const Case cases[] = {
        {l38.c_str(), l40.c_str(), 0, 78},
        {l40.c_str(), l12.c_str(), 0, 52},
        {l30.c_str(), l12.c_str(), 4, 42},
        {l40.c_str(), nullptr, 0, 40},
        {"", "", 4, 0},
    };
    for (const Case& c : cases) {
        StoryPage page{};
        begin_story_page(page, c.first, c.second);
        EXPECT_EQ(page.x0, c.x0) << c.total;
        EXPECT_EQ(page.total, c.total);
        EXPECT_EQ(page.typed, 0);
    }

    // 33 + 13 characters type out over 46 frames; a press in the middle shows the whole page,
    // the next one turns it.
    StoryPage page{};
    begin_story_page(page, l33.c_str(), l13.c_str());
    EXPECT_EQ(steps_until([&] { return page.typed >= page.total; },
                          [&] { EXPECT_EQ(advance_story_page(page, 0), 0); }, 1000),
              46)
        << "-1: the page never finished typing";
    begin_story_page(page, l33.c_str(), l13.c_str());
    for (int i = 0; i < 20; i++) advance_story_page(page, 0);
    EXPECT_EQ(advance_story_page(page, INPUT_FIRE), 0);
    EXPECT_EQ(page.typed, 46);
    EXPECT_EQ(advance_story_page(page, 0), 0);
    EXPECT_EQ(advance_story_page(page, INPUT_JUMP), 1);
    // Buttons that do not confirm change nothing.
    begin_story_page(page, l33.c_str(), l13.c_str());
    advance_story_page(page, INPUT_LEFT | INPUT_UP);
    EXPECT_EQ(page.typed, 1);
}

TEST(BossTaunt, FadesInHoldsAndFadesOutOrFadesOutAtOnceOnAButton) {
    struct Case {
        int press_at;  // frame of the button, -1 for none
        int frames;    // frames until the taunt is over
        int fade_at_press;
    };
    const Case cases[] = {
        {-1, 52 + 1000 + 52, 0}, {0, 1, 0}, {10, 10 + 11, 50}, {500, 500 + 52, 255}};
    for (const Case& c : cases) {
        TauntRun run{};
        int frames = 0, fade_at_press = 0, last_fade = -1;
        while (run.phase != TAUNT_OVER && frames < 5000) {
            last_fade = run.fade;
            if (frames == c.press_at) fade_at_press = run.fade;
            advance_taunt(run, frames == c.press_at ? INPUT_JUMP : 0);
            frames++;
        }
        EXPECT_EQ(frames, c.frames) << c.press_at;
        EXPECT_EQ(last_fade, 0) << "the last frame is black";
        if (c.press_at >= 0) {
            EXPECT_EQ(fade_at_press, c.fade_at_press) << c.press_at;
        }
    }
}

TEST(BossTaunt, TheIdleFramesChangeEveryThirtyFramesAndWrap) {
    struct Case {
        int first, count;
        std::vector<int> shown;  // every 30 frames
    };
    const Case cases[] = {{0, 4, {0, 1, 2, 3, 0, 1}},
                          {24, 8, {24, 25, 26, 27, 28, 29, 30, 31, 24}}};
    for (const Case& c : cases) {
        TauntRun run{};
        run.first = run.frame = c.first;
        run.count = c.count;
        boss_anim_timer = 30;
        std::vector<int> shown;
        for (int f = 0; f < 30 * int(c.shown.size()); f++) {
            if (f % 30 == 0) shown.push_back(run.frame);
            animate_taunt_boss(run);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(Ending, ThePromptBlinksAndCheatsLeaveTheirMark) {
    // The first main frame counts 257: hidden for 15 frames, then 16 shown and 16 hidden.
    int shown_from = ENDING_FIRST_FRAME + 1;
    const int hidden =
        steps_until([&] { return ending_prompt_visible(shown_from); }, [&] { shown_from++; }, 1000);
    ASSERT_GE(hidden, 0) << "the prompt never showed";
    EXPECT_EQ(hidden, 15);
    for (int c = shown_from; c < shown_from + 16; c++) EXPECT_TRUE(ending_prompt_visible(c));
    for (int c = shown_from + 16; c < shown_from + 32; c++) EXPECT_FALSE(ending_prompt_visible(c));

    struct Case {
        int* word;
        int value;
        int marked;
    };
    const Case cases[] = {
        {&extra_time_cheat, 20, 1},      {&extra_time_cheat, -60, 0},    {&trainer_powered, 1, 0},
        {&trainer_shield, 1, 1},         {&mirror_controls, 1, 1},       {&trainer_weapon, 1, 1},
        {&trainer_start_level, 27, 1},   {&trainer_infinite_time, 1, 1}, {&extra_lives_cheat, 5, 1},
        {&trainer_infinite_lives, 1, 1}, {&trainer_start_level, 0, 0},
    };
    for (const Case& c : cases) {
        const int before = *c.word;
        *c.word = c.value;
        EXPECT_EQ(ending_marked(), c.marked) << c.value;
        *c.word = before;
    }
}

// The real program's start-up with the generated data, for the screens' own loops.
struct StoryScreens : ::testing::Test {
    GameDriver game{std::vector<std::string>{}};
};

TEST_F(StoryScreens, TheLastBossTauntsWithItsIdleFramesAndLetsItsGraphicsGo) {
    level_position = 61;  // stage 8 of world 7: a warp from here skips the last boss
    std::vector<int> frames;
    std::vector<int> fades;
    start_poll_script([&frames, &fades](int, PadButtons&) {
        if (frames.empty() || frames.back() != taunt_run.frame) frames.push_back(taunt_run.frame);
        fades.push_back(taunt_run.fade);
    });
    show_boss_taunt();
    EXPECT_EQ(boss_index, 6);
    EXPECT_EQ(poll_count(), 52 + 1000 + 52);
    EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 9),
              (std::vector<int>{24, 25, 26, 27, 28, 29, 30, 31, 24}));
    EXPECT_EQ(fades.back(), 0);
    EXPECT_EQ(boss_frames, nullptr);
    EXPECT_EQ(taunt_run.phase, TAUNT_OVER);

    // Jump at the fifth poll fades out from where the fade-in was.
    start_poll_script(release_at(PAD_JUMP, {5}));
    show_boss_taunt();
    EXPECT_EQ(poll_count(), 5 + 5 + 1);
    EXPECT_EQ(boss_frames, nullptr);
}

TEST_F(StoryScreens, TheEndingRaisesTheSongAndLowersItAgainBeforeItStops) {
    std::vector<int> volumes;
    start_poll_script([&volumes](int poll, PadButtons& buttons) {
        volumes.push_back(Mix_VolumeMusic(-1));
        buttons[PAD_START] = poll == 30;
    });
    music_volume = 100;
    show_ending(0);
    EXPECT_EQ(poll_count(), 32);
    ASSERT_FALSE(volumes.empty());
    // The main frames play at the full volume, reached after the 64 rising frames.
    EXPECT_EQ(volumes.front(), 100);
    EXPECT_EQ(ending_run.volume_sum, 100);
    EXPECT_EQ(Mix_VolumeMusic(-1), 100 >> 6);
    EXPECT_FALSE(ending_run.active);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// The ending writes its title, version, congratulations, score (or "CHEATER!" with the mark) and
// prompt over the last story picture; in every language, with the widest score, none of them
// touches a pixel of the boxes in which the generator put the sisters. KESTRUNE_SCREENSHOTS gets
// a picture of each case.
TEST_F(StoryScreens, NoEndingTextCrossesTheSisters) {
    const char* dir = std::getenv("KESTRUNE_SCREENSHOTS");
    SDL_Surface* picture = load_bitmap(SLOT_STORY, "story12", 0);
    ASSERT_NE(picture, nullptr);
    const int top = (SCREEN_H - picture->h) / 2;
    SDL_FillRect(screen, nullptr, 0);
    SDL_Rect to = {Sint16((SCREEN_W - picture->w) / 2), Sint16(top), 0, 0};
    SDL_BlitSurface(picture, nullptr, screen, &to);
    free_surface(picture);
    std::vector<uint32_t> bare(SCREEN_W * SCREEN_H);
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++) bare[y * SCREEN_W + x] = game.rgb(x, y);

    struct Case {
        int language, cheated;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << ", cheated " << c.cheated);
        language = c.language;
        score = 9999999;
        extra_time_cheat = c.cheated ? 20 : 0;
        int prompt_frames = 0, text_pixels = 0, covered = 0;
        start_poll_script([&](int, PadButtons& buttons) {
            // The screen holds the frame drawn before this poll.
            if (ending_run.frame > ENDING_FIRST_FRAME) {
                if (ending_prompt_visible(ending_run.frame)) prompt_frames++;
                for (const StoryBox& box : story12_figure_boxes)
                    for (int y = top + box.y; y < top + box.y + box.h; y++)
                        for (int x = box.x; x < box.x + box.w; x++)
                            covered += game.rgb(x, y) != bare[y * SCREEN_W + x];
                if (prompt_frames == 1) {
                    for (int i = 0; i < SCREEN_W * SCREEN_H; i++)
                        text_pixels += game.rgb(i % SCREEN_W, i / SCREEN_W) != bare[i];
                    if (dir)
                        game.save_screen(std::string(dir) + "/ending_lang" +
                                         std::to_string(c.language) + "_cheated" +
                                         std::to_string(c.cheated) + ".bmp");
                }
            }
            buttons[PAD_START] = prompt_frames == 2;
        });
        show_ending(c.cheated);
        EXPECT_GE(prompt_frames, 2) << "the prompt was shown";
        EXPECT_GT(text_pixels, 0) << "the texts were drawn over the picture";
        EXPECT_EQ(covered, 0) << "ending text over the sisters";
    }
    language = 0;
    score = 0;
    extra_time_cheat = 0;
    // The sisters stand in the band that the texts leave free.
    for (const StoryBox& box : story12_figure_boxes) {
        EXPECT_GE(top + box.y, 80);
        EXPECT_LE(top + box.y + box.h, 149);
    }
}

// Over the picture the ending's four lines stand centred in the big font, each from
// x = 160 - (15 * length) / 2: the game's name, its version, the congratulation and the score.
TEST_F(StoryScreens, TheEndingCentresItsLinesOverThePicture) {
    std::vector<uint32_t> shown;
    start_poll_script([&shown](int poll, PadButtons& buttons) {
        if (poll == 1)
            shown = screen_rows(0, SCREEN_H);  // the first main frame, its prompt still hidden
        buttons[PAD_START] = poll == 2;
    });
    language = 0;
    score = 4711;
    show_ending(0);
    ASSERT_FALSE(shown.empty()) << "the ending's main frames were never polled";

    SDL_FillRect(screen, nullptr, 0);
    SDL_Surface* picture = load_bitmap(SLOT_STORY, "story12", 0);
    ASSERT_NE(picture, nullptr);
    SDL_Rect to = {Sint16((320 - picture->w) >> 1), Sint16((240 - picture->h) >> 1), 0, 0};
    SDL_BlitSurface(picture, nullptr, screen, &to);
    SDL_FreeSurface(picture);
    const std::string score_line = std::string(game_text(TEXT_SCORE)) + ": 4711";
    const std::pair<const char*, int> lines[] = {{"Kestrune", 40},
                                                 {"v1.1", 60},
                                                 {game_text(TEXT_CONGRATULATIONS), 152},
                                                 {score_line.c_str(), 174}};
    for (const auto& [text, y] : lines)
        draw_big_text(text, 0, 160 - (15 * int(std::strlen(text))) / 2, y, 3);
    EXPECT_TRUE(screen_rows(0, SCREEN_H) == shown);
}

TEST_F(StoryScreens, FireDoesNotEndTheEndingAndClosingTheWindowDoes) {
    start_poll_script([](int poll, PadButtons& buttons) {
        buttons[PAD_FIRE] = poll % 2 == 0;
        if (poll == 20) close_window();
    });
    show_ending(1);
    EXPECT_EQ(poll_count(), 22);
    EXPECT_EQ(abort_screen, 1) << "the flow sees the closed window";
    EXPECT_EQ(quit_requested, 1);
}

TEST_F(StoryScreens, AChapterTypesItsPagesTurnsThemAndShowsEachPicture) {
    // Every page: one press shows it whole, the next turns it.
    std::vector<int> lines;
    start_poll_script([&lines](int poll, PadButtons& buttons) {
        buttons[PAD_FIRE] = poll % 2 == 0;
        if (lines.empty() || lines.back() != story_page.line) lines.push_back(story_page.line);
    });
    play_story_chapter(0);
    // Chapter 0 in English: the group without a picture (lines 1-4), "story1" (7-10) and
    // "story2" (13-18), two lines a page.
    EXPECT_EQ(lines, (std::vector<int>{1, 3, 7, 9, 13, 15, 17}));
    EXPECT_EQ(story_page.chapter, -1);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// A tap while a group's picture stands alone does not reach the next group's first page: it
// types on, one character a poll, until its own press.
TEST_F(StoryScreens, ATapDuringThePicturesHoldTurnsNoPage) {
    std::vector<int> typed_on_next_group;
    bool pressed = false;
    start_poll_script([&](int, PadButtons& buttons) {
        const bool whole = story_page.typed == story_page.total;
        // Each page is read whole, then turned by one press of fire.
        buttons[PAD_FIRE] = whole && !pressed;
        // The poll that turns "story1"'s last page: the picture's hold comes next.
        if (story_page.line == 9 && whole && pressed) tap_key(SDLK_SPACE);
        if (story_page.line == 13) typed_on_next_group.push_back(story_page.typed);
        pressed = buttons[PAD_FIRE];
    });
    play_story_chapter(0);
    ASSERT_GE(typed_on_next_group.size(), 4u) << "story2's first page was not shown";
    EXPECT_EQ(std::vector<int>(typed_on_next_group.begin(), typed_on_next_group.begin() + 4),
              (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(StoryScreens, ClosingTheWindowEndsTheChapterAfterTheGroupsHold) {
    language = 1;
    start_poll_script([](int poll, PadButtons&) {
        if (poll == 3) close_window();
    });
    play_story_chapter(1);
    EXPECT_EQ(poll_count(), 5);
    EXPECT_EQ(story_page.line, find_story_chapter(1, 1) + 1) << "still on story3's first page";
    EXPECT_LE(story_page.hold, 0) << "the picture's hold ran";
    EXPECT_EQ(abort_screen, 1);
}

}  // namespace
