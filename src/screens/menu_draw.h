// Drawing of the title, menu, wheel, hiscore and options screens and of the tally screens,
// over the background the renderer has already drawn.
#pragma once

// Columns of the options screen: the labels, and the values right of them.
constexpr int OPTION_LABEL_X = 16;
constexpr int OPTION_VALUE_X = 180;
// Columns of the tally lines: the ruby word with its count, its colon (after "RUBY" or after
// the longer "RUBIES") and the total.
constexpr int TALLY_RUBIES_X = 124;
constexpr int TALLY_COLON_X_ONE = 208;
constexpr int TALLY_COLON_X_MANY = 216;
constexpr int TALLY_TOTAL_X = 228;

// The translucent band under the scroll line, its top at y.
void draw_scroll_strip(int y);
// value in the big font, centred on the screen.
void draw_centred_number(int value, int y, int set);
// States 1 to 11.
void draw_title_screen(int state);
// States 21 to 25; amount is what the tally is counting.
void draw_tally_screen(int state, int boss_stage, int bonus_stage, int amount);

// Where wheel symbol i stands for the wheel's angle.
struct WheelPlace {
    int x, y;
};
WheelPlace wheel_symbol_place(int i, int angle);
// The x of the header's "TIME" word and "X" for a time word of length letters.
struct TallyHeader {
    int time_x, times_x;
};
TallyHeader tally_header_places(int length);
