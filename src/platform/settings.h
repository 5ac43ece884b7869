// The settings file "vessa.cfg" in the working directory: volumes in percent, the fast-start
// language and the pad bindings, one "key=value" line each.
#pragma once

// Vertical background scrolling (the "vscroll" key; start-up sets it to 1 before reading).
extern int vscroll;
// 1 to 4: start directly in language fast_start - 1 without the start-up screens; 0 shows them.
extern int fast_start;
// The language of every text: 0 English, 1 German, 2 French, 3 Spanish.
constexpr int LANGUAGE_COUNT = 4;
extern int language;

// Reads the file if there is one; missing keys keep their values.
void read_settings_file();
// Writes the ten lines; a failure is silent and never leaves a truncated file.
void write_settings_file();
