// The status bar during a bonus stage: the interrupted stage's rubies and time on the strip, the
// bonus stage's own below it, blinking and ticking in its last seconds, and the rubies still to
// be counted in once the exit is reached.
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/contacts.h"
#include "platform/video.h"
#include "screens/status_bar.h"
#include "support/game_driver.h"

namespace {

// Whether anything was drawn over the scene colour in the box x0..x1, y0..y1.
bool drawn_in(GameDriver& game, int x0, int x1, int y0, int y1) {
    const uint32_t scene = game.rgb(0, 239);  // as the screen's format holds it
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (game.rgb(x, y) != scene) return true;
    return false;
}

void draw_bar(int state) {
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0x10, 0x20, 0x30));
    Mix_HaltChannel(-1);
    draw_status_bar(state, 0, 1);
}

TEST(BonusStatusBar, TheBonusClockBlinksAndTicksInItsLastSixSecondsOfPlay) {
    struct Case {
        int state, seconds, blink;
        bool drawn, tick;
    };
    const Case cases[] = {
        {STATE_PLAY, 5, 0, true, true},        {STATE_PLAY, 5, 2, false, false},
        {STATE_PLAY, 7, 2, true, false},       {STATE_PLAY, 7, 0, true, false},
        {STATE_PLAY, 1, 0, true, false},       {STATE_PLAY, 0, 0, false, false},
        {STATE_LEVEL_DONE, 5, 3, true, false},
    };
    GameDriver game{std::vector<std::string>{}};
    bonus_return_time = 97;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s, blink " + std::to_string(c.blink));
        time_left = c.seconds;
        blink_phase = c.blink;
        draw_bar(c.state);
        EXPECT_EQ(drawn_in(game, 292, 315, 21, 28), c.drawn);
        EXPECT_TRUE(drawn_in(game, 280, 287, 21, 28)) << "the clock icon stays";
        EXPECT_EQ(Mix_Playing(-1) > 0, c.tick);
    }
}

TEST(BonusStatusBar, TheSecondRowShowsTheBonusRubiesAndThenTheTallyStillToCount) {
    struct Case {
        int state, blink, own_rubies, tally;
        bool icon, third_digit;
    };
    const Case cases[] = {
        {STATE_PLAY, 1, 12, 0, true, false},
        {STATE_PLAY, 2, 12, 0, false, false},  // the row blinks
        {STATE_LEVEL_DONE, 2, 57, 120, true, true},
        {STATE_LEVEL_DONE, 0, 57, 48, true, false},
        {STATE_LEVEL_DONE, 0, 57, 0, false, false},
    };
    GameDriver game{std::vector<std::string>{}};
    time_left = 15;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " tally " + std::to_string(c.tally));
        blink_phase = c.blink;
        rubies = c.own_rubies;
        bonus_ruby_tally = c.tally;
        draw_bar(c.state);
        EXPECT_EQ(drawn_in(game, 156, 183, 21, 28), c.icon);
        EXPECT_EQ(drawn_in(game, 184, 191, 21, 28), c.third_digit);
    }
}

}  // namespace
