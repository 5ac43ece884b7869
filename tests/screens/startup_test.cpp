// The start-up screens run headless on the real program's start-up, each with a scripted pad.
#include "screens/startup.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/archive.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/video.h"
#include "screens/stage.h"
#include "screens/texts.h"
#include "support/game_driver.h"
#include "support/poll_script.h"
#include "support/screen_rows.h"
#include "zda_writer.h"

namespace {

TEST(LanguageChoice, LeftAndRightWalkRoundAndUpAndDownSwitchRows) {
    struct Case {
        int from, event, to;
    };
    const Case cases[] = {
        {0, INPUT_LEFT, 3}, {3, INPUT_RIGHT, 0}, {1, INPUT_RIGHT, 2}, {2, INPUT_LEFT, 1},
        {2, INPUT_UP, 0},   {0, INPUT_DOWN, 2},  {1, INPUT_DOWN, 3},  {3, INPUT_UP, 1},
        {2, INPUT_FIRE, 2}, {1, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(next_language(c.from, c.event), c.to) << c.from;
}

TEST(TeamCredits, TenPagesWithTheTranslationsInTurnCentredInTheirOwnLanguage) {
    TeamCreditsRun run;
    prepare_team_credits(run);
    const int per_page[TEAM_CREDIT_PAGES] = {2, 7, 3, 2, 4, 3, 3, 3, 3, 3};
    int counted[TEAM_CREDIT_PAGES] = {};
    for (int i = 0; i < run.line_count; i++) counted[run.lines[i].page]++;
    for (int p = 0; p < TEAM_CREDIT_PAGES; p++) EXPECT_EQ(counted[p], per_page[p]) << p;
    for (int i = 0; i < run.line_count; i++) {
        const TeamCreditLine& line = run.lines[i];
        const int n = int(std::strlen(line.text));
        EXPECT_EQ(line.rest_x, 160 - ((line.glyph_width * n) >> 1)) << line.text;
        EXPECT_GE(line.rest_x, 0) << line.text << " fits the screen";
        EXPECT_EQ(line.exit_x, -32 - line.glyph_width * n);
        if (line.page >= TEAM_TRANSLATION_PAGE) {
            const int lang = line.page - TEAM_TRANSLATION_PAGE;
            const char* want = game_texts[lang * GAME_TEXT_COUNT + TEXT_TRANSLATION];
            if (line.glyph_width == SMALL_GLYPH_ADVANCE) {
                EXPECT_STREQ(line.text, want);
            }
        }
    }
    const TeamCreditLine& heading = run.lines[2];
    EXPECT_EQ(heading.page, 1);
    EXPECT_EQ(heading.x, 352);
    EXPECT_EQ(heading.y, 88);
    EXPECT_EQ(run.lines[4].x, 416 + 64);
    EXPECT_EQ(run.lines[4].y, 136);
}

// The real program's start-up with the generated data; no start-up screen runs by itself.
struct StartupScreens : ::testing::Test {
    GameDriver game{std::vector<std::string>{}};
};

TEST_F(StartupScreens, TheLicenceNoticeEndsOnLeftThenRight) {
    struct Case {
        std::vector<std::pair<int, int>> releases;  // button, poll
        int polls;                                  // until the notice ends; 0 never
    };
    const Case cases[] = {
        {{{PAD_RIGHT, 2}, {PAD_LEFT, 4}, {PAD_FIRE, 6}, {PAD_RIGHT, 8}}, 9},
        {{{PAD_LEFT, 2}, {PAD_LEFT, 4}, {PAD_RIGHT, 6}}, 7},
        {{{PAD_RIGHT, 2}, {PAD_START, 4}, {PAD_JUMP, 6}}, 0},
    };
    for (const Case& c : cases) {
        const auto releases = c.releases;
        start_poll_script([releases](int poll, PadButtons& buttons) {
            for (auto [button, at] : releases)
                if (poll == at - 1) buttons[button] = 1;
            // A notice that waits on ends with the window.
            if (poll == 40) close_window();
        });
        quit_requested = abort_screen = 0;
        show_licence_notice();
        EXPECT_EQ(poll_count(), c.polls ? c.polls : 42);
        EXPECT_EQ(abort_screen, 0);
    }
}

TEST_F(StartupScreens, TheLibraryCreditsEndOnlyOnUpOrWithTheWindow) {
    start_poll_script([](int poll, PadButtons& buttons) {
        buttons[PAD_START] = poll == 1;
        buttons[PAD_JUMP] = poll == 3;
        buttons[PAD_FIRE] = poll == 5;
        buttons[PAD_UP] = poll == 9;
    });
    show_library_credits();
    EXPECT_EQ(poll_count(), 11);

    start_poll_script([](int poll, PadButtons&) {
        if (poll == 4) close_window();
    });
    show_library_credits();
    EXPECT_EQ(poll_count(), 6);
    EXPECT_EQ(quit_requested, 1);
    EXPECT_EQ(abort_screen, 0);
}

TEST_F(StartupScreens, TheMemorialFadesHoldsThirtyPollsAndFades) {
    start_poll_script(nullptr);
    show_memorial();
    EXPECT_EQ(poll_count(), 31 + MEMORIAL_HOLD_POLLS + 30);

    // Start in the fade-in goes to the hold; start in the hold to the fade-out.
    start_poll_script(release_at(PAD_START, {5, 10}));
    show_memorial();
    EXPECT_EQ(poll_count(), 6 + 5 + 30);
}

// The memorial's lines stand centred in the big font: from x = 160 - (15 * length) / 2.
TEST_F(StartupScreens, TheMemorialLinesStandCentred) {
    const int ys[MEMORIAL_LINE_COUNT] = {84, 112, 132};
    std::vector<uint32_t> shown;
    start_poll_script([&](int poll, PadButtons& buttons) {
        buttons.fill(0);
        if (poll == 31) shown = screen_rows(84, 64);  // the hold: the lines without the overlay
    });
    show_memorial();
    ASSERT_FALSE(shown.empty()) << "the hold was never polled";
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    for (int i = 0; i < MEMORIAL_LINE_COUNT; i++) {
        const int length = int(std::strlen(memorial_lines[i]));
        draw_big_text(memorial_lines[i], 0, 160 - (15 * length) / 2, ys[i], 3);
    }
    EXPECT_TRUE(screen_rows(84, 64) == shown);
}

TEST_F(StartupScreens, TheLogoWaitsForItsSlideThenEndsOnStartOrWithItsJingle) {
    // Start held and released every other frame: nothing happens while the logo moves.
    start_poll_script(keep_tapping(PAD_START));
    show_publisher_logo();
    const int slide = poll_count();
    EXPECT_GT(slide, 200);
    EXPECT_LE(slide, 362);

    // Without a button the screen ends when the jingle, started as the logo stops, has played.
    int started_at = -1;
    start_poll_script([&started_at](int poll, PadButtons&) {
        if (started_at < 0 && Mix_PlayingMusic()) {
            started_at = poll;
            Mix_HaltMusic();
        }
    });
    show_publisher_logo();
    EXPECT_GE(started_at, slide - 3);
    EXPECT_EQ(poll_count(), started_at + 1);
    EXPECT_EQ(abort_screen, 0);

    // Closing the window ends it and leaves the flag for the game.
    start_poll_script([](int poll, PadButtons&) {
        if (poll == 10) close_window();
    });
    show_publisher_logo();
    EXPECT_EQ(poll_count(), 12);
    EXPECT_EQ(abort_screen, 1);
}

TEST_F(StartupScreens, TheTeamCreditsShowEveryPageAndTheTranslationsInTurn) {
    std::vector<std::pair<int, int>> pages;  // page, translation language
    start_poll_script([&pages](int, PadButtons&) {
        if (team_run.page < TEAM_CREDIT_PAGES &&
            (pages.empty() || pages.back().first != team_run.page))
            pages.emplace_back(team_run.page, team_run.language);
    });
    language = 2;
    show_team_credits();
    const std::vector<std::pair<int, int>> want = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0},
                                                   {5, 0}, {6, 0}, {7, 1}, {8, 2}, {9, 3}};
    // The opening's 15 polls show page 0 as well.
    EXPECT_EQ(pages, want);
    EXPECT_EQ(team_run.page, TEAM_CREDIT_PAGES);
    EXPECT_EQ(stage_background, nullptr);
    EXPECT_EQ(language, 2) << "the credits do not change the language";

    start_poll_script(release_at(PAD_JUMP, {40}));
    show_team_credits();
    EXPECT_EQ(team_run.page, 0);
    EXPECT_EQ(poll_count(), 40 + 1 + 15);
}

TEST_F(StartupScreens, TheLanguageChoiceMovesTheCursorAndConfirms) {
    language = 0;
    start_poll_script([](int poll, PadButtons& buttons) {
        const int script[] = {PAD_LEFT, PAD_UP, PAD_RIGHT, PAD_RIGHT, PAD_DOWN, PAD_START};
        if (poll % 2 == 0 && poll / 2 < 6) buttons[script[poll / 2]] = 1;
    });
    run_language_select();
    // English, left: Spanish, up: German, right: French, right: Spanish, down: German.
    EXPECT_EQ(language, 1);
    EXPECT_EQ(poll_count(), 12);
}

// Keys tapped quicker than the screens poll: each tap between two polls counts.
TEST_F(StartupScreens, QuickTapsPassTheLicenceAndTheCredits) {
    start_poll_script([](int poll, PadButtons&) {
        if (poll == 1) tap_key(SDLK_LEFT);
        if (poll == 3) tap_key(SDLK_RIGHT);
        if (poll == 40) close_window();
    });
    show_licence_notice();
    EXPECT_EQ(poll_count(), 6) << "left seen at poll 3, right at poll 5";
    EXPECT_EQ(quit_requested, 0);

    start_poll_script([](int poll, PadButtons&) {
        if (poll == 2) tap_key(SDLK_UP);
        if (poll == 40) close_window();
    });
    show_library_credits();
    EXPECT_EQ(poll_count(), 5);
    EXPECT_EQ(quit_requested, 0);
}

// A tap made before a screen is up (while its pictures load) does nothing on it.
TEST_F(StartupScreens, ATapBeforeTheLanguageChoiceIsUpMovesNothing) {
    language = 0;
    tap_key(SDLK_RIGHT);
    start_poll_script(release_at(PAD_START, {3}));
    run_language_select();
    EXPECT_EQ(language, 0);
    EXPECT_EQ(poll_count(), 4);
}

// Rewrites an archive of the test's data folder without the entries whose names start with one
// of the prefixes, and reopens its slot.
void drop_entries(const char* archive, int slot, std::vector<std::string> prefixes) {
    const std::string path = std::string("data/") + archive + ".zda";
    std::vector<ZdaEntry> entries, kept;
    std::string error;
    ASSERT_EQ(read_zda(path, &entries, &error), 0) << error;
    for (const ZdaEntry& e : entries) {
        bool dropped = false;
        for (const std::string& p : prefixes) dropped |= e.name.rfind(p, 0) == 0;
        if (!dropped) kept.push_back(e);
    }
    ASSERT_LT(kept.size(), entries.size()) << archive;
    std::filesystem::remove(path);  // the link to the shared data set, not the archive
    ASSERT_EQ(write_zda(path, kept, &error), 0) << error;
    close_archive(slot);
    open_archive(archive, slot);
}

TEST_F(StartupScreens, MissingPicturesDrawNothingAndTheScreensStillEnd) {
    drop_entries("title", SLOT_TITLE, {"zt-", "flag_"});
    drop_entries("back0", SLOT_BACK0, {"background"});
    drop_entries("back2", SLOT_BACK2, {"boss6bkg"});

    // Without the logo its resting place is the middle of the screen.
    start_poll_script(keep_tapping(PAD_START));
    show_publisher_logo();
    EXPECT_GE(poll_count(), 200);
    EXPECT_LE(poll_count(), 202);

    start_poll_script(nullptr);
    show_team_credits();
    EXPECT_EQ(team_run.page, TEAM_CREDIT_PAGES);

    language = 0;
    start_poll_script([](int poll, PadButtons& buttons) {
        buttons[PAD_RIGHT] = poll == 1;
        buttons[PAD_START] = poll == 3;
    });
    run_language_select();
    EXPECT_EQ(language, 1);
}

TEST_F(StartupScreens, ClosingTheWindowEndsEachScreenAndSkipsTheRest) {
    const std::vector<std::pair<const char*, void (*)()>> screens = {
        {"logo", show_publisher_logo},     {"licence", show_licence_notice},
        {"credits", show_library_credits}, {"memorial", show_memorial},
        {"team", show_team_credits},       {"language", run_language_select},
    };
    for (const auto& [name, show] : screens) {
        quit_requested = abort_screen = 0;
        start_poll_script([](int poll, PadButtons&) {
            if (poll == 20) close_window();
        });
        show();
        EXPECT_EQ(quit_requested, 1) << name;
        EXPECT_LE(poll_count(), 40) << name;
    }
    quit_requested = abort_screen = 0;
    start_poll_script([](int poll, PadButtons&) {
        if (poll == 3) close_window();
    });
    run_startup_screens();
    EXPECT_EQ(poll_count(), 5) << "only the logo ran";
}

}  // namespace
