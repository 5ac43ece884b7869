// The hidden greetings: a long list of names, ten to a page, after the hidden sequence of the
// first stage was finished with 8 rubies.
#pragma once

constexpr int GREETING_COUNT = 291;
constexpr int GREETINGS_PER_PAGE = 10;
constexpr int GREETINGS_TITLE_X = 92;  // where the title comes to rest
constexpr int GREETINGS_CLOSING = 240;

extern const char* const greeting_names[GREETING_COUNT];

struct GreetingsScreen {
    int title_x;  // 320 at the start
    int first;    // index of the page's first name
    int shown;    // names of the page already visible, 0 to 10
    int delay;    // frames until the next name
    int closing;  // 0, or the closing fade running from 240 down to 0
};

GreetingsScreen start_greetings_screen();
// The buttons released in this frame's event.
void step_greetings_input(GreetingsScreen& g, int event);
// The frame's timers; returns 1 once the closing fade has ended the screen.
int step_greetings_timers(GreetingsScreen& g);
void draw_greetings(const GreetingsScreen& g);
// The whole screen, frame by frame, until its fade ends or abort_screen is set.
void show_greetings();
