/*
 * Backs the joystick calls with the single global FakeJoystick. use_fake_joystick resets it and
 * installs a table of lambdas that answer from its fields and count the calls made to them. The
 * only handle ever handed out is the fake's own address, which open returns when the index is
 * below count. Any other handle, or an index past a reported count, adds to bad_queries. The
 * button-count query also serves as the start of every state read, so a positive
 * reads_until_release counts down there and releases the pad when it reaches zero.
 */
#include "support/fake_joystick.h"

FakeJoystick fake_joystick;

namespace {

SDL_Joystick* fake_handle() {
    // The global's address stands in for the handle; the calls here only compare it and never read
    // through it.
    return reinterpret_cast<SDL_Joystick*>(&fake_joystick);
}

bool known(SDL_Joystick* pad) {
    if (pad == fake_handle()) return true;
    fake_joystick.bad_queries++;
    return false;
}

// An index past the pad's count is counted as a bad query; the state is still answered, so a
// reader that goes past the count would see it.
bool within(int index, int limit, size_t capacity) {
    if (index < 0 || index >= limit) fake_joystick.bad_queries++;
    // The read is bounded by the array's capacity, not by the reported count. With buttons 11 and
    // a capacity of 64, index 20 adds a bad query and still returns button_states[20].
    return index >= 0 && size_t(index) < capacity;
}

const JoystickCalls fake_calls = {
    [] { return fake_joystick.start_result; },
    [] {
        fake_joystick.count_calls++;
        return fake_joystick.count;
    },
    [](int index) {
        fake_joystick.open_calls++;
        fake_joystick.opened_index = index;
        // open_calls and opened_index are recorded even when the index is out of range and nullptr
        // comes back.
        return index >= 0 && index < fake_joystick.count ? fake_handle() : nullptr;
    },
    [](SDL_Joystick* pad) {
        if (known(pad)) fake_joystick.close_calls++;
    },
    [] { fake_joystick.events_enabled++; },
    [](SDL_Joystick* pad) {
        // An unknown handle answers 0 and leaves reads_until_release alone. With
        // reads_until_release 2, the first read takes it to 1 and the second takes it to 0 and
        // releases; at -1 or 0 it never counts down.
        if (!known(pad)) return 0;
        // Every read of the pad's state starts with its button count.
        if (fake_joystick.reads_until_release > 0 && --fake_joystick.reads_until_release == 0)
            release_game_pad();
        return fake_joystick.buttons;
    },
    [](SDL_Joystick* pad) { return known(pad) ? fake_joystick.hats : 0; },
    [](SDL_Joystick* pad) { return known(pad) ? fake_joystick.axes : 0; },
    [](SDL_Joystick* pad, int index) -> Uint8 {
        if (!known(pad) || !within(index, fake_joystick.buttons, 64)) return 0;
        return fake_joystick.button_states[size_t(index)];
    },
    [](SDL_Joystick* pad, int index) -> Uint8 {
        // An unknown handle or index reads as a centred hat, where buttons and axes read as 0.
        if (!known(pad) || !within(index, fake_joystick.hats, 8)) return SDL_HAT_CENTERED;
        return fake_joystick.hat_states[size_t(index)];
    },
    [](SDL_Joystick* pad, int index) -> Sint16 {
        if (!known(pad) || !within(index, fake_joystick.axes, 8)) return 0;
        return fake_joystick.axis_states[size_t(index)];
    },
};

}  // namespace

void use_fake_joystick() {
    // Assigning a fresh FakeJoystick resets every scripted value and every counter, so one test's
    // calls never show up in another's counts.
    fake_joystick = FakeJoystick{};
    joystick_calls = fake_calls;
}

void release_game_pad() {
    fake_joystick.button_states.fill(0);
    fake_joystick.hat_states.fill(SDL_HAT_CENTERED);
    fake_joystick.axis_states.fill(0);
}

void hold_game_pad_buttons(std::initializer_list<int> buttons) {
    // Releasing first makes the held set exact, clearing earlier buttons along with any hat or
    // axis offset.
    release_game_pad();
    for (int b : buttons) fake_joystick.button_states[static_cast<size_t>(b)] = 1;
}
