// The hidden greetings: the page timing and the buttons, the names, and the whole screen on the
// real data set with a scripted pad.
#include "screens/greetings.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "support/game_driver.h"
#include "support/screen_rows.h"

namespace {

// Runs the timers of frames without input until the screen ends; returns the frame count.
int frames_until_closed(GreetingsScreen& g, int limit = 20000) {
    // Counting starts at 1, so a close on the first timer step gives 1; -1 means the screen stayed
    // open for all limit frames.
    for (int frame = 1; frame <= limit; frame++)
        if (step_greetings_timers(g)) return frame;
    return -1;
}

// Steps on from wherever g already is, so chained calls measure the gap from one condition to the
// next; -1 after 20000 frames without a match.
int frames_until(GreetingsScreen& g, bool (*done)(const GreetingsScreen&)) {
    for (int frame = 1; frame <= 20000; frame++) {
        step_greetings_timers(g);
        if (done(g)) return frame;
    }
    return -1;
}

TEST(Greetings, WithoutInputTheTitleSlidesInAndTheNamesFollowPageByPage) {
    GreetingsScreen g = start_greetings_screen();
    // Each count is a gap: 114 frames of slide, 20 to the first name, 30 for each further name,
    // then a 120-frame hold before the page turns to first 10 with shown back at 0.
    EXPECT_EQ(frames_until(g, [](const GreetingsScreen& s) { return s.title_x == 92; }), 114);
    EXPECT_EQ(frames_until(g, [](const GreetingsScreen& s) { return s.shown == 1; }), 20);
    EXPECT_EQ(frames_until(g, [](const GreetingsScreen& s) { return s.shown == 2; }), 30);
    EXPECT_EQ(frames_until(g, [](const GreetingsScreen& s) { return s.shown == 10; }), 8 * 30);
    EXPECT_EQ(frames_until(g, [](const GreetingsScreen& s) { return s.first == 10; }), 120);
    EXPECT_EQ(g.shown, 0);
    EXPECT_EQ(frames_until(g, [](const GreetingsScreen& s) { return s.shown == 1; }), 30);
    // The whole list: 30 pages (the first starts 20 frames after the slide), then the fade.
    GreetingsScreen whole = start_greetings_screen();
    // 410 = 20 + 9 * 30 + 120 for the first page, and 420 = 30 + 9 * 30 + 120 for each later one.
    EXPECT_EQ(frames_until_closed(whole), 114 + 410 + 29 * 420 + 30);
    EXPECT_EQ(whole.first, 290);
}

TEST(Greetings, ButtonsStopTheSlideShowTheWholePageAndClose) {
    struct Case {
        const char* what;
        int frames_before;  // timer frames before the buttons
        int events[2];
        int title_x, shown, delay, closing;
    };
    const Case cases[] = {
        {"fire during the slide stops it", 10, {INPUT_FIRE, 0}, 92, 0, 20, 0},
        {"jump on a page shows all ten", 200, {INPUT_JUMP, 0}, 92, 10, 150, 0},
        {"a second fire cuts the hold", 200, {INPUT_FIRE, INPUT_FIRE}, 92, 10, 30, 0},
        {"start during the slide starts the fade", 10, {INPUT_START, 0}, 92, 0, 20, 240},
        {"start while closing changes nothing more",
         10,
         {INPUT_START, INPUT_START},
         92,
         0,
         20,
         240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GreetingsScreen g = start_greetings_screen();
        for (int i = 0; i < c.frames_before; i++) step_greetings_timers(g);
        const int shown_before = g.shown, delay_before = g.delay;
        // Events follow each other with no timer frame between them, so a second fire meets the
        // page that the first one completed.
        for (int e : c.events)
            if (e) step_greetings_input(g, e);
        EXPECT_EQ(g.title_x, c.title_x);
        // Before 114 timer frames the slide still runs, and the buttons must leave shown and delay
        // as they were; the table's values count only after the slide.
        EXPECT_EQ(g.shown, c.frames_before < 114 ? shown_before : c.shown);
        EXPECT_EQ(g.delay, c.frames_before < 114 ? delay_before : c.delay);
        EXPECT_EQ(g.closing, c.closing);
    }
    GreetingsScreen g = start_greetings_screen();
    step_greetings_input(g, INPUT_START);
    EXPECT_EQ(frames_until_closed(g), 30) << "the fade takes 30 frames";
}

TEST(Greetings, TheNamesAreDistinctAndFitTheScreenWithTheSmallFont) {
    std::set<std::string> seen;
    for (const char* name : greeting_names) {
        ASSERT_NE(name, nullptr);
        const std::string s = name;
        EXPECT_FALSE(s.empty());
        // With 8 pixels a letter, as the centring x = 160 - 4 * length shows, 40 letters fill all
        // 320 pixels from x 0.
        EXPECT_LE(s.size(), 40u) << s;
        for (char ch : s) EXPECT_TRUE(ch >= ' ' && ch <= '~' && ch != '%' && ch != '&') << s;
        EXPECT_TRUE(seen.insert(s).second) << s;
    }
}

// True when any pixel of the 8 rows from y, across 320 columns, has a nonzero colour; the surface
// is unlocked before the early return too.
bool row_has_light(int y) {
    for (int dy = 0; dy < 8; dy++) {
        SDL_LockSurface(screen);
        for (int x = 0; x < 320; x++) {
            const uint8_t* p = static_cast<const uint8_t*>(screen->pixels) +
                               (y + dy) * screen->pitch + x * screen->format->BytesPerPixel;
            Uint8 r, g, b;
            SDL_GetRGB(get_pixel(p, screen->format->BytesPerPixel), screen->format, &r, &g, &b);
            if (r + g + b > 0) {
                SDL_UnlockSurface(screen);
                return true;
            }
        }
        SDL_UnlockSurface(screen);
    }
    return false;
}

// Each name of a page stands centred on its row: from x = 160 - 4 * its length.
TEST(Greetings, EachNameIsCentredOnItsRow) {
    GameDriver game{std::vector<std::string>{}};
    for (int first : {0, 140, 280}) {
        SCOPED_TRACE(first);
        // The real drawing is captured, then the screen is cleared and each name drawn by hand at
        // its centred spot, and the two captures must match; a 5-letter name starts at 160 - 20 =
        // 140.
        draw_greetings(GreetingsScreen{92, first, 10, 50, 0});
        const std::vector<uint32_t> shown = screen_rows(84, 100);
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        for (int i = 0; i < 10 && first + i < GREETING_COUNT; i++) {
            const char* name = greeting_names[first + i];
            draw_small_text(name, 160 - 4 * int(std::strlen(name)), 84 + 10 * i, 0);
        }
        EXPECT_TRUE(screen_rows(84, 100) == shown);
    }
}

TEST(Greetings, TheLastPageShowsTheLastNameAlone) {
    GameDriver game{std::vector<std::string>{}};
    // A page from index 290 holds only the 291st name, so just the first of its ten rows may be
    // lit.
    GreetingsScreen g{92, 290, 10, 50, 0};
    draw_greetings(g);
    EXPECT_TRUE(row_has_light(84)) << "the 291st name";
    for (int i = 1; i < 10; i++) EXPECT_FALSE(row_has_light(84 + 10 * i)) << i;
    g.first = 0;
    draw_greetings(g);
    for (int i = 0; i < 10; i++) EXPECT_TRUE(row_has_light(84 + 10 * i)) << i;
}

// The screen as the game runs it: fire shows a whole page, start fades out; the song plays at
// half volume meanwhile and the player's volume is back afterwards.
int screen_frame = 0;
int volume_seen = -1;
std::string shots;

// Called once per pad poll; the buttons are cleared each time so a press lasts one poll, and the
// poll count drives the script.
void greetings_pad(PadButtons& buttons) {
    buttons.fill(0);
    screen_frame++;
    if (screen_frame == 2) volume_seen = Mix_VolumeMusic(-1);
    if (screen_frame == 120) buttons[PAD_FIRE] = 1;
    if (screen_frame == 140 && !shots.empty())
        SDL_SaveBMP(screen, (shots + "/greetings.bmp").c_str());
    if (screen_frame == 150) buttons[PAD_START] = 1;
}

TEST(Greetings, TheScreenRunsOnThePadAndGivesTheVolumeBack) {
    GameDriver game{std::vector<std::string>{}};
    const char* dir = std::getenv("KESTRUNE_SCREENSHOTS");
    shots = dir ? dir : "";
    music_volume = 100;
    Mix_VolumeMusic(music_volume);
    pad_state_source = greetings_pad;
    show_greetings();
    // Music at 100 is halved to 50 while the screen runs and is back at 100 afterwards, with no
    // song playing.
    EXPECT_EQ(volume_seen, 50);
    EXPECT_EQ(Mix_VolumeMusic(-1), 100);
    EXPECT_EQ(screen_frame, 150 + 30) << "start, then the 30-frame fade";
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST(Greetings, AClosedWindowEndsTheScreenAndIsLeftForTheGame) {
    GameDriver game{std::vector<std::string>{}};
    // Raised before the screen starts; it must still be set afterwards so that the caller sees the
    // closed window too.
    abort_screen = 1;
    show_greetings();
    EXPECT_EQ(abort_screen, 1);
}

}  // namespace
