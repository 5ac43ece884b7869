/*
 * Holds the entries' shared wheel state and maps symbol numbers to characters.
 */
#include "screens/wheel.h"

char* entry_buffer = nullptr;
int entry_cursor = 0;
int wheel_symbol = 0;
int32_t wheel_angle = 0;
int wheel_turn = 0;

char wheel_symbol_char(int i) {
    return i < 26 ? char('A' + i) : char('0' + (i - 26));
}
