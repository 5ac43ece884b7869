// Input polling and pad bindings.
//
// The game is played on one pad of numbered buttons, fed by two sources at once: the keyboard
// and the game pad SDL presents as joystick 0 (joystick.h). A button is down when it is down on
// either. The numbers:
//   0 to 7    the eight stick directions from up counter-clockwise (0 up, 1 up-left, 2 left,
//             3 down-left, 4 down, 5 down-right, 6 right, 7 up-right): the arrow keys, the game
//             pad's first hat and its first two axes;
//   16, 17    volume up and down (keyboard only);
//   20 and up the game pad's own buttons: its button k is pad button 20 + k (the first 32).
// The keyboard's other keys take the numbers of the game pad buttons found in their place on a
// common pad (A 0, B 1, X 2, Y 3, LB 4, RB 5, Back 6, Start 7 as SDL numbers them): jump is A
// (20), fire is X (22), SELECT is Back (26) and START is Start (27), so the default bindings
// serve both. 8 to 15, 18 and 19 belong to no button; before the game pad's buttons took their
// numbers, 8, 9, 12 and 14 were the keyboard's START, SELECT, jump and fire (see
// current_button_number). Tests replace the keyboard's state source to script presses.
//
// A poll reads the buttons as they are, and adds the presses made since the previous poll, so
// that a tap let go between two polls reads as down at the first and as released at the next and
// no tap is lost on the screens that poll slowly. A button still held reads as held, exactly as
// without the taps. The stick directions come from three sources, the arrow keys, the game pad's
// hat and its stick, and each is replayed through its own events from what it showed at the last
// poll, folded the way the poll reads it (two arrows of a diagonal are the diagonal alone, the
// stick is its two axes together): so two arrows pressed one after the other read as their
// diagonal, not as a lone direction for one poll.
#pragma once
#include <array>
#include <cstdint>

// Where the game pad's buttons start, and how many of them are read.
constexpr int JOYSTICK_BUTTON_BASE = 20;
constexpr int JOYSTICK_BUTTON_LIMIT = 32;
constexpr int PAD_BUTTON_COUNT = JOYSTICK_BUTTON_BASE + JOYSTICK_BUTTON_LIMIT;

enum PadButton {
    PAD_UP = 0,
    PAD_UP_LEFT = 1,
    PAD_LEFT = 2,
    PAD_DOWN_LEFT = 3,
    PAD_DOWN = 4,
    PAD_DOWN_RIGHT = 5,
    PAD_RIGHT = 6,
    PAD_UP_RIGHT = 7,
    PAD_VOLUME_UP = 16,
    PAD_VOLUME_DOWN = 17,
    PAD_JUMP = JOYSTICK_BUTTON_BASE + 0,    // A, the bottom face button
    PAD_FIRE = JOYSTICK_BUTTON_BASE + 2,    // X, the left face button
    PAD_SELECT = JOYSTICK_BUTTON_BASE + 6,  // Back
    PAD_START = JOYSTICK_BUTTON_BASE + 7,   // Start
};

// A binding's number in today's numbering: the old keyboard numbers of START, SELECT, jump and
// fire (8, 9, 12, 14) become those buttons' numbers now; every other number stays.
int current_button_number(int button);

// Action bits of input_held and input_event.
enum InputBit {
    INPUT_START = 0x02,
    INPUT_FIRE = 0x04,
    INPUT_JUMP = 0x08,
    INPUT_LEFT = 0x10,
    INPUT_RIGHT = 0x20,
    INPUT_DOWN = 0x40,
    INPUT_UP = 0x80,
};

using PadButtons = std::array<uint8_t, PAD_BUTTON_COUNT>;

// Sets of stick directions (0 to 7) as bits: direction d is bit 1 << d; none (-1) is no bit.
constexpr int direction_bit(int d) {
    return d >= 0 ? 1 << d : 0;
}

// One source of stick directions between two polls: the directions it shows as its events
// replay it, and those it was pushed to meanwhile.
struct DirectionReplay {
    int shown;
    int latched;
};

// A step of the replay: the source shows these directions now. A direction is latched when the
// source moves onto it from directions that did not contain it (a diagonal contains its two
// directions), so letting go of one half of a diagonal presses nothing.
void replay_directions(DirectionReplay& replay, int shown);
// At a poll: sets the latched directions that the source, showing shown_now, shows neither
// themselves nor within a diagonal. The caller starts the replay again from shown_now.
void add_latched_directions(const DirectionReplay& replay, int shown_now, PadButtons& buttons);

// The virtual pad: the button states read at the last refresh.
struct VirtualPad {
    PadButtons buttons;
    int button_count;
};

// Fills the state of every pad button (1 down, 0 up). Defaults to the keyboard; the game pad
// is added on top of what it fills.
using PadStateSource = void (*)(PadButtons& buttons);
extern PadStateSource pad_state_source;
void read_keyboard_pad(PadButtons& buttons);

// The pad opened at start-up, or none before open_pad and after close_pad.
extern VirtualPad* joystick;

// Bindings: pad button numbers. A number the pad does not have is never down.
extern int joy_jump;
extern int joy_fire;
extern int joy_start;
extern int joy_up;
extern int joy_down;
extern int joy_left;
extern int joy_right;
extern int joy_up_left;
extern int joy_down_left;
extern int joy_down_right;
extern int joy_up_right;
extern int joy_volume_up;
extern int joy_volume_down;

extern int input_held;
extern int input_event;
extern int last_button;
extern int quit_requested;
extern int abort_screen;
extern int binding_active;
extern int binding_step;

void open_pad();
void close_pad();
// Refreshes the pad's button states from its source and the game pad (nothing without a pad).
void refresh_pad();
// The state of pad button b: 0 for a number the pad does not have or without a pad.
int pad_button(int b);

void poll_input();
// Forgets the presses that no poll has taken yet: every screen starts with it, so that a tap
// made before the screen was shown does not act on it. The window's close is kept.
void clear_input_latch();
// Whether this poll's event is the release of start or jump: how every screen is confirmed.
bool start_or_jump_released();
// Waits until every key and button is up; a press made meanwhile is forgotten.
void wait_input_released();
void capture_button_binding(int* target);
