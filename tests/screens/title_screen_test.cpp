// The title run through the headless game driver, and what the menu, wheel, hiscore and tally
// screens draw (with the data set's fonts, on a black screen).
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/contacts.h"
#include "gameplay/player.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/video.h"
#include "scratch_folder.h"
#include "screens/entry.h"
#include "screens/hiscores.h"
#include "screens/menu_draw.h"
#include "screens/passwords.h"
#include "screens/stage.h"
#include "screens/texts.h"
#include "screens/title.h"
#include "screens/wheel.h"
#include "support/game_driver.h"
#include "title_layout.h"

namespace {

struct TitleScreen : ::testing::Test {
    GameDriver game{std::vector<std::string>{}};

    void start_title() { game.start_stage(nullptr, 0, 0, -1, STATE_TITLE, -1); }
    void clear_screen() { SDL_FillRect(screen, nullptr, 0); }
    // Whether anything is drawn in the box (x, y, w, h).
    bool drawn(int x, int y, int w, int h) const {
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                if (game.rgb(i, j) != 0) return true;
        return false;
    }
    // The brightest channel value in the rows y to y + 7 across the screen.
    int brightest(int y) const {
        int best = 0;
        for (int j = y; j < y + 8; j++)
            for (int i = 0; i < SCREEN_W; i++) {
                const uint32_t c = game.rgb(i, j);
                best = std::max({best, int(c >> 16), int((c >> 8) & 255), int(c & 255)});
            }
        return best;
    }
    // The tops of the 8-row text lines drawn between y0 and y1.
    std::vector<int> text_rows(int y0, int y1) const {
        std::vector<int> rows;
        for (int y = y0; y < y1; y++) {
            if (drawn(0, y, SCREEN_W, 1) && (rows.empty() || y >= rows.back() + 8))
                rows.push_back(y);
        }
        return rows;
    }
};

TEST_F(TitleScreen, TheTitleRestoresTheSavedCodeAndOffersContinue) {
    write_bytes("passwd.dat", std::vector<uint8_t>(codes[9], codes[9] + 6));
    password_entry[0] = 0;
    start_title();
    EXPECT_STREQ(password_entry, codes[9]);
    EXPECT_EQ(level_position, 9);
    game.run_frames(3);
    game.press(PAD_START);
    EXPECT_EQ(game.run.state, STATE_MENU_CONTINUE);
    game.press(PAD_JUMP);
    EXPECT_FALSE(game.running);
    EXPECT_EQ(game.outcome, TITLE_CODE_GIVEN);
    EXPECT_EQ(stage_background, nullptr);
}

TEST_F(TitleScreen, ACheatInThePasswordFileIsAppliedAndNotOffered) {
    write_bytes("passwd.dat",
                std::vector<uint8_t>(codes[CODE_EXTRA_LIVES], codes[CODE_EXTRA_LIVES] + 6));
    start_title();
    EXPECT_STREQ(password_entry, "");
    game.press(PAD_START);
    EXPECT_EQ(game.run.state, STATE_MENU_START);
    // EXIT: the frame is still drawn, the next one leaves with 0.
    game.press(PAD_UP);
    EXPECT_EQ(game.run.state, STATE_MENU_EXIT);
    game.run_frames(1, {PAD_START});
    game.run_frames(1);
    EXPECT_TRUE(game.running);
    EXPECT_EQ(abort_screen, 1);
    game.run_frames(1);
    EXPECT_FALSE(game.running);
    EXPECT_EQ(game.outcome, TITLE_NEW_GAME);
}

// A pad button pressed and let go by itself after two reads of the pad: the binding capture
// waits inside its frame until every button is up again.
int pulse_button = -1;
int pulse_reads = 0;
void read_pulsed_pad(PadButtons& buttons) {
    buttons.fill(0);
    if (pulse_reads > 0 && pulse_button >= 0) {
        buttons[pulse_button] = 1;
        pulse_reads--;
    }
}

TEST_F(TitleScreen, ThePadCaptureBindsStartJumpAndFireFromThePad) {
    start_title();
    game.press(PAD_START);
    for (int i = 0; i < 3; i++) game.press(PAD_DOWN);
    ASSERT_EQ(game.run.state, STATE_MENU_OPTIONS);
    game.press(PAD_START);
    // A press moves the cursor once; it then rests for ten frames.
    game.press(PAD_DOWN);
    game.run_frames(10);
    ASSERT_EQ(options_cursor, OPTION_PAD);
    game.press(PAD_JUMP);
    ASSERT_EQ(binding_active, 1);
    game.run_frames(12);
    clear_screen();
    draw_title_screen(STATE_OPTIONS);
    EXPECT_EQ(text_rows(100, 200), std::vector<int>{124}) << "only the prompt";

    const PadStateSource scripted = pad_state_source;
    pad_state_source = read_pulsed_pad;
    struct Press {
        int button, start, jump, fire;
    };
    const Press presses[] = {{5, 5, -1, -1}, {5, 5, -1, -1}, {11, 5, 11, -1}, {3, 5, 11, 3}};
    for (const Press& p : presses) {
        pulse_button = p.button;
        pulse_reads = 2;
        game.run_frames(1);
        EXPECT_EQ(std::vector<int>({joy_start, joy_jump, joy_fire}),
                  std::vector<int>({p.start, p.jump, p.fire}))
            << p.button;
    }
    pad_state_source = scripted;
    EXPECT_EQ(binding_active, 0);
    EXPECT_EQ(game.run.state, STATE_OPTIONS);
    // The new buttons work at once: the new jump confirms BACK TO MENU.
    for (int i = 0; i < 3; i++) {
        game.press(PAD_DOWN);
        game.run_frames(10);
    }
    ASSERT_EQ(options_cursor, OPTION_BACK);
    game.press(11);
    EXPECT_EQ(game.run.state, STATE_MENU_START);
}

TEST_F(TitleScreen, MenuLinesStartLowerWithoutContinueAndTheSelectedOneIsOpaque) {
    struct Case {
        const char* saved;
        int state;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"", STATE_MENU_START, {112, 126, 140, 154, 168}},
        {codes[2], STATE_MENU_HISCORES, {106, 120, 134, 148, 162, 176}},
    };
    for (const Case& c : cases) {
        std::strcpy(password_entry, c.saved);
        clear_screen();
        draw_title_screen(c.state);
        EXPECT_EQ(text_rows(100, 190), c.rows) << c.state;
        // The scroll band, its line and the two footer lines are below.
        EXPECT_TRUE(drawn(0, 215, SCREEN_W, 8));
        EXPECT_TRUE(drawn(0, 225, SCREEN_W, 8));
        const size_t selected = c.rows.size() == 5 ? 0 : 3;
        for (size_t i = 0; i < c.rows.size(); i++) {
            if (i == selected) continue;
            EXPECT_GT(brightest(c.rows[selected]), brightest(c.rows[i])) << c.state << " " << i;
        }
    }
}

TEST_F(TitleScreen, ThePromptShowsSixtyOfEveryEightyFrames) {
    for (const int frame : {0, 59, 60, 79}) {
        ruby_anim_frame = frame;
        clear_screen();
        draw_title_screen(STATE_TITLE);
        EXPECT_EQ(drawn(0, 132, SCREEN_W, 8), frame <= 59) << frame;
    }
}

TEST_F(TitleScreen, TheWheelPutsTheSelectedSymbolOnTop) {
    struct Case {
        int symbol, angle, x, y;
    };
    const Case cases[] = {{0, 0, 283, 164}, {9, 0, 155, 206}, {0, -128, 155, 122}};
    for (const Case& c : cases) {
        const WheelPlace place = wheel_symbol_place(c.symbol, c.angle);
        EXPECT_EQ(place.x, c.x) << c.symbol << " " << c.angle;
        EXPECT_EQ(place.y, c.y) << c.symbol << " " << c.angle;
    }
    fill_wheel_angles();
    for (int s = 0; s < WHEEL_SYMBOL_COUNT; s++) {
        const WheelPlace place = wheel_symbol_place(s, wheel_angles[s]);
        EXPECT_EQ(place.x, 155) << s;
        EXPECT_EQ(place.y, 122) << s;
    }
    // The typed text sits inside the wheel, the cursor under the top symbol.
    std::strcpy(password_entry, "AB----");
    entry_buffer = password_entry;
    wheel_angle = wheel_angles[0];
    clear_screen();
    draw_title_screen(STATE_PASSWORD_ENTRY);
    EXPECT_TRUE(drawn(155, 122, 8, 8));
    EXPECT_TRUE(drawn(136, 164, 48, 8));
    EXPECT_FALSE(drawn(0, 215, SCREEN_W, 18)) << "no footer on the wheel";
}

// Every line the title screens print, in every language, with the widest names and a turning
// wheel, stays clear of the figures the title picture paints.
TEST_F(TitleScreen, NoTitleLineCrossesAFigureOfTheTitlePicture) {
    start_title();
    ASSERT_NE(stage_background, nullptr) << "the real title picture";
    reset_hiscore_table();
    for (int i = 0; i < HISCORE_COUNT; i++) {
        std::memcpy(hiscore_table[i].name, "WWWWWWWW", HISCORE_NAME_SIZE);
        hiscore_table[i].score = 9999999;
    }
    std::strcpy(password_entry, "AB----");
    entry_buffer = password_entry;
    const int states[] = {STATE_TITLE,      STATE_MENU_START, STATE_MENU_EXIT, STATE_PASSWORD_ENTRY,
                          STATE_NAME_ENTRY, STATE_HISCORES,   STATE_OPTIONS,   STATE_MENU_OPTIONS};
    int lines = 0;
    for (int lang = 0; lang < 4; lang++)
        for (const int state : states)
            for (const int angle : {0, 40, 100, 256, 300}) {
                language = lang;
                wheel_angle = angle;
                SDL_BlitSurface(stage_background, nullptr, screen, nullptr);
                std::vector<uint32_t> bare(SCREEN_W * SCREEN_H);
                for (int y = 0; y < SCREEN_H; y++)
                    for (int x = 0; x < SCREEN_W; x++) bare[y * SCREEN_W + x] = game.rgb(x, y);
                draw_title_screen(state);
                for (const TitleBox& box : title_figure_boxes)
                    for (int y = box.y; y < box.y + box.h; y++)
                        for (int x = box.x; x < box.x + box.w; x++)
                            ASSERT_EQ(game.rgb(x, y), bare[y * SCREEN_W + x])
                                << "state " << state << ", language " << lang << ", angle " << angle
                                << ": text over the figure at " << x << ", " << y;
                for (int y = TITLE_TEXT_TOP; y < SCREEN_H; y++)
                    for (int x = 0; x < SCREEN_W; x++)
                        lines += game.rgb(x, y) != bare[y * SCREEN_W + x];
            }
    EXPECT_GT(lines, 0) << "the lines were drawn over the picture";
}

TEST_F(TitleScreen, AHiscoreNameIsDrawnWithEightCharactersAtMost) {
    reset_hiscore_table();
    // A name that fills all nine bytes (no file of the game's own holds one).
    std::memcpy(hiscore_table[0].name, "WWWWWWWWW", HISCORE_NAME_SIZE);
    hiscore_table[0].score = 5;
    std::strcpy(hiscore_table[5].name, "KIT");
    clear_screen();
    draw_title_screen(STATE_HISCORES);
    EXPECT_TRUE(drawn(30 + 7 * 8, 124, 8, 8));
    EXPECT_FALSE(drawn(30 + 8 * 8, 124, 8, 8));
    // Scores are right-aligned in fields ending at x 152 and 290.
    EXPECT_TRUE(drawn(144, 124, 8, 8));
    EXPECT_FALSE(drawn(96, 124, 48, 8));
    EXPECT_TRUE(drawn(168, 124, 8, 8)) << "the sixth entry heads the right column";
}

TEST_F(TitleScreen, TheTallyHeaderMakesRoomForALongTimeWord) {
    struct Case {
        int length, time_x, times_x;
    };
    const Case cases[] = {{4, 16, 92}, {6, 0, 99}, {5, 16, 100}};
    for (const Case& c : cases) {
        const TallyHeader header = tally_header_places(c.length);
        EXPECT_EQ(header.time_x, c.time_x) << c.length;
        EXPECT_EQ(header.times_x, c.times_x) << c.length;
    }
}

TEST_F(TitleScreen, TheSummaryShowsTheScoreOrAfterABossYouDidIt) {
    score = 7;
    clear_screen();
    draw_tally_screen(STATE_STAGE_SUMMARY, 0, 0, 0);
    EXPECT_TRUE(drawn(0, 160, SCREEN_W, 16));
    // One digit, centred: 160 - (15 >> 1).
    EXPECT_TRUE(drawn(153, 180, 15, 16));
    EXPECT_FALSE(drawn(0, 180, 150, 16));
    clear_screen();
    draw_tally_screen(STATE_STAGE_SUMMARY, 1, 0, 0);
    EXPECT_TRUE(drawn(0, 160, SCREEN_W, 16));
    EXPECT_FALSE(drawn(0, 180, SCREEN_W, 16));
}

}  // namespace
