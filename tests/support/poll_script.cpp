/*
 * Swaps the pad reader for read_script_pad, which clears the buttons, lets the current PollStep
 * set them for this poll's number and then counts the poll. The step builders hold buttons by poll
 * number, and the event helpers push SDL quit and key events for the screens to see on their next
 * poll.
 */
#include "support/poll_script.h"

#include <SDL/SDL.h>

#include <vector>

#include "screens/entry.h"

namespace {

PollStep current_step;
int polls = 0;

void read_script_pad(PadButtons& buttons) {
    buttons.fill(0);
    if (current_step) current_step(polls, buttons);
    polls++;
}

}  // namespace

void start_poll_script(PollStep step) {
    // The pad is opened here only when joystick is null.
    if (!joystick) open_pad();
    current_step = std::move(step);
    polls = 0;
    pad_state_source = read_script_pad;
}

int poll_count() {
    return polls;
}

PollStep release_at(int button, std::initializer_list<int> at) {
    std::vector<int> releases(at);
    return [button, releases](int poll, PadButtons& buttons) {
        for (int r : releases)
            if (poll == r - 1) buttons[button] = 1;
    };
}

PollStep keep_tapping(int button) {
    // Even polls hold and odd polls release, so the events come at polls 1, 3, 5 and so on.
    return [button](int poll, PadButtons& buttons) { buttons[button] = poll % 2 == 0; };
}

void close_window() {
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void push_key_event(Uint8 type, SDLKey key) {
    SDL_Event event = {};
    event.type = event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

void tap_key(SDLKey key) {
    push_key_event(SDL_KEYDOWN, key);
    push_key_event(SDL_KEYUP, key);
}

std::vector<int> wheel_taps(const std::string& text, int from) {
    std::vector<int> buttons;
    for (char c : text) {
        // Letters map to 0 to 25 and digits follow from 26, so "B" from symbol 0 has right = 1 and
        // gives one PAD_RIGHT and then PAD_JUMP.
        const int symbol = c >= 'A' && c <= 'Z' ? c - 'A' : 26 + c - '0';
        const int right = (symbol - from + WHEEL_SYMBOL_COUNT) % WHEEL_SYMBOL_COUNT;
        // A distance of exactly half the wheel goes right.
        if (right <= WHEEL_SYMBOL_COUNT / 2) {
            buttons.insert(buttons.end(), right, PAD_RIGHT);
        } else {
            buttons.insert(buttons.end(), WHEEL_SYMBOL_COUNT - right, PAD_LEFT);
        }
        buttons.push_back(PAD_JUMP);
        // The next symbol is measured from this one, where the wheel now rests.
        from = symbol;
    }
    return buttons;
}
