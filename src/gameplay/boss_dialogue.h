// The lines the boss and the heroine exchange before each boss fight.
#pragma once
#include "platform/settings.h"  // LANGUAGE_COUNT

constexpr int BOSS_DIALOGUE_ENTRIES = 48;  // per language: seven dialogues, each ended by none

// Language-major: entry n of language l at l * 48 + n; even entries are the boss's lines.
extern const char* const boss_dialogue[LANGUAGE_COUNT * BOSS_DIALOGUE_ENTRIES];
extern int boss_dialogue_line;  // entry of the line being shown

// Entry of the first line of boss n's dialogue in the current language; 0 for n <= 0.
int find_boss_dialogue(int n);
// The current line, or none once the dialogue has run out.
const char* boss_dialogue_text();
// Draws the current line 12 pixels above its speaker.
void draw_boss_dialogue_line();
