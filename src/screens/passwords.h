// Stage passwords and cheat codes typed on the title's wheel, and the password file
// "passwd.dat" that keeps the code of the last stage reached.
#pragma once
#include <array>

#include "gameplay/attempt.h"

constexpr int CODE_LENGTH = 6;
constexpr int CODE_COUNT = 73;
constexpr int LEVEL_PASSWORD_COUNT = LAST_BOSS_POSITION + 1;  // one per stage position

enum CodeIndex {
    CODE_ENDING = LEVEL_PASSWORD_COUNT,
    CODE_EXTRA_LIVES = 64,
    CODE_EXTRA_TIME = 65,
    CODE_POWERED = 66,
    CODE_ARMED = 67,
    CODE_SHIELD = 68,
    CODE_MIRROR = 71,
    CODE_LESS_TIME = 72,
};

extern const std::array<const char*, CODE_COUNT> codes;
// The code being typed, or the saved one; empty when there is none.
extern char password_entry[CODE_LENGTH + 1];

// The index of text in codes, or -1.
int find_code(const char* text);
// Looks password_entry up and acts on it: a stage password sets up a game at its stage and
// the ending code sets ENDING_POSITION with 3 lives (both return 1); a cheat code switches its
// option on and an unknown code does nothing (both return 0).
int apply_code();
// The new-game set-up shared by START GAME and the stage passwords.
void prepare_new_game(int position, int new_lives);
// Writes password_entry to the file; silent on failure.
void save_password();
// password_entry = the code of level_position, then save_password.
void save_level_password();
// Reads the file into password_entry and applies it; a cheat or unknown code leaves the entry
// empty, a stage password or the ending code stays there for CONTINUE GAME.
void load_saved_password();
