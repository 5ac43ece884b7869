// A scripted game pad behind the joystick calls: whether SDL's joystick subsystem starts, how
// many joysticks it reports, and the buttons, hats and axes of joystick 0. It records what
// the game asked of it.
#pragma once
#include <SDL/SDL.h>

#include <array>
#include <initializer_list>

#include "platform/joystick.h"

struct FakeJoystick {
    // What SDL reports.
    int start_result = 0;
    int count = 1;
    int buttons = 11;  // a common pad: A B X Y LB RB Back Start Guide and the two stick clicks
    int hats = 1;
    int axes = 6;
    std::array<Uint8, 64> button_states{};
    std::array<Uint8, 8> hat_states{};
    std::array<Sint16, 8> axis_states{};
    // When above 0: the pad lets go of everything after this many more reads of its state.
    int reads_until_release = -1;

    // What the game did.
    int count_calls = 0;
    int open_calls = 0;
    int opened_index = -1;
    int close_calls = 0;
    int events_enabled = 0;
    int bad_queries = 0;  // a handle the fake never gave out, or an index past its counts
};

extern FakeJoystick fake_joystick;

// Puts a fresh fake behind the joystick calls.
void use_fake_joystick();
// Holds exactly these buttons of the game pad (its own numbers, from 0), hat and axes centred.
void hold_game_pad_buttons(std::initializer_list<int> buttons);
// Sets every button, the hat and the axes of the fake back to rest.
void release_game_pad();
