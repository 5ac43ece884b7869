// Input polling, the keyboard-driven virtual pad, the release wait and button binding.
#include "platform/input.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/sound.h"
#include "support/poll_script.h"

namespace {

// The scripted pad: the buttons the test holds down.
PadButtons scripted_buttons = {};
// When set, the pad lets go of everything after this many more refreshes.
int refreshes_until_release = -1;

void read_scripted_pad(PadButtons& buttons) {
    if (refreshes_until_release == 0) scripted_buttons.fill(0);
    if (refreshes_until_release > 0) refreshes_until_release--;
    buttons = scripted_buttons;
}

void hold(std::initializer_list<int> pressed) {
    scripted_buttons.fill(0);
    for (int b : pressed) scripted_buttons[b] = 1;
}

class InputTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        keys = SDL_GetKeyState(nullptr);
        scripted_buttons.fill(0);
        refreshes_until_release = -1;
        pad_state_source = read_scripted_pad;
        open_pad();
    }
    void TearDown() override {
        close_pad();
        SDL_Quit();
    }
    Uint8* keys = nullptr;
};

struct PollStep {
    std::vector<int> buttons;  // held during this poll
    int held;                  // input_held after it
    int event;                 // input_event after it
};

struct PollCase {
    const char* name;
    std::vector<PollStep> steps;
};

TEST_F(InputTest, PollTurnsButtonsIntoHeldBitsAndReleaseEvents) {
    const PollCase cases[] = {
        {"jump held three polls",
         {{{PAD_JUMP}, 0x08, 0},
          {{PAD_JUMP}, 0x08, 0},
          {{PAD_JUMP}, 0x08, 0},
          {{}, 0, 0x08},
          {{}, 0, 0}}},
        {"up-left keeps down, releases right",
         {{{PAD_DOWN, PAD_RIGHT}, 0x60, 0}, {{PAD_UP_LEFT}, 0xD0, 0x20}, {{}, 0, 0x10}}},
        {"up over down keeps an earlier down",
         {{{PAD_DOWN}, 0x40, 0},
          {{PAD_UP, PAD_DOWN}, 0xC0, 0},
          {{PAD_UP}, 0xC0, 0},
          {{}, 0x00, 0x40}}},
        {"up and down pressed together", {{{PAD_UP, PAD_DOWN}, 0x80, 0}, {{PAD_DOWN}, 0x40, 0x80}}},
        {"diagonals feed both of their actions",
         {{{PAD_DOWN_RIGHT}, 0x60, 0}, {{PAD_UP_RIGHT}, 0xE0, 0}, {{PAD_DOWN_LEFT}, 0x50, 0x20}}},
        {"jump and left released together: left wins",
         {{{PAD_JUMP, PAD_LEFT}, 0x18, 0}, {{}, 0, 0x10}}},
        {"jump, fire and start released together: start wins",
         {{{PAD_JUMP, PAD_FIRE, PAD_START}, 0x0E, 0}, {{}, 0, 0x02}}},
        {"right released with down still held",
         {{{PAD_DOWN_RIGHT}, 0x60, 0}, {{PAD_DOWN}, 0x40, 0x20}}},
        {"select and unbound buttons do nothing",
         {{{PAD_SELECT, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, JOYSTICK_BUTTON_BASE + 1,
            PAD_BUTTON_COUNT - 1},
           0,
           0},
          {{}, 0, 0}}},
    };
    for (const PollCase& c : cases) {
        input_held = 0;
        int n = 0;
        for (const PollStep& step : c.steps) {
            hold({});
            for (int b : step.buttons) scripted_buttons[b] = 1;
            poll_input();
            EXPECT_EQ(input_held, step.held) << c.name << ", poll " << n;
            EXPECT_EQ(input_event, step.event) << c.name << ", poll " << n;
            n++;
        }
    }
}

TEST_F(InputTest, BindingsDecideWhichButtonIsWhichAction) {
    joy_jump = 3;                 // a rebound jump on a stick button
    joy_fire = PAD_BUTTON_COUNT;  // a button the pad does not have
    joy_start = -1;               // unbound, as during the binding sequence
    hold({3, 8, 14, 18});
    poll_input();
    // Button 3 is also down-left, so down and left are held too.
    EXPECT_EQ(input_held, 0x08 | 0x40 | 0x10);
    for (int b = 0; b < PAD_BUTTON_COUNT; b++) scripted_buttons[b] = 1;
    poll_input();
    EXPECT_EQ(input_held & (0x04 | 0x02), 0);
}

TEST_F(InputTest, LastButtonIsTheLowestDownAndStaysWhenNoneIs) {
    EXPECT_EQ(last_button, -1);
    hold({14, 9, 17});
    poll_input();
    EXPECT_EQ(last_button, 9);
    hold({});
    poll_input();
    EXPECT_EQ(last_button, 9);
    hold({18});
    poll_input();
    EXPECT_EQ(last_button, 18);
}

TEST_F(InputTest, ClosingTheWindowSetsQuitAndAbort) {
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    poll_input();
    EXPECT_EQ(quit_requested, 1);
    EXPECT_EQ(abort_screen, 1);
    // The queue is drained: nothing is left for a second poll to find.
    SDL_Event event;
    EXPECT_EQ(SDL_PollEvent(&event), 0);
}

TEST_F(InputTest, WithoutAPadOnlyTheQuitEventCounts) {
    close_pad();
    hold({PAD_JUMP, PAD_UP, PAD_VOLUME_UP});
    const int volume = music_volume;
    poll_input();
    EXPECT_EQ(input_held, 0);
    EXPECT_EQ(last_button, -1);
    EXPECT_EQ(music_volume, volume);
}

TEST_F(InputTest, VolumeButtonsStepBothVolumesWithinTheirRange) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 256), 0);
    Mix_AllocateChannels(MIXER_CHANNELS);
    const struct {
        std::vector<int> buttons;
        int music, sound;              // before
        int music_after, sound_after;  // after one poll
        int music_pct, sound_pct;      // after one poll (-1: not recomputed)
    } cases[] = {
        {{PAD_VOLUME_UP}, 128, 21, 128, 22, -1, 17},
        {{PAD_VOLUME_UP}, 127, 128, 128, 128, 100, -1},
        {{PAD_VOLUME_DOWN}, 0, 0, 0, 0, -1, -1},
        {{PAD_VOLUME_DOWN}, 1, 64, 0, 63, 0, 49},
        {{PAD_VOLUME_UP, PAD_VOLUME_DOWN}, 50, 50, 51, 51, 39, 39},
    };
    for (const auto& c : cases) {
        music_volume = c.music;
        sound_volume = c.sound;
        music_volume_pct = sound_volume_pct = -1;
        // Mixer volumes that only a call made by the poll can change.
        Mix_VolumeMusic(77);
        Mix_Volume(-1, 33);
        hold({});
        for (int b : c.buttons) scripted_buttons[b] = 1;
        poll_input();
        EXPECT_EQ(music_volume, c.music_after) << c.music;
        EXPECT_EQ(sound_volume, c.sound_after) << c.sound;
        EXPECT_EQ(music_volume_pct, c.music_pct) << c.music;
        EXPECT_EQ(sound_volume_pct, c.sound_pct) << c.sound;
        EXPECT_EQ(Mix_VolumeMusic(-1), c.music_pct < 0 ? 77 : c.music_after) << c.music;
        EXPECT_EQ(Mix_Volume(-1, -1), c.sound_pct < 0 ? 33 : c.sound_after) << c.sound;
    }
    Mix_CloseAudio();
}

TEST_F(InputTest, KeyboardDrivesTheVirtualPad) {
    pad_state_source = read_keyboard_pad;
    const struct {
        std::vector<SDLKey> keys;
        std::vector<int> buttons;
    } cases[] = {
        {{SDLK_UP}, {PAD_UP}},
        {{SDLK_LEFT}, {PAD_LEFT}},
        {{SDLK_DOWN}, {PAD_DOWN}},
        {{SDLK_RIGHT}, {PAD_RIGHT}},
        {{SDLK_UP, SDLK_LEFT}, {PAD_UP_LEFT}},
        {{SDLK_DOWN, SDLK_LEFT}, {PAD_DOWN_LEFT}},
        {{SDLK_DOWN, SDLK_RIGHT}, {PAD_DOWN_RIGHT}},
        {{SDLK_UP, SDLK_RIGHT}, {PAD_UP_RIGHT}},
        {{SDLK_UP, SDLK_DOWN}, {PAD_UP, PAD_DOWN}},
        {{SDLK_UP, SDLK_LEFT, SDLK_RIGHT}, {PAD_UP, PAD_LEFT, PAD_RIGHT}},
        {{SDLK_RETURN}, {PAD_START}},
        {{SDLK_RSHIFT}, {PAD_SELECT}},
        {{SDLK_SPACE}, {PAD_JUMP}},
        {{SDLK_z}, {PAD_JUMP}},
        {{SDLK_LCTRL}, {PAD_FIRE}},
        {{SDLK_x}, {PAD_FIRE}},
        {{SDLK_PLUS}, {PAD_VOLUME_UP}},
        {{SDLK_EQUALS}, {PAD_VOLUME_UP}},
        {{SDLK_KP_PLUS}, {PAD_VOLUME_UP}},
        {{SDLK_PAGEUP}, {PAD_VOLUME_UP}},
        {{SDLK_MINUS}, {PAD_VOLUME_DOWN}},
        {{SDLK_KP_MINUS}, {PAD_VOLUME_DOWN}},
        {{SDLK_PAGEDOWN}, {PAD_VOLUME_DOWN}},
        {{SDLK_a, SDLK_LSHIFT, SDLK_RCTRL, SDLK_CAPSLOCK}, {}},
    };
    for (const auto& c : cases) {
        memset(keys, 0, SDLK_LAST);
        for (SDLKey k : c.keys) keys[k] = 1;
        refresh_pad();
        PadButtons expected = {};
        for (int b : c.buttons) expected[b] = 1;
        for (int b = 0; b < PAD_BUTTON_COUNT; b++) {
            EXPECT_EQ(pad_button(b), expected[b]) << "key " << c.keys[0] << ", button " << b;
        }
    }
}

TEST_F(InputTest, PlayingByKeyboardGivesHeldBitsAndReleaseEvents) {
    pad_state_source = read_keyboard_pad;
    const struct {
        std::vector<SDLKey> keys;
        int held, event;
    } steps[] = {
        {{SDLK_z}, 0x08, 0},
        {{SDLK_z, SDLK_RIGHT}, 0x28, 0},
        {{SDLK_RIGHT, SDLK_UP}, 0xA0, 0x08},
        {{SDLK_LCTRL}, 0x04, 0x20},
        {{SDLK_RETURN}, 0x02, 0x04},
        {{}, 0, 0x02},
    };
    int n = 0;
    for (const auto& step : steps) {
        memset(keys, 0, SDLK_LAST);
        for (SDLKey k : step.keys) keys[k] = 1;
        poll_input();
        EXPECT_EQ(input_held, step.held) << "poll " << n;
        EXPECT_EQ(input_event, step.event) << "poll " << n;
        n++;
    }
}

TEST_F(InputTest, AKeyTappedBetweenTwoPollsIsDownAtOneAndReleasedAtTheNext) {
    pad_state_source = read_keyboard_pad;
    const struct {
        std::vector<SDLKey> taps;
        int bit;
    } cases[] = {
        {{SDLK_LEFT}, 0x10},
        {{SDLK_RIGHT}, 0x20},
        {{SDLK_UP}, 0x80},
        {{SDLK_DOWN}, 0x40},
        {{SDLK_SPACE}, 0x08},
        {{SDLK_z}, 0x08},
        {{SDLK_x}, 0x04},
        {{SDLK_LCTRL}, 0x04},
        {{SDLK_RETURN}, 0x02},
        {{SDLK_a}, 0},
        {{SDLK_SPACE, SDLK_SPACE}, 0x08},
    };
    for (const auto& c : cases) {
        input_held = 0;
        for (SDLKey k : c.taps) tap_key(k);
        poll_input();
        EXPECT_EQ(input_held, c.bit) << "key " << c.taps[0];
        EXPECT_EQ(input_event, 0) << "key " << c.taps[0];
        poll_input();
        EXPECT_EQ(input_held, 0) << "key " << c.taps[0];
        EXPECT_EQ(input_event, c.bit) << "key " << c.taps[0] << ": one release";
        poll_input();
        EXPECT_EQ(input_event, 0) << "key " << c.taps[0];
    }
}

TEST_F(InputTest, HeldKeysKeepTheirTimingBesideATap) {
    pad_state_source = read_keyboard_pad;
    const struct {
        std::vector<SDLKey> held;  // the key state at the poll
        std::vector<std::pair<Uint8, SDLKey>> events;
        int held_bits, event;
    } steps[] = {
        {{SDLK_RIGHT}, {{SDL_KEYDOWN, SDLK_RIGHT}}, 0x20, 0},
        {{SDLK_RIGHT}, {}, 0x20, 0},
        {{SDLK_RIGHT}, {{SDL_KEYDOWN, SDLK_SPACE}, {SDL_KEYUP, SDLK_SPACE}}, 0x28, 0},
        {{SDLK_RIGHT}, {}, 0x20, 0x08},
        {{SDLK_RIGHT}, {}, 0x20, 0},
        {{}, {{SDL_KEYUP, SDLK_RIGHT}}, 0, 0x20},
    };
    int n = 0;
    for (const auto& step : steps) {
        memset(keys, 0, SDLK_LAST);
        for (SDLKey k : step.held) keys[k] = 1;
        for (auto [type, key] : step.events) push_key_event(type, key);
        poll_input();
        EXPECT_EQ(input_held, step.held_bits) << "poll " << n;
        EXPECT_EQ(input_event, step.event) << "poll " << n;
        n++;
    }
}

// The two places that forget the presses not yet taken by a poll.
constexpr struct {
    const char* name;
    void (*forget)();
} forgetting_points[] = {{"release wait", wait_input_released},
                         {"screen start", clear_input_latch}};

// A tap not yet taken by a poll when the release wait runs or a screen starts belongs to no
// screen; a closed window still reaches the next poll.
TEST_F(InputTest, ATapBeforeTheReleaseWaitOrAScreensStartIsForgotten) {
    pad_state_source = read_keyboard_pad;
    for (const auto& c : forgetting_points) {
        quit_requested = abort_screen = 0;
        input_held = 0;
        tap_key(SDLK_LEFT);
        tap_key(SDLK_RETURN);
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        ASSERT_EQ(SDL_PushEvent(&quit), 0);
        c.forget();
        for (int poll = 0; poll < 2; poll++) {
            poll_input();
            EXPECT_EQ(input_held, 0) << c.name << ", poll " << poll;
            EXPECT_EQ(input_event, 0) << c.name << ", poll " << poll;
        }
        EXPECT_EQ(quit_requested, 1) << c.name;
    }
}

// The screen start and the release wait drop the key events waiting; the arrows are then
// followed from the keys as they are, so a key let go meanwhile and tapped again still counts.
TEST_F(InputTest, ATapAfterTheReleaseWaitOrAScreensStartCountsOnce) {
    pad_state_source = read_keyboard_pad;
    for (const auto& c : forgetting_points) {
        input_held = 0;
        memset(keys, 0, SDLK_LAST);
        keys[SDLK_LEFT] = 1;
        push_key_event(SDL_KEYDOWN, SDLK_LEFT);
        poll_input();
        ASSERT_EQ(input_held, 0x10) << c.name;
        keys[SDLK_LEFT] = 0;
        push_key_event(SDL_KEYUP, SDLK_LEFT);
        c.forget();
        tap_key(SDLK_LEFT);
        poll_input();
        EXPECT_EQ(input_held, 0x10) << c.name;
        EXPECT_EQ(input_event, 0) << c.name;
        poll_input();
        EXPECT_EQ(input_held, 0) << c.name;
        EXPECT_EQ(input_event, 0x10) << c.name;
    }
}

TEST_F(InputTest, ReleaseWaitReturnsOnceEverythingIsUp) {
    hold({PAD_JUMP, PAD_SELECT});
    refreshes_until_release = 3;
    last_button = 12;
    input_event = 0x08;
    wait_input_released();
    EXPECT_EQ(scripted_buttons[PAD_JUMP], 0);  // it waited for the release
    EXPECT_EQ(last_button, -1);
    EXPECT_EQ(input_event, 0);
}

TEST_F(InputTest, ReleaseWaitIgnoresTheLockKeys) {
    pad_state_source = read_keyboard_pad;
    for (SDLKey lock : {SDLK_NUMLOCK, SDLK_CAPSLOCK, SDLK_SCROLLOCK}) keys[lock] = 1;
    wait_input_released();
    EXPECT_EQ(last_button, -1);
}

TEST_F(InputTest, ReleaseWaitStopsForAClosedWindowAndLeavesTheQuitForThePoll) {
    pad_state_source = read_keyboard_pad;
    keys[SDLK_SPACE] = 1;  // held on, as when the window closes under a pressed key
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    wait_input_released();
    EXPECT_EQ(quit_requested, 0);
    poll_input();
    EXPECT_EQ(quit_requested, 1);
    EXPECT_EQ(abort_screen, 1);
}

// The window closed before the wait began: a poll took the quit event already, so only the
// flag tells. A held button must not keep the game waiting (the pad lets go after 100 looks,
// so a wait that missed the quit still ends, with the button up).
TEST_F(InputTest, ReleaseWaitStopsWhenTheQuitEventWasAlreadyTaken) {
    for (bool through_poll : {true, false}) {
        SCOPED_TRACE(through_poll);
        quit_requested = abort_screen = 0;
        hold({PAD_FIRE});
        if (through_poll) {
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            ASSERT_EQ(SDL_PushEvent(&quit), 0);
            poll_input();
        } else {
            quit_requested = abort_screen = 1;
        }
        ASSERT_EQ(quit_requested, 1);
        refreshes_until_release = 100;
        wait_input_released();
        EXPECT_EQ(scripted_buttons[PAD_FIRE], 1);
        EXPECT_EQ(last_button, -1);
    }
}

TEST_F(InputTest, BindingSequenceGivesThreeDistinctButtons) {
    // The options screen's sequence: start, then jump, then fire.
    joy_start = joy_jump = joy_fire = -1;
    binding_step = 0;
    binding_active = 1;
    int* const targets[] = {&joy_start, &joy_jump, &joy_fire};
    const struct {
        int pressed;  // last_button when the binding is asked for
        int step_after;
        int active_after;
    } presses[] = {
        {-1, 0, 1},  // nothing pressed yet
        {9, 1, 1},   // SELECT becomes start
        {9, 1, 1},   // refused: already start
        {2, 2, 1},   // left becomes jump
        {2, 2, 1},   // refused: already jump
        {16, 3, 0},  // volume up becomes fire; the sequence ends
    };
    for (const auto& p : presses) {
        last_button = p.pressed;
        input_event = 0x08;
        int* target = binding_step < 3 ? targets[binding_step] : nullptr;
        capture_button_binding(target);
        EXPECT_EQ(binding_step, p.step_after) << p.pressed;
        EXPECT_EQ(binding_active, p.active_after) << p.pressed;
        // The release wait runs every time.
        EXPECT_EQ(last_button, -1);
        EXPECT_EQ(input_event, 0);
    }
    EXPECT_EQ(joy_start, 9);
    EXPECT_EQ(joy_jump, 2);
    EXPECT_EQ(joy_fire, 16);
}

TEST_F(InputTest, BindingWithoutTargetStoresNothing) {
    last_button = 5;
    binding_step = 1;
    capture_button_binding(nullptr);
    EXPECT_EQ(binding_step, 1);
    EXPECT_EQ(last_button, -1);
}

}  // namespace
