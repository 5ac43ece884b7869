// The game pad: SDL's joystick 0, opened at start-up when SDL reports one and read by every
// poll beside the keyboard (input.h gives the button numbers it lands on).
//
// Its first hat and its first two axes press the stick directions 0 to 7, diagonals included;
// an axis counts once it leaves the dead zone around its centre. Its button k is pad button
// JOYSTICK_BUTTON_BASE + k. Every other hat, axis and ball is ignored.
#pragma once
#include <SDL/SDL.h>

#include "platform/input.h"

// An axis pressed less than a third of the way from its centre presses nothing.
constexpr int JOYSTICK_DEAD_ZONE = 32767 / 3;

// The SDL joystick calls the game makes. Tests put a scripted game pad behind them.
struct JoystickCalls {
    int (*start)();  // starts SDL's joystick subsystem: negative on failure
    int (*count)();
    SDL_Joystick* (*open)(int index);
    void (*close)(SDL_Joystick* pad);
    void (*enable_events)();
    int (*button_count)(SDL_Joystick* pad);
    int (*hat_count)(SDL_Joystick* pad);
    int (*axis_count)(SDL_Joystick* pad);
    Uint8 (*button)(SDL_Joystick* pad, int index);
    Uint8 (*hat)(SDL_Joystick* pad, int index);
    Sint16 (*axis)(SDL_Joystick* pad, int index);
};

extern const JoystickCalls sdl_joystick_calls;
extern JoystickCalls joystick_calls;

// Joystick 0 once open_game_pad found it; none before, without one, and after close_game_pad.
extern SDL_Joystick* game_pad;

// Starts SDL's joystick subsystem and opens joystick 0 when there is one. A subsystem that does
// not start is no error: the game is then played on the keyboard alone.
void open_game_pad();
void close_game_pad();
// Sets the buttons the game pad holds down (nothing without one); leaves the others as they are.
void read_game_pad(PadButtons& buttons);
// Replays an SDL event of the game pad: the first hat or one of the first two axes moving (the
// stick is its two axes together) latches the direction it is pushed to, for the next poll.
// Returns the pad button pressed when one of the pad's buttons goes down; -1 for every other
// event, those of any other joystick included.
int replay_game_pad_event(const SDL_Event& event);
// At a poll: sets the directions the hat and the stick were pushed to since the last poll and
// no longer show, nor within a diagonal (nothing without a game pad).
void add_game_pad_latches(PadButtons& buttons);
// Starts the replay of the hat and the stick from what they show now, with nothing latched.
void restart_game_pad_replay();
