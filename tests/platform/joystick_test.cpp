// The game pad behind SDL's joystick calls: opening joystick 0, and how its buttons, hat and
// axes land on the pad's button numbers beside the keyboard.
#include "platform/joystick.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/input.h"
#include "support/fake_joystick.h"

namespace {

// Each case primes the fake's start result and joystick count, opens the pad and checks three
// things: joystick 0 and only it is opened whenever at least one is reported, a failing start (-1)
// skips both the count query and the event enabling, and a second close does nothing.
TEST(GamePadOpening, JoystickZeroIsOpenedWhenSDLReportsOne) {
    const struct {
        const char* name;
        // start_result is what the fake returns when the joystick subsystem is started; count is
        // how many joysticks it reports.
        int start_result, count;
        bool opened;
        // Expected number of count queries and of event enablings: 1 after a successful start, 0
        // after a failed one.
        int count_calls, events_enabled;
    } cases[] = {
        {"one joystick", 0, 1, true, 1, 1},
        {"three joysticks: the first", 0, 3, true, 1, 1},
        {"none: the keyboard alone", 0, 0, false, 1, 1},
        {"subsystem fails: nothing more asked", -1, 1, false, 0, 0},
    };
    for (const auto& c : cases) {
        // Called at the top of every case, because the counters checked below are per-case values
        // (0 or 1) rather than running totals.
        use_fake_joystick();
        fake_joystick.start_result = c.start_result;
        fake_joystick.count = c.count;
        open_game_pad();
        EXPECT_EQ(game_pad != nullptr, c.opened) << c.name;
        EXPECT_EQ(fake_joystick.open_calls, c.opened ? 1 : 0) << c.name;
        // -1 means the fake was never asked to open any index.
        EXPECT_EQ(fake_joystick.opened_index, c.opened ? 0 : -1) << c.name;
        EXPECT_EQ(fake_joystick.count_calls, c.count_calls) << c.name;
        EXPECT_EQ(fake_joystick.events_enabled, c.events_enabled) << c.name;
        close_game_pad();
        EXPECT_EQ(game_pad, nullptr) << c.name;
        EXPECT_EQ(fake_joystick.close_calls, c.opened ? 1 : 0) << c.name;
        // A second close has nothing left to close.
        close_game_pad();
        EXPECT_EQ(fake_joystick.close_calls, c.opened ? 1 : 0) << c.name;
        // The fake tallies queries it was not expected to receive; any such query fails the case.
        EXPECT_EQ(fake_joystick.bad_queries, 0) << c.name;
    }
}

// SDL's own joystick calls: a machine without a pad (as under test) plays on the keyboard.
TEST(GamePadOpening, SDLsOwnCallsOpenWhatSDLReports) {
    // Only video is initialised here, so the SDL_WasInit check proves that open_game_pad started
    // the joystick subsystem itself.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Swaps the fake for SDL's real calls; the fixture below calls use_fake_joystick again in its
    // own SetUp.
    joystick_calls = sdl_joystick_calls;
    open_game_pad();
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_JOYSTICK));
    EXPECT_EQ(game_pad != nullptr, SDL_NumJoysticks() > 0);
    close_game_pad();
    EXPECT_EQ(game_pad, nullptr);
    SDL_Quit();
}

// A keyboard source that reports nothing, so in the mapping tests only the game pad can press a
// pad button.
void read_no_keys(PadButtons& buttons) {
    buttons.fill(0);
}

// SetUp brings up SDL video, opens the fake pad, silences the keyboard and opens the pad; TearDown
// undoes this in reverse order.
class GamePadMapping : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        use_fake_joystick();
        open_game_pad();
        ASSERT_NE(game_pad, nullptr);
        pad_state_source = read_no_keys;
        open_pad();
    }
    void TearDown() override {
        close_pad();
        close_game_pad();
        SDL_Quit();
    }
    // The pad buttons down after a refresh.
    static std::set<int> buttons_down() {
        // Refreshed first so that the fake's current button, hat and axis states are the ones
        // sampled.
        refresh_pad();
        std::set<int> down;
        for (int b = 0; b < PAD_BUTTON_COUNT; b++)
            if (pad_button(b)) down.insert(b);
        return down;
    }
};

// The cases show the dead zone is inclusive: a value of -Z or Z reads as centred, while -Z-1 or
// Z+1 reads as pushed.
constexpr int Z = JOYSTICK_DEAD_ZONE;

// Each case sets buttons, hat 0 and axes 0 and 1, then compares the whole set of pad buttons down.
// Opposing hat directions cancel out. The hat and the stick each give their own direction, so hat
// up with the stick left gives PAD_UP and PAD_LEFT rather than PAD_UP_LEFT.
TEST_F(GamePadMapping, ButtonsHatAndAxesPressTheirPadButtons) {
    struct Case {
        std::string name;
        std::vector<int> buttons;  // the game pad's own numbers
        Uint8 hat;
        Sint16 x, y;
        std::set<int> down;
    };
    // A button with no named role lands at B plus its own number, e.g. LB (4) gives B + 4.
    const int B = JOYSTICK_BUTTON_BASE;
    const Case cases[] = {
        {"at rest", {}, SDL_HAT_CENTERED, 0, 0, {}},
        {"A is jump", {0}, SDL_HAT_CENTERED, 0, 0, {PAD_JUMP}},
        {"X is fire", {2}, SDL_HAT_CENTERED, 0, 0, {PAD_FIRE}},
        {"Start is START", {7}, SDL_HAT_CENTERED, 0, 0, {PAD_START}},
        {"Back is SELECT", {6}, SDL_HAT_CENTERED, 0, 0, {PAD_SELECT}},
        {"B, Y, LB, RB, stick clicks",
         {1, 3, 4, 5, 9, 10},
         0,
         0,
         0,
         {B + 1, B + 3, B + 4, B + 5, B + 9, B + 10}},
        {"hat up", {}, SDL_HAT_UP, 0, 0, {PAD_UP}},
        {"hat up-left", {}, SDL_HAT_LEFTUP, 0, 0, {PAD_UP_LEFT}},
        {"hat left", {}, SDL_HAT_LEFT, 0, 0, {PAD_LEFT}},
        {"hat down-left", {}, SDL_HAT_LEFTDOWN, 0, 0, {PAD_DOWN_LEFT}},
        {"hat down", {}, SDL_HAT_DOWN, 0, 0, {PAD_DOWN}},
        {"hat down-right", {}, SDL_HAT_RIGHTDOWN, 0, 0, {PAD_DOWN_RIGHT}},
        {"hat right", {}, SDL_HAT_RIGHT, 0, 0, {PAD_RIGHT}},
        {"hat up-right", {}, SDL_HAT_RIGHTUP, 0, 0, {PAD_UP_RIGHT}},
        {"hat up and down at once", {}, SDL_HAT_UP | SDL_HAT_DOWN, 0, 0, {}},
        {"hat all four at once",
         {},
         SDL_HAT_UP | SDL_HAT_DOWN | SDL_HAT_LEFT | SDL_HAT_RIGHT,
         0,
         0,
         {}},
        {"x on the dead zone's left edge", {}, 0, Sint16(-Z), 0, {}},
        {"x just past the left edge", {}, 0, Sint16(-Z - 1), 0, {PAD_LEFT}},
        {"x on the right edge", {}, 0, Sint16(Z), 0, {}},
        {"x just past the right edge", {}, 0, Sint16(Z + 1), 0, {PAD_RIGHT}},
        {"y on the upper edge", {}, 0, 0, Sint16(-Z), {}},
        {"y fully up", {}, 0, 0, -32768, {PAD_UP}},
        {"y fully down", {}, 0, 0, 32767, {PAD_DOWN}},
        {"stick up-left", {}, 0, Sint16(-Z - 1), Sint16(-Z - 1), {PAD_UP_LEFT}},
        {"stick down-right", {}, 0, 32767, 32767, {PAD_DOWN_RIGHT}},
        {"stick down-left", {}, 0, -32768, 20000, {PAD_DOWN_LEFT}},
        {"stick right, y on the upper edge", {}, 0, 20000, Sint16(-Z), {PAD_RIGHT}},
        {"hat and stick agree", {}, SDL_HAT_LEFT, -32768, 0, {PAD_LEFT}},
        {"hat up, stick left", {}, SDL_HAT_UP, -32768, 0, {PAD_UP, PAD_LEFT}},
        {"hat down-right, stick up",
         {0},
         SDL_HAT_RIGHTDOWN,
         0,
         -32768,
         {PAD_DOWN_RIGHT, PAD_UP, PAD_JUMP}},
    };
    for (const Case& c : cases) {
        // Clears the previous case's held buttons before this case sets its own.
        hold_game_pad_buttons({});
        for (int b : c.buttons) fake_joystick.button_states[size_t(b)] = 1;
        fake_joystick.hat_states[0] = c.hat;
        fake_joystick.axis_states[0] = c.x;
        fake_joystick.axis_states[1] = c.y;
        // Example: "stick down-left" has x -32768 (past -Z) and y 20000 (past Z), which gives the
        // single diagonal PAD_DOWN_LEFT.
        EXPECT_EQ(buttons_down(), c.down) << c.name;
    }
    EXPECT_EQ(fake_joystick.bad_queries, 0);
}

// The fake offers a second hat, six axes and three held buttons, while each case shrinks the
// counts it reports. The wanted set keeps a held button only when it is below the reported count,
// PAD_UP only when a hat exists, and PAD_LEFT only when axis 0 exists.
TEST_F(GamePadMapping, OnlyTheFirstHatTheFirstTwoAxesAndTheButtonsThePadHasCount) {
    struct Case {
        const char* name;
        int buttons, hats, axes;
    };
    const Case cases[] = {
        {"a common pad", 11, 1, 6},
        {"no hat", 11, 0, 2},
        {"no axes", 11, 1, 0},
        {"one axis", 11, 1, 1},
        {"fewer buttons than held", 2, 1, 2},
    };
    for (const Case& c : cases) {
        // The first hat up, the second down; the left stick left, the right stick down, the
        // triggers (axes 2 and 5 of a common pad) resting at their far end.
        hold_game_pad_buttons({0, 1, 5});
        fake_joystick.buttons = c.buttons;
        fake_joystick.hats = c.hats;
        fake_joystick.axes = c.axes;
        fake_joystick.hat_states = {SDL_HAT_UP, SDL_HAT_DOWN};
        fake_joystick.axis_states = {-32768, 0, -32768, 0, 32767, -32768};
        // Reset per case so each case's count of unexpected queries starts from zero.
        fake_joystick.bad_queries = 0;
        std::set<int> want;
        for (int b : {0, 1, 5})
            if (b < c.buttons) want.insert(JOYSTICK_BUTTON_BASE + b);
        if (c.hats > 0) want.insert(PAD_UP);
        // With one axis only axis 0 is read; axis 1 rests at 0 anyway, so the stick can add
        // nothing but PAD_LEFT.
        if (c.axes > 0) want.insert(PAD_LEFT);
        EXPECT_EQ(buttons_down(), want) << c.name;
        EXPECT_EQ(fake_joystick.bad_queries, 0) << c.name;
    }
    // A pad with more buttons than the game reads: those past the limit are not read, so they
    // never land on a number beyond the pad's.
    fake_joystick.buttons = JOYSTICK_BUTTON_LIMIT + 8;
    // No hats or axes, so only buttons can press anything.
    fake_joystick.hats = fake_joystick.axes = 0;
    hold_game_pad_buttons(
        {JOYSTICK_BUTTON_LIMIT - 1, JOYSTICK_BUTTON_LIMIT, JOYSTICK_BUTTON_LIMIT + 7});
    // Only LIMIT - 1 is read, and the test expects it to land on the last pad number; LIMIT and
    // LIMIT + 7 are dropped.
    EXPECT_EQ(buttons_down(), std::set<int>{PAD_BUTTON_COUNT - 1});
}

// The keyboard (scripted here) and the game pad play together: a button is down while either
// holds it, and its release comes when neither does.
PadButtons keyboard_buttons{};
// Copies the scripted array, so each step below decides exactly which pad buttons the keyboard
// holds.
void read_scripted_keyboard(PadButtons& buttons) {
    buttons = keyboard_buttons;
}

// Trace: step 0 holds jump by key and right by stick (0x28). At step 1 A takes over jump and right
// lets go (event 0x20). At step 2 jump stays held by the pad alone, with no event. At step 4 up
// passes from hat to key without a release event.
TEST_F(GamePadMapping, KeyboardAndGamePadPlayTogether) {
    pad_state_source = read_scripted_keyboard;
    struct Step {
        std::vector<int> keys;  // pad buttons the keyboard holds
        std::vector<int> pad;   // the game pad's own buttons held
        Uint8 hat;
        Sint16 x;
        int held, event;
    };
    const Step steps[] = {
        {{PAD_JUMP}, {}, 0, 32767, 0x28, 0},
        {{PAD_JUMP}, {0}, 0, 0, 0x08, 0x20},
        {{}, {0}, 0, 0, 0x08, 0},
        {{}, {}, SDL_HAT_UP, 0, 0x80, 0x08},
        {{PAD_UP}, {}, 0, 0, 0x80, 0},
        {{}, {7}, 0, 0, 0x02, 0x80},
        {{PAD_START}, {2}, 0, -32768, 0x16, 0},
        {{}, {}, 0, 0, 0, 0x10},
    };
    // Labels the failing step in messages.
    int n = 0;
    for (const Step& step : steps) {
        keyboard_buttons.fill(0);
        for (int b : step.keys) keyboard_buttons[size_t(b)] = 1;
        // Clears the pad buttons of the previous step; the hat and x are overwritten on every
        // step.
        hold_game_pad_buttons({});
        for (int b : step.pad) fake_joystick.button_states[size_t(b)] = 1;
        fake_joystick.hat_states[0] = step.hat;
        fake_joystick.axis_states[0] = step.x;
        poll_input();
        EXPECT_EQ(input_held, step.held) << "poll " << n;
        EXPECT_EQ(input_event, step.event) << "poll " << n;
        n++;
    }
}

// Game pad events as SDL sends them; the fake's state stays at rest, as after a quick tap.
SDL_Event pad_button_event(Uint8 type, int which, int button) {
    SDL_Event e = {};
    e.type = type;
    e.jbutton.type = type;
    // Cast to the event's Uint8 field; 1 stands for a second pad, which the tests expect to be
    // ignored.
    e.jbutton.which = Uint8(which);
    e.jbutton.button = Uint8(button);
    // The state is kept consistent with the type, as in events SDL queues itself.
    e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}
SDL_Event hat_event(int which, int hat, Uint8 value) {
    SDL_Event e = {};
    e.type = e.jhat.type = SDL_JOYHATMOTION;
    e.jhat.which = Uint8(which);
    e.jhat.hat = Uint8(hat);
    e.jhat.value = value;
    return e;
}
SDL_Event axis_event(int which, int axis, Sint16 value) {
    SDL_Event e = {};
    e.type = e.jaxis.type = SDL_JOYAXISMOTION;
    e.jaxis.which = Uint8(which);
    e.jaxis.axis = Uint8(axis);
    e.jaxis.value = value;
    return e;
}

// Events are pushed into SDL's queue while the fake's own state stays at rest. The first poll must
// show the tap as held with no event yet, and the second poll must show nothing held with the
// release as the event. The cases for a second pad, the second hat, axis 3 and a button at the
// limit expect nothing at all.
TEST_F(GamePadMapping, ATapBetweenTwoPollsIsDownAtOneAndReleasedAtTheNext) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;  // pushed between two polls
        int held, event;                // at the first poll; the event comes at the second
    };
    const Uint8 DOWN = SDL_JOYBUTTONDOWN, UP = SDL_JOYBUTTONUP;
    const Case cases[] = {
        {"A", {pad_button_event(DOWN, 0, 0), pad_button_event(UP, 0, 0)}, 0x08, 0x08},
        {"Start", {pad_button_event(DOWN, 0, 7), pad_button_event(UP, 0, 7)}, 0x02, 0x02},
        {"hat left",
         {hat_event(0, 0, SDL_HAT_LEFT), hat_event(0, 0, SDL_HAT_CENTERED)},
         0x10,
         0x10},
        {"hat up-right, then up",
         {hat_event(0, 0, SDL_HAT_RIGHTUP), hat_event(0, 0, SDL_HAT_UP), hat_event(0, 0, 0)},
         0xA0,
         0x20},
        {"stick left", {axis_event(0, 0, -32768), axis_event(0, 0, 0)}, 0x10, 0x10},
        {"stick down", {axis_event(0, 1, 32767), axis_event(0, 1, 0)}, 0x40, 0x40},
        {"stick flicked up-left",
         {axis_event(0, 0, -32768), axis_event(0, 1, -32768), axis_event(0, 0, 0),
          axis_event(0, 1, 0)},
         0x90,
         0x10},
        {"stick inside the dead zone", {axis_event(0, 0, Sint16(-Z)), axis_event(0, 0, 0)}, 0, 0},
        {"a second pad's button", {pad_button_event(DOWN, 1, 0), pad_button_event(UP, 1, 0)}, 0, 0},
        {"a second pad's hat", {hat_event(1, 0, SDL_HAT_LEFT), hat_event(1, 0, 0)}, 0, 0},
        {"a second pad's stick", {axis_event(1, 0, -32768), axis_event(1, 0, 0)}, 0, 0},
        {"the second hat", {hat_event(0, 1, SDL_HAT_LEFT), hat_event(0, 1, 0)}, 0, 0},
        {"the right stick", {axis_event(0, 3, -32768), axis_event(0, 3, 0)}, 0, 0},
        {"a button past those read",
         {pad_button_event(DOWN, 0, JOYSTICK_BUTTON_LIMIT),
          pad_button_event(UP, 0, JOYSTICK_BUTTON_LIMIT)},
         0,
         0},
    };
    for (const Case& c : cases) {
        // Starts each case with nothing held, so a leftover from the previous case cannot mask
        // this one.
        input_held = 0;
        // Asserted, because a push that fails would leave the case testing nothing.
        for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 0) << c.name;
        poll_input();
        EXPECT_EQ(input_held, c.held) << c.name;
        // The release is already queued, yet the first poll reports no event.
        EXPECT_EQ(input_event, 0) << c.name;
        poll_input();
        EXPECT_EQ(input_held, 0) << c.name;
        EXPECT_EQ(input_event, c.event) << c.name;
    }
    EXPECT_EQ(fake_joystick.bad_queries, 0);
}

// Builds a keyboard event whose state matches its type; only the key symbol is set in keysym.
SDL_Event key_event(Uint8 type, SDLKey key) {
    SDL_Event e = {};
    e.type = e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    return e;
}

// Two arrows never go down at the same instant, and a stick moves one axis at a time: what
// happens between two polls reads as the keyboard and the stick fold it at the poll. A held
// button reads as held; a direction pushed and let go before the poll still counts once.
TEST_F(GamePadMapping, PressesBetweenPollsReadAsTheirSourceFoldsThem) {
    // Switches to the game's keyboard reader, which takes arrows from SDL's key state array; the
    // test writes that array directly below.
    pad_state_source = read_keyboard_pad;
    // SDL's own key state array, indexed by SDLKey and SDLK_LAST bytes long, which the memsets
    // below rely on.
    Uint8* const keys = SDL_GetKeyState(nullptr);
    const Uint8 KD = SDL_KEYDOWN, KU = SDL_KEYUP;
    const SDLKey UP = SDLK_UP, LEFT = SDLK_LEFT, RIGHT = SDLK_RIGHT;
    struct Step {
        std::vector<SDL_Event> queued;  // before the poll
        std::vector<SDLKey> keys;       // arrow keys down at the poll
        Sint16 x, y;                    // the stick at the poll
        int held, event;
        // -2 means the step does not check last_button; -1 cannot be used as the marker because
        // the loop sets last_button to -1 before each case.
        int last = -2;  // last_button after the poll, when given
    };
    struct Case {
        const char* name;
        // Each case points jump, fire or start at a pad direction, to see how a direction bound to
        // an action reads.
        int* binding;  // the button bound to this action, as CONFIGURE PAD may set it
        int button;
        std::vector<Step> steps;
        // -2 skips the capture check.
        int captured = -2;  // what the binding capture then stores, when given
    };
    // Example, case B: up and left are both pressed between two polls and both held, so held is
    // 0x90, last_button is PAD_UP_LEFT, and the capture stores PAD_UP_LEFT.
    const Case cases[] = {
        {"A: left held, then up pressed and held (jump on up)",
         &joy_jump,
         PAD_UP,
         {{{key_event(KD, LEFT)}, {LEFT}, 0, 0, 0x10, 0},
          {{key_event(KD, UP)}, {LEFT, UP}, 0, 0, 0x90, 0},
          {{}, {LEFT, UP}, 0, 0, 0x90, 0},
          {{key_event(KU, UP), key_event(KU, LEFT)}, {}, 0, 0, 0, 0x10}}},
        {"B: up then left pressed between two polls, both held (jump on up)",
         &joy_jump,
         PAD_UP,
         {{{key_event(KD, UP), key_event(KD, LEFT)}, {UP, LEFT}, 0, 0, 0x90, 0, PAD_UP_LEFT}},
         PAD_UP_LEFT},
        {"C: up held, then left pressed (start on left)",
         &joy_start,
         PAD_LEFT,
         {{{key_event(KD, UP)}, {UP}, 0, 0, 0x80, 0},
          {{key_event(KD, LEFT)}, {UP, LEFT}, 0, 0, 0x90, 0},
          {{}, {UP, LEFT}, 0, 0, 0x90, 0}}},
        {"D: up-left held, left let go and pressed again between polls (start on left)",
         &joy_start,
         PAD_LEFT,
         {{{key_event(KD, UP), key_event(KD, LEFT)}, {UP, LEFT}, 0, 0, 0x90, 0, PAD_UP_LEFT},
          {{key_event(KU, LEFT), key_event(KD, LEFT)}, {UP, LEFT}, 0, 0, 0x90, 0, PAD_UP_LEFT},
          {{}, {UP, LEFT}, 0, 0, 0x90, 0, PAD_UP_LEFT}}},
        {"E: stick held, then let go, passing the dead zone on its way back",
         &joy_fire,
         PAD_FIRE,
         {{{}, {}, 32767, 0, 0x20, 0},
          {{axis_event(0, 0, 20000), axis_event(0, 0, 8000), axis_event(0, 0, 0)},
           {},
           0,
           0,
           0,
           0x20},
          {{}, {}, 0, 0, 0, 0}}},
        {"F: stick pushed up-left from rest and let go (jump on up)",
         &joy_jump,
         PAD_UP,
         {{{axis_event(0, 1, -32768), axis_event(0, 0, -32768)},
           {},
           -32768,
           -32768,
           0x90,
           0,
           PAD_UP_LEFT},
          {{}, {}, -32768, -32768, 0x90, 0},
          {{axis_event(0, 0, 0), axis_event(0, 1, 0)}, {}, 0, 0, 0, 0x10}}},
        {"G: up tapped between two polls while right is held (jump on up)",
         &joy_jump,
         PAD_UP,
         {{{key_event(KD, RIGHT)}, {RIGHT}, 0, 0, 0x20, 0},
          {{key_event(KD, UP), key_event(KU, UP)}, {RIGHT}, 0, 0, 0xA0, 0, PAD_RIGHT},
          {{}, {RIGHT}, 0, 0, 0x20, 0x80}}},
        {"G on the stick: held left, pushed up and back between polls (jump on up)",
         &joy_jump,
         PAD_UP,
         {{{axis_event(0, 0, -32768)}, {}, -32768, 0, 0x10, 0},
          {{axis_event(0, 1, -32768), axis_event(0, 1, 0)}, {}, -32768, 0, 0x90, 0, PAD_UP_LEFT},
          {{}, {}, -32768, 0, 0x10, 0x80}}},
        {"up-left let go between two polls, left first (jump on up)",
         &joy_jump,
         PAD_UP,
         {{{key_event(KD, LEFT), key_event(KD, UP)}, {UP, LEFT}, 0, 0, 0x90, 0},
          {{key_event(KU, LEFT), key_event(KU, UP)}, {}, 0, 0, 0, 0x10},
          {{}, {}, 0, 0, 0, 0}}},
    };
    // The three bindings go back to their default buttons before one is rebound, so one case's
    // binding cannot leak into the next.
    for (const Case& c : cases) {
        joy_jump = PAD_JUMP;
        joy_fire = PAD_FIRE;
        joy_start = PAD_START;
        *c.binding = c.button;
        memset(keys, 0, SDLK_LAST);
        // The pad is released, the latch cleared, held zeroed and last_button set to -1, so every
        // case starts with nothing down.
        release_game_pad();
        clear_input_latch();
        input_held = 0;
        last_button = -1;
        int n = 0;
        for (const Step& step : c.steps) {
            for (SDL_Event e : step.queued) ASSERT_EQ(SDL_PushEvent(&e), 0) << c.name;
            // The queued events say what happened between polls; the key array says which arrows
            // are still down at the poll itself.
            memset(keys, 0, SDLK_LAST);
            for (SDLKey k : step.keys) keys[k] = 1;
            fake_joystick.axis_states[0] = step.x;
            fake_joystick.axis_states[1] = step.y;
            poll_input();
            EXPECT_EQ(input_held, step.held) << c.name << ", poll " << n;
            EXPECT_EQ(input_event, step.event) << c.name << ", poll " << n;
            if (step.last != -2) {
                EXPECT_EQ(last_button, step.last) << c.name << ", poll " << n;
            }
            n++;
        }
        // The options screen's capture runs with step 0 and the capture active, and must store the
        // button the polls reported.
        if (c.captured != -2) {
            // The options screen takes the button at the poll that sees it; the keys are let go
            // meanwhile, so that the capture's release wait ends.
            memset(keys, 0, SDLK_LAST);
            int target = -1;
            binding_step = 0;
            binding_active = 1;
            capture_button_binding(&target);
            EXPECT_EQ(target, c.captured) << c.name;
        }
    }
    EXPECT_EQ(fake_joystick.bad_queries, 0);
}

// A button held across polls reads as held, with or without its press event.
TEST_F(GamePadMapping, AHeldButtonKeepsItsTiming) {
    // The button is held both in the fake's state and by a queued press event. Three polls must
    // show it held with no event, and after both state and event let go a single poll shows the
    // release.
    hold_game_pad_buttons({0});
    SDL_Event press = pad_button_event(SDL_JOYBUTTONDOWN, 0, 0);
    ASSERT_EQ(SDL_PushEvent(&press), 0);
    for (int poll = 0; poll < 3; poll++) {
        poll_input();
        EXPECT_EQ(input_held, 0x08) << poll;
        EXPECT_EQ(input_event, 0) << poll;
    }
    release_game_pad();
    SDL_Event release = pad_button_event(SDL_JOYBUTTONUP, 0, 0);
    ASSERT_EQ(SDL_PushEvent(&release), 0);
    poll_input();
    EXPECT_EQ(input_held, 0);
    EXPECT_EQ(input_event, 0x08);
}

// A tap made while the release wait runs is not seen afterwards.
TEST_F(GamePadMapping, ATapDuringTheReleaseWaitIsForgotten) {
    hold_game_pad_buttons({1});
    // The fake keeps reporting button 1 held for this many reads, so the wait loops while the taps
    // sit in SDL's queue.
    fake_joystick.reads_until_release = 3;
    const SDL_Event taps[] = {pad_button_event(SDL_JOYBUTTONDOWN, 0, 7),
                              pad_button_event(SDL_JOYBUTTONUP, 0, 7),
                              hat_event(0, 0, SDL_HAT_DOWN), hat_event(0, 0, 0)};
    for (SDL_Event e : taps) ASSERT_EQ(SDL_PushEvent(&e), 0);
    wait_input_released();
    ASSERT_EQ(fake_joystick.reads_until_release, 0) << "the wait ended before the pad let go";
    // Two polls show neither a held button nor an event, so the queued taps were taken up during
    // the wait.
    for (int poll = 0; poll < 2; poll++) {
        poll_input();
        EXPECT_EQ(input_held, 0) << poll;
        EXPECT_EQ(input_event, 0) << poll;
    }
}

TEST_F(GamePadMapping, LastButtonAndTheReleaseWaitSeeTheGamePad) {
    // The lowest number down: a direction before any of the game pad's buttons.
    hold_game_pad_buttons({7, 3});
    poll_input();
    EXPECT_EQ(last_button, JOYSTICK_BUTTON_BASE + 3);
    // Adding hat left moves last_button to PAD_LEFT, which is lower than any button number.
    fake_joystick.hat_states[0] = SDL_HAT_LEFT;
    poll_input();
    EXPECT_EQ(last_button, PAD_LEFT);

    // The wait holds while a button, the hat or a stick is pressed, and ends once all let go.
    const struct {
        const char* name;
        std::vector<int> buttons;
        Uint8 hat;
        Sint16 y;
    } cases[] = {
        {"button", {1}, 0, 0},
        {"hat", {}, SDL_HAT_DOWN, 0},
        {"stick", {}, 0, 32767},
    };
    for (const auto& c : cases) {
        hold_game_pad_buttons({});
        for (int b : c.buttons) fake_joystick.button_states[size_t(b)] = 1;
        fake_joystick.hat_states[0] = c.hat;
        fake_joystick.axis_states[1] = c.y;
        // The fake reports the input pressed for four reads, and the wait must use all of them.
        fake_joystick.reads_until_release = 4;
        // Set to a value other than -1 so the check below can see that the wait reset it.
        last_button = 5;
        wait_input_released();
        EXPECT_EQ(fake_joystick.reads_until_release, 0) << c.name << ": it waited for the release";
        EXPECT_EQ(last_button, -1) << c.name;
    }
}

}  // namespace
