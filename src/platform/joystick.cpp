#include "platform/joystick.h"

const JoystickCalls sdl_joystick_calls = {
    [] { return SDL_InitSubSystem(SDL_INIT_JOYSTICK); },
    SDL_NumJoysticks,
    SDL_JoystickOpen,
    SDL_JoystickClose,
    [] { SDL_JoystickEventState(SDL_ENABLE); },
    SDL_JoystickNumButtons,
    SDL_JoystickNumHats,
    SDL_JoystickNumAxes,
    SDL_JoystickGetButton,
    SDL_JoystickGetHat,
    SDL_JoystickGetAxis,
};

JoystickCalls joystick_calls = sdl_joystick_calls;
SDL_Joystick* game_pad = nullptr;

void open_game_pad() {
    game_pad = nullptr;
    if (joystick_calls.start() < 0) return;
    if (joystick_calls.count() > 0) game_pad = joystick_calls.open(0);
    // Events keep SDL's joystick state fresh each time the poll drains the queue.
    joystick_calls.enable_events();
}

void close_game_pad() {
    if (game_pad != nullptr) joystick_calls.close(game_pad);
    game_pad = nullptr;
}

// The stick direction pressed by a horizontal and a vertical step of -1, 0 or +1 (up and left
// negative); -1 for none.
static int direction_of(int dx, int dy) {
    constexpr int directions[3][3] = {{PAD_UP_LEFT, PAD_UP, PAD_UP_RIGHT},
                                      {PAD_LEFT, -1, PAD_RIGHT},
                                      {PAD_DOWN_LEFT, PAD_DOWN, PAD_DOWN_RIGHT}};
    return directions[dy + 1][dx + 1];
}

// A hat pressing opposite directions at once (a worn or odd one) presses neither of them.
static int hat_direction(Uint8 hat) {
    const int dx = ((hat & SDL_HAT_RIGHT) != 0) - ((hat & SDL_HAT_LEFT) != 0);
    const int dy = ((hat & SDL_HAT_DOWN) != 0) - ((hat & SDL_HAT_UP) != 0);
    return direction_of(dx, dy);
}

// -1, 0 or +1: which side of the dead zone the axis value lies on.
static int axis_side(int value) {
    if (value < -JOYSTICK_DEAD_ZONE) return -1;
    if (value > JOYSTICK_DEAD_ZONE) return 1;
    return 0;
}

// The direction the first hat shows, or -1.
static int read_hat_direction() {
    if (joystick_calls.hat_count(game_pad) == 0) return -1;
    return hat_direction(joystick_calls.hat(game_pad, 0));
}

// The sides of their dead zones the first two axes lie on, x then y.
struct StickSides {
    int x, y;
};

static StickSides read_stick_sides() {
    const int axes = joystick_calls.axis_count(game_pad);
    return {axes > 0 ? axis_side(joystick_calls.axis(game_pad, 0)) : 0,
            axes > 1 ? axis_side(joystick_calls.axis(game_pad, 1)) : 0};
}

void read_game_pad(PadButtons& buttons) {
    if (game_pad == nullptr) return;
    int count = joystick_calls.button_count(game_pad);
    if (count > JOYSTICK_BUTTON_LIMIT) count = JOYSTICK_BUTTON_LIMIT;
    for (int k = 0; k < count; k++) {
        if (joystick_calls.button(game_pad, k)) buttons[JOYSTICK_BUTTON_BASE + k] = 1;
    }
    const int hat = read_hat_direction();
    if (hat >= 0) buttons[hat] = 1;
    const StickSides stick = read_stick_sides();
    const int d = direction_of(stick.x, stick.y);
    if (d >= 0) buttons[d] = 1;
}

// The hat and the stick as their events since the last poll leave them, each replayed on its own.
static DirectionReplay hat_replay = {};
static DirectionReplay stick_replay = {};
static StickSides replayed_stick = {};

static void replay_stick(const SDL_JoyAxisEvent& axis) {
    if (axis.axis == 0) {
        replayed_stick.x = axis_side(axis.value);
    } else {
        replayed_stick.y = axis_side(axis.value);
    }
    replay_directions(stick_replay,
                      direction_bit(direction_of(replayed_stick.x, replayed_stick.y)));
}

int replay_game_pad_event(const SDL_Event& event) {
    if (game_pad == nullptr) return -1;
    switch (event.type) {
        case SDL_JOYBUTTONDOWN:
            if (event.jbutton.which != 0 || event.jbutton.button >= JOYSTICK_BUTTON_LIMIT)
                return -1;
            return JOYSTICK_BUTTON_BASE + event.jbutton.button;
        case SDL_JOYHATMOTION:
            if (event.jhat.which == 0 && event.jhat.hat == 0)
                replay_directions(hat_replay, direction_bit(hat_direction(event.jhat.value)));
            return -1;
        case SDL_JOYAXISMOTION:
            if (event.jaxis.which == 0 && event.jaxis.axis <= 1) replay_stick(event.jaxis);
            return -1;
        default:
            return -1;
    }
}

void add_game_pad_latches(PadButtons& buttons) {
    if (game_pad == nullptr) return;
    add_latched_directions(hat_replay, direction_bit(read_hat_direction()), buttons);
    const StickSides stick = read_stick_sides();
    add_latched_directions(stick_replay, direction_bit(direction_of(stick.x, stick.y)), buttons);
}

void restart_game_pad_replay() {
    hat_replay = {};
    stick_replay = {};
    replayed_stick = {};
    if (game_pad == nullptr) return;
    hat_replay.shown = direction_bit(read_hat_direction());
    replayed_stick = read_stick_sides();
    stick_replay.shown = direction_bit(direction_of(replayed_stick.x, replayed_stick.y));
}
