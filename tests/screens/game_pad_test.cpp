// A game pad plugged in: the real start-up opens it, the title and options are played on it
// alone, its buttons are rebound in the options, and the shutdown closes it.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/video.h"
#include "screens/menu_draw.h"
#include "screens/passwords.h"
#include "screens/stage.h"
#include "screens/title.h"
#include "support/fake_joystick.h"
#include "support/game_driver.h"

namespace {

TEST(GamePadStartUp, TheGameOpensJoystickZeroAndClosesItAtShutdown) {
    for (int count : {1, 0}) {
        SCOPED_TRACE(count);
        use_fake_joystick();
        fake_joystick.count = count;
        std::optional<GameDriver> game;
        game.emplace(std::vector<std::string>{});
        EXPECT_EQ(game_pad != nullptr, count > 0);
        EXPECT_EQ(fake_joystick.events_enabled, 1);
        // The keyboard pad is there either way.
        EXPECT_NE(joystick, nullptr);
        game.reset();
        EXPECT_EQ(game_pad, nullptr);
        EXPECT_EQ(fake_joystick.close_calls, count > 0 ? 1 : 0);
        EXPECT_EQ(fake_joystick.bad_queries, 0);
    }
}

struct FakeJoystickInstalled {
    FakeJoystickInstalled() { use_fake_joystick(); }
};

struct GamePadGame : ::testing::Test {
    FakeJoystickInstalled installed;  // before the game starts and opens it
    GameDriver game{std::vector<std::string>{}};

    // The game pad's own buttons held for a frame and let go in the next.
    void press(std::initializer_list<int> buttons) {
        hold_game_pad_buttons(buttons);
        game.run_frames(1);
        release_game_pad();
        game.run_frames(1);
    }
    void press_hat(Uint8 hat) {
        fake_joystick.hat_states[0] = hat;
        game.run_frames(1);
        release_game_pad();
        game.run_frames(1);
    }
    // A button pressed during the binding capture: it lets go by itself while the capture
    // waits for the release inside its frame.
    void tap_during_capture(int button) {
        hold_game_pad_buttons({button});
        fake_joystick.reads_until_release = 2;
        game.run_frames(1);
        ASSERT_EQ(fake_joystick.reads_until_release, 0) << button;
    }
};

constexpr int A = 0, B = 1, X = 2, Y = 3, START = 7;

TEST_F(GamePadGame, ThePadAloneReachesTheOptionsAndRebindsStartJumpAndFire) {
    ASSERT_NE(game_pad, nullptr);
    password_entry[0] = 0;
    game.start_stage(nullptr, 0, 0, -1, STATE_TITLE, -1);
    game.run_frames(3);
    press({START});
    ASSERT_EQ(game.run.state, STATE_MENU_START);
    // The hat and the left stick move through the menu; A confirms.
    press_hat(SDL_HAT_DOWN);
    EXPECT_EQ(game.run.state, STATE_MENU_PASSWORD);
    fake_joystick.axis_states[1] = 32767;
    game.run_frames(1);
    release_game_pad();
    game.run_frames(1);
    EXPECT_EQ(game.run.state, STATE_MENU_HISCORES);
    press_hat(SDL_HAT_DOWN);
    ASSERT_EQ(game.run.state, STATE_MENU_OPTIONS);
    press({A});
    ASSERT_EQ(game.run.state, STATE_OPTIONS);
    press_hat(SDL_HAT_DOWN);
    game.run_frames(10);
    ASSERT_EQ(options_cursor, OPTION_PAD);
    press({START});
    ASSERT_EQ(binding_active, 1);
    game.run_frames(12);

    const int base = JOYSTICK_BUTTON_BASE;
    struct Tap {
        int button, start, jump, fire;
    };
    const Tap taps[] = {
        {START, base + START, -1, -1},
        {START, base + START, -1, -1},  // already start: refused for jump
        {B, base + START, base + B, -1},
        {B, base + START, base + B, -1},  // already jump: refused for fire
        {Y, base + START, base + B, base + Y},
    };
    for (const Tap& t : taps) {
        tap_during_capture(t.button);
        EXPECT_EQ(std::vector<int>({joy_start, joy_jump, joy_fire}),
                  std::vector<int>({t.start, t.jump, t.fire}))
            << t.button;
    }
    EXPECT_EQ(binding_active, 0);

    // The new buttons work at once, and the old jump and fire no longer do.
    for (int i = 0; i < 3; i++) {
        press_hat(SDL_HAT_DOWN);
        game.run_frames(10);
    }
    ASSERT_EQ(options_cursor, OPTION_BACK);
    press({A, X});
    EXPECT_EQ(game.run.state, STATE_OPTIONS);
    press({B});
    EXPECT_EQ(game.run.state, STATE_MENU_START);
    EXPECT_EQ(fake_joystick.bad_queries, 0);
}

TEST_F(GamePadGame, ConfigurePadIsOfferedUnlessThereIsNoPadAtAll) {
    options_cursor = OPTION_PAD;
    binding_active = 0;
    // The right end of the value drawn beside "CONFIGURE PAD": "NOT AVAILABLE" is two letters
    // longer than "PRESS START".
    auto value_end = [&] {
        SDL_FillRect(screen, nullptr, 0);
        draw_title_screen(STATE_OPTIONS);
        int end = -1;
        for (int y = 136; y < 144; y++)
            for (int x = 0; x < SCREEN_W; x++)
                if (game.rgb(x, y) != 0) end = x;
        return end;
    };
    const int with_game_pad = value_end();
    close_game_pad();
    const int keyboard_only = value_end();
    close_pad();
    const int no_pad = value_end();
    open_pad();
    EXPECT_GT(with_game_pad, 0);
    EXPECT_EQ(keyboard_only, with_game_pad);
    EXPECT_GT(no_pad, keyboard_only);
}

}  // namespace
