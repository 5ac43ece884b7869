// The symbol wheel of the password and name entries: the text being typed and the wheel's turn.
#pragma once
#include <cstdint>

// The wheel's alphabet: 'A' to 'Z', then '0' to '9'.
constexpr int WHEEL_TURN_FRAMES = 7;

extern char* entry_buffer;   // password_entry or hiscore_name
extern int entry_cursor;     // symbols typed so far
extern int wheel_symbol;     // the selected symbol, 0 to 35
extern int32_t wheel_angle;  // the wheel's angle (512 steps per turn)
extern int wheel_turn;       // frames of the turn still to run: + towards the previous symbol

// The character of wheel symbol i.
char wheel_symbol_char(int i);
