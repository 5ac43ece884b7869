// Input polling and pad bindings.
//
// The game is played on a pad of 19 numbered buttons: 0 to 7 the eight stick directions from
// up counter-clockwise (0 up, 1 up-left, 2 left, 3 down-left, 4 down, 5 down-right, 6 right,
// 7 up-right), 8 START, 9 SELECT, 12 and 14 the default jump and fire buttons, 16 and 17
// volume up and down. On a PC the keyboard drives a virtual pad with those numbers; tests
// replace the pad's state source to script presses.
#pragma once
#include <array>
#include <cstdint>

constexpr int PAD_BUTTON_COUNT = 19;

enum PadButton {
    PAD_UP = 0,
    PAD_UP_LEFT = 1,
    PAD_LEFT = 2,
    PAD_DOWN_LEFT = 3,
    PAD_DOWN = 4,
    PAD_DOWN_RIGHT = 5,
    PAD_RIGHT = 6,
    PAD_UP_RIGHT = 7,
    PAD_START = 8,
    PAD_SELECT = 9,
    PAD_JUMP = 12,
    PAD_FIRE = 14,
    PAD_VOLUME_UP = 16,
    PAD_VOLUME_DOWN = 17,
};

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

// The virtual pad: the button states read at the last refresh.
struct VirtualPad {
    PadButtons buttons;
    int button_count;
};

// Fills the state of every pad button (1 down, 0 up). Defaults to the keyboard.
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
// Refreshes the pad's button states from its source (nothing without a pad).
void refresh_pad();
// The state of pad button b: 0 for a number the pad does not have or without a pad.
int pad_button(int b);

void poll_input();
// Whether this poll's event is the release of start or jump: how every screen is confirmed.
bool start_or_jump_released();
void wait_input_released();
void capture_button_binding(int* target);
