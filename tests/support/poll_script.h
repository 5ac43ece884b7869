// A scripted pad for the screens that run loops of their own: the script sees every poll of
// the pad (numbered from 0) and chooses the buttons held in it. A button held in one poll and
// not in the next is that next poll's event.
#pragma once
#include <SDL/SDL.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/input.h"

using PollStep = std::function<void(int poll, PadButtons& buttons)>;

// Opens the pad when there is none and plays the step at every poll from now on.
void start_poll_script(PollStep step);
// Polls of the pad since the script started.
int poll_count();
// Holds the button in the poll before each of the given polls, so each of them has its event.
PollStep release_at(int button, std::initializer_list<int> polls);
// Holds the button every other poll: an event every second poll.
PollStep keep_tapping(int button);
// The window's close button: the next poll sees the quit event.
void close_window();
// A key event as the window sends it. A pushed event leaves SDL's key state as it is, just as
// the state shows nothing of a key let go again before the poll.
void push_key_event(Uint8 type, SDLKey key);
// A key pressed and let go again before the next poll.
void tap_key(SDLKey key);
// The taps that turn the entry wheel from symbol `from` to each symbol of text (A to Z, 0 to 9)
// the shorter way round, and type each with jump.
std::vector<int> wheel_taps(const std::string& text, int from = 0);
