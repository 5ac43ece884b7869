#include "platform/input.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include "platform/joystick.h"
#include "platform/sound.h"
#include "platform/timer.h"

int joy_jump = PAD_JUMP;
int joy_fire = PAD_FIRE;
int joy_start = PAD_START;
int joy_up = PAD_UP;
int joy_down = PAD_DOWN;
int joy_left = PAD_LEFT;
int joy_right = PAD_RIGHT;
int joy_up_left = PAD_UP_LEFT;
int joy_down_left = PAD_DOWN_LEFT;
int joy_down_right = PAD_DOWN_RIGHT;
int joy_up_right = PAD_UP_RIGHT;
int joy_volume_up = PAD_VOLUME_UP;
int joy_volume_down = PAD_VOLUME_DOWN;

int input_held = 0;
int input_event = 0;
int last_button = -1;
int quit_requested = 0;
int abort_screen = 0;
int binding_active = 0;
int binding_step = 0;

static VirtualPad virtual_pad = {};
VirtualPad* joystick = nullptr;
PadStateSource pad_state_source = read_keyboard_pad;

struct KeyButton {
    SDLKey key;
    int button;
};

// Keys of the virtual pad besides the arrows.
constexpr KeyButton key_buttons[] = {
    {SDLK_RETURN, PAD_START},         {SDLK_RSHIFT, PAD_SELECT},
    {SDLK_SPACE, PAD_JUMP},           {SDLK_z, PAD_JUMP},
    {SDLK_LCTRL, PAD_FIRE},           {SDLK_x, PAD_FIRE},
    {SDLK_PLUS, PAD_VOLUME_UP},       {SDLK_EQUALS, PAD_VOLUME_UP},
    {SDLK_KP_PLUS, PAD_VOLUME_UP},    {SDLK_PAGEUP, PAD_VOLUME_UP},
    {SDLK_MINUS, PAD_VOLUME_DOWN},    {SDLK_KP_MINUS, PAD_VOLUME_DOWN},
    {SDLK_PAGEDOWN, PAD_VOLUME_DOWN},
};

// The arrow keys as a set of bits.
enum ArrowBit { ARROW_UP = 1, ARROW_DOWN = 2, ARROW_LEFT = 4, ARROW_RIGHT = 8 };

constexpr struct {
    SDLKey key;
    int bit;
} arrow_keys[] = {{SDLK_UP, ARROW_UP},
                  {SDLK_DOWN, ARROW_DOWN},
                  {SDLK_LEFT, ARROW_LEFT},
                  {SDLK_RIGHT, ARROW_RIGHT}};

constexpr int UP = direction_bit(PAD_UP), DOWN = direction_bit(PAD_DOWN);
constexpr int LEFT = direction_bit(PAD_LEFT), RIGHT = direction_bit(PAD_RIGHT);

// The stick directions each set of arrow keys shows: two arrows of a diagonal show the diagonal
// alone, as the stick reports it; any other set shows each of its arrows.
constexpr int arrow_folds[16] = {
    0,
    UP,
    DOWN,
    UP | DOWN,
    LEFT,
    direction_bit(PAD_UP_LEFT),
    direction_bit(PAD_DOWN_LEFT),
    UP | DOWN | LEFT,
    RIGHT,
    direction_bit(PAD_UP_RIGHT),
    direction_bit(PAD_DOWN_RIGHT),
    UP | DOWN | RIGHT,
    LEFT | RIGHT,
    UP | LEFT | RIGHT,
    DOWN | LEFT | RIGHT,
    UP | DOWN | LEFT | RIGHT,
};

// Each stick direction with the directions it contains: itself, and for a diagonal its two.
constexpr int direction_parts[8] = {
    UP,    direction_bit(PAD_UP_LEFT) | UP | LEFT,
    LEFT,  direction_bit(PAD_DOWN_LEFT) | DOWN | LEFT,
    DOWN,  direction_bit(PAD_DOWN_RIGHT) | DOWN | RIGHT,
    RIGHT, direction_bit(PAD_UP_RIGHT) | UP | RIGHT,
};

// The directions shown, with every direction they contain.
static int covered_directions(int shown) {
    int covered = 0;
    for (int d = 0; d < 8; d++)
        if (shown & direction_bit(d)) covered |= direction_parts[d];
    return covered;
}

void replay_directions(DirectionReplay& replay, int shown) {
    replay.latched |= shown & ~covered_directions(replay.shown);
    replay.shown = shown;
}

void add_latched_directions(const DirectionReplay& replay, int shown_now, PadButtons& buttons) {
    const int counted = replay.latched & ~covered_directions(shown_now);
    for (int d = 0; d < 8; d++)
        if (counted & direction_bit(d)) buttons[d] = 1;
}

// The arrow keys down in SDL's key state.
static int read_arrow_keys() {
    int key_count = 0;
    const Uint8* keys = SDL_GetKeyState(&key_count);
    if (keys == nullptr) return 0;
    int down = 0;
    for (const auto& a : arrow_keys)
        if (a.key < key_count && keys[a.key]) down |= a.bit;
    return down;
}

void read_keyboard_pad(PadButtons& buttons) {
    int key_count = 0;
    const Uint8* keys = SDL_GetKeyState(&key_count);
    buttons.fill(0);
    if (keys == nullptr) return;
    for (const KeyButton& kb : key_buttons) {
        if (kb.key < key_count && keys[kb.key]) buttons[kb.button] = 1;
    }
    const int shown = arrow_folds[read_arrow_keys()];
    for (int d = 0; d < 8; d++) buttons[d] = (shown & direction_bit(d)) != 0;
}

void open_pad() {
    virtual_pad.buttons.fill(0);
    virtual_pad.button_count = PAD_BUTTON_COUNT;
    joystick = &virtual_pad;
}

void close_pad() {
    joystick = nullptr;
}

void refresh_pad() {
    if (joystick == nullptr) return;
    pad_state_source(joystick->buttons);
    read_game_pad(joystick->buttons);
}

// The keyboard's START, SELECT, jump and fire numbers before the game pad's buttons came.
constexpr struct {
    int old_number, button;
} renumbered_buttons[] = {{8, PAD_START}, {9, PAD_SELECT}, {12, PAD_JUMP}, {14, PAD_FIRE}};

int current_button_number(int button) {
    for (const auto& r : renumbered_buttons)
        if (r.old_number == button) return r.button;
    return button;
}

int pad_button(int b) {
    if (joystick == nullptr || b < 0 || b >= joystick->button_count) return 0;
    return joystick->buttons[b] != 0;
}

// The pad button a key other than the arrows stands for, or -1.
static int key_press_button(SDLKey key) {
    for (const KeyButton& kb : key_buttons)
        if (kb.key == key) return kb.button;
    return -1;
}

// Buttons other than the stick directions pressed since the last poll: that poll sees each of
// them down even when it was let go before, so that no tap between two polls is lost.
static PadButtons pressed_since_poll = {};
// The arrow keys as their events since the last poll leave them, and the directions they showed.
static int replayed_arrow_keys = 0;
static DirectionReplay arrow_replay = {};

static void note_press(int button) {
    if (button >= 0 && button < PAD_BUTTON_COUNT) pressed_since_poll[button] = 1;
}

// An arrow key's event moves the replay of the arrows; any other key going down is a press.
static void replay_key_event(const SDL_KeyboardEvent& key) {
    int arrow = 0;
    for (const auto& a : arrow_keys)
        if (a.key == key.keysym.sym) arrow = a.bit;
    if (arrow == 0) {
        if (key.type == SDL_KEYDOWN) note_press(key_press_button(key.keysym.sym));
        return;
    }
    if (key.type == SDL_KEYDOWN) {
        replayed_arrow_keys |= arrow;
    } else {
        replayed_arrow_keys &= ~arrow;
    }
    replay_directions(arrow_replay, arrow_folds[replayed_arrow_keys]);
}

static void drain_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            quit_requested = 1;
            abort_screen = 1;
        } else if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
            replay_key_event(event.key);
        } else {
            note_press(replay_game_pad_event(event));
        }
    }
}

// Forgets every press not yet taken by a poll, and starts the replays from the keys and the
// game pad as they are now.
static void restart_presses() {
    pressed_since_poll.fill(0);
    replayed_arrow_keys = read_arrow_keys();
    arrow_replay = {arrow_folds[replayed_arrow_keys], 0};
    restart_game_pad_replay();
}

static void add_presses_since_poll() {
    if (joystick != nullptr) {
        for (int b = 0; b < PAD_BUTTON_COUNT; b++)
            if (pressed_since_poll[b]) joystick->buttons[b] = 1;
        add_latched_directions(arrow_replay, arrow_folds[read_arrow_keys()], joystick->buttons);
        add_game_pad_latches(joystick->buttons);
    }
    restart_presses();
}

// Drops the key and game pad events waiting in SDL's queue; the window's close stays there.
static void drop_queued_presses() {
    SDL_Event events[32];
    while (SDL_PeepEvents(events, 32, SDL_GETEVENT,
                          SDL_KEYDOWNMASK | SDL_KEYUPMASK | SDL_JOYEVENTMASK) > 0) {
    }
}

void clear_input_latch() {
    SDL_PumpEvents();
    drop_queued_presses();
    restart_presses();
}

// One action from one or more buttons: held sets the bit; a release makes it this poll's event.
static void update_action(int bit, int down) {
    if (down) {
        input_held |= bit;
        return;
    }
    if (input_held & bit) input_event = bit;
    input_held &= ~bit;
}

static int any_button(int a, int b, int c) {
    return pad_button(a) | pad_button(b) | pad_button(c);
}

static void change_volumes(int step) {
    const int music = music_volume + step, sound = sound_volume + step;
    if (music >= 0 && music <= MIX_MAX_VOLUME) {
        music_volume = music;
        Mix_VolumeMusic(music_volume);
        music_volume_pct = music_volume * 100 / 128;
    }
    if (sound >= 0 && sound <= MIX_MAX_VOLUME) {
        sound_volume = sound;
        Mix_Volume(-1, sound_volume);
        sound_volume_pct = sound_volume * 100 / 128;
    }
}

void poll_input() {
    input_event = 0;
    drain_events();
    collect_finished_jingle();
    refresh_pad();
    add_presses_since_poll();

    if (joystick != nullptr) {
        for (int b = 0; b < joystick->button_count; b++) {
            if (pad_button(b)) {
                last_button = b;
                break;
            }
        }
    }

    update_action(INPUT_JUMP, pad_button(joy_jump));
    update_action(INPUT_FIRE, pad_button(joy_fire));
    update_action(INPUT_START, pad_button(joy_start));

    // Up wins over down, right over left; the losing bit keeps its state.
    if (any_button(joy_up, joy_up_left, joy_up_right)) {
        input_held |= INPUT_UP;
    } else {
        update_action(INPUT_UP, 0);
        update_action(INPUT_DOWN, any_button(joy_down, joy_down_left, joy_down_right));
    }
    if (any_button(joy_right, joy_up_right, joy_down_right)) {
        input_held |= INPUT_RIGHT;
    } else {
        update_action(INPUT_RIGHT, 0);
        update_action(INPUT_LEFT, any_button(joy_left, joy_up_left, joy_down_left));
    }

    if (pad_button(joy_volume_up)) {
        change_volumes(1);
    } else if (pad_button(joy_volume_down)) {
        change_volumes(-1);
    }
}

static int quit_event_pending() {
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_QUITMASK) > 0;
}

static int held_key_count() {
    int key_count = 0;
    const Uint8* keys = SDL_GetKeyState(&key_count);
    if (keys == nullptr) return 0;
    int sum = 0;
    for (int k = 0; k < key_count; k++) {
        // The lock keys stay "down" while their light is on.
        if (k == SDLK_NUMLOCK || k == SDLK_CAPSLOCK || k == SDLK_SCROLLOCK) continue;
        sum += keys[k];
    }
    return sum;
}

static int held_button_count(int button_count) {
    int sum = 0;
    for (int b = 0; b < button_count; b++) sum += pad_button(b);
    return sum;
}

void wait_input_released() {
    const int button_count = joystick != nullptr ? joystick->button_count : 0;
    for (;;) {
        delay_ms(10);
        SDL_PumpEvents();
        // Presses made while waiting belong to no screen.
        drop_queued_presses();
        refresh_pad();
        if (held_key_count() == 0 && held_button_count(button_count) == 0) break;
        // A closed window must not leave the game waiting: either the next poll sees the quit
        // event, or an earlier one took it and set the flag.
        if (quit_requested || quit_event_pending()) break;
    }
    restart_presses();
    last_button = -1;
    input_event = 0;
}

void capture_button_binding(int* target) {
    if (target != nullptr && last_button != -1 && last_button != joy_start &&
        last_button != joy_jump && last_button != joy_fire) {
        *target = last_button;
        binding_step++;
        if (binding_step >= 3) binding_active = 0;
    }
    wait_input_released();
}

bool start_or_jump_released() {
    return input_event == INPUT_START || input_event == INPUT_JUMP;
}
