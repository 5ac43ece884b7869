// The title run and the hiscore name entry: the title picture's prompt and scroll line, the
// main menu, the password and name wheels, the hiscore table and the options with the pad
// binding. These are states of the state loop; it asks them for their input step and counters.
#pragma once

#include "gameplay/stage_states.h"

struct StageRun;

constexpr int OPTION_COUNT = 5;
enum OptionItem {
    OPTION_KEYS = 0,
    OPTION_PAD = 1,
    OPTION_MUSIC = 2,
    OPTION_SFX = 3,
    OPTION_BACK = 4
};
constexpr int OPTION_REPEAT_DELAY = 10;  // frames the options cursor rests after a step
constexpr int SCROLL_LINE_LENGTH = 23;   // characters of the scroll line on screen
constexpr int PASSWORD_SYMBOLS = 6;
constexpr int NAME_SYMBOLS = 8;

// What a title or name-entry state asks of the state loop after its input step.
enum TitleAction {
    TITLE_GO_ON,
    TITLE_START_GAME,   // START GAME: leave with TITLE_NEW_GAME
    TITLE_GIVE_CODE,    // CONTINUE GAME or a confirmed password: leave with TITLE_CODE_GIVEN
    TITLE_NAME_STORED,  // the name entry stored its name: leave with 0
};

extern int options_cursor;
// The ruby animation counter, borrowed while no stage is drawn: the title's blink counter
// (0 to 79) and the options cursor's repeat delay.
extern int& title_blink_counter;
extern int& options_repeat_delay;
extern const char* scroll_text;
extern int scroll_pos;
extern int scroll_x;

// The scroll line from its beginning, in the current language.
void restart_scroll_text();
// The menu state to go back to: CONTINUE GAME when a saved code exists, else START GAME.
int menu_home_state();
// The input step of states 1 to 11; may change state.
TitleAction step_title_input(int& state);
// The wheel's turn, run every frame of the entries before their input.
void step_wheel_turn();
// The title's blink counter and the scroll line (states 1 to 7 and 9).
void step_title_counters(int state);
// The input step as the state loop runs it: the title confirmations leave by the short path
// (the song stopped, the picture freed). Returns 1 when the run is to leave.
int step_title_run(StageRun& run);
