/*
 * Turns typed six-character codes into actions and keeps the last reached stage password in a
 * file. find_code maps text to its index in codes, and act_on_code splits indices into stage
 * passwords, the ending code and cheats. Stage passwords reset the run through prepare_new_game.
 * load_saved_password and apply_code both go through act_on_code, so a loaded stage password sets
 * the game up the same way a typed one does. save_level_password copies the current stage's code
 * into password_entry before writing it.
 */
#include "screens/passwords.h"

#include <cstdio>
#include <cstring>

#include "gameplay/attempt.h"
#include "gameplay/cheats.h"
#include "gameplay/contacts.h"
#include "gameplay/player.h"
#include "platform/archive.h"
#include "screens/game_flow.h"

// 0 to 62 the stage passwords by position, 63 the ending, then the cheat codes.
const std::array<const char*, CODE_COUNT> codes = {
    "FVZDSY", "LCUCEX", "5Y68R6", "PHZ2AQ", "PMLWG9", "PCG2P8", "8FTZA5", "F9VY6D", "1Z51C4",
    "MZX7Q9", "Q4X5N9", "DL4REG", "92MEBA", "LBC9ZY", "RZL8LU", "RTH514", "ZSTSL3", "PTGE6S",
    "LHSEHF", "0Q9F83", "QWIDUZ", "F1Z1JY", "VUUL0T", "C7D9KP", "B1H7SN", "37OMB2", "57HD8H",
    "OUX9PZ", "J3TVI0", "L5R0A4", "4VYQLO", "TGMDRX", "UG5ZNS", "68XCPK", "T68YAS", "PX8ZI5",
    "OQYLBO", "DBPI95", "ZBQP9X", "P6Y0OK", "ZO6LW7", "Z4KX4O", "7O2GUX", "JDV2ZF", "KNH8BY",
    "S4X7RY", "D90B0V", "E4CBWB", "C0FKB2", "OTRJZ5", "48SH16", "AFLVZN", "7WX4R6", "QOH2Z5",
    "ZO0E7B", "VW4C0J", "IL97A0", "ALW66J", "52C0LO", "AQJGB2", "RPJH8A", "K4GLGU", "7RLUEB",
    "8QMURL", "1WO19A", "BZSN9D", "SLOTA2", "N40Z4C", "QH973G", "FKNO7G", "258KUW", "ATVTLW",
    "X02SGN",
};

char password_entry[CODE_LENGTH + 1] = "";

// Linear scan with exact comparison; the first match wins.
int find_code(const char* text) {
    for (int i = 0; i < CODE_COUNT; i++) {
        if (std::strcmp(text, codes[i]) == 0) return i;
    }
    return -1;
}

// EXTRA_TIME and LESS_TIME write the same variable, so the later one typed holds. ARMED also turns
// the power-up on, and MIRROR flips between 0 and 1 on each entry.
static void apply_cheat(int index) {
    switch (index) {
        case CODE_EXTRA_LIVES:
            extra_lives_cheat = 5;
            break;
        case CODE_EXTRA_TIME:
            extra_time_cheat = 20;
            break;
        case CODE_POWERED:
            trainer_powered = 1;
            break;
        case CODE_ARMED:
            trainer_weapon = 1;
            trainer_powered = 1;
            break;
        case CODE_SHIELD:
            trainer_shield = 1;
            break;
        case CODE_MIRROR:
            mirror_controls = 1 - mirror_controls;
            break;
        case CODE_LESS_TIME:
            extra_time_cheat = -60;
            break;
        default:
            break;  // the two spare codes do nothing
    }
}

// Stage passwords and the ending code set the game up and answer 1; the rest answer 0.
static int act_on_code(int index) {
    if (index < 0) return 0;
    // Stage passwords start a fresh run at their position with 3 lives. The ending code sets only
    // the position and lives.
    if (index < LEVEL_PASSWORD_COUNT) {
        prepare_new_game(index, 3);
        return 1;
    }
    if (index == CODE_ENDING) {
        level_position = ENDING_POSITION;
        lives = 3;
        return 1;
    }
    apply_cheat(index);
    return 0;
}

int apply_code() {
    return act_on_code(find_code(password_entry));
}

void prepare_new_game(int position, int new_lives) {
    level_position = position;
    lives = new_lives;
    rubies = 0;
    powerup_flash = 0;
    power_level = 0;
    bonus_entries_before = 0;
    // A positive shield trainer gives the shield. Negative powered or weapon trainer values count
    // as 0.
    player_shield = trainer_shield > 0 ? 1 : 0;
    player_powered = trainer_powered >= 0 ? trainer_powered : 0;
    player_weapon = trainer_weapon >= 0 ? trainer_weapon : 0;
    // With a shield the next power-up kind is -1; otherwise it is powered plus weapon, 0 to 2 when
    // both are 0 or 1.
    next_powerup_kind = player_shield == 1 ? -1 : player_powered + player_weapon;
}

void save_password() {
    // Writes the six characters without the NUL; load_saved_password adds it back.
    write_file_atomic(build_data_path("passwd", "dat"),
                      reinterpret_cast<const uint8_t*>(password_entry), CODE_LENGTH);
}

void save_level_password() {
    // Positions without a stage password, such as the ending, leave the entry and file untouched.
    if (level_position < 0 || level_position >= LEVEL_PASSWORD_COUNT) return;
    // Copies seven bytes so the NUL comes along.
    std::memcpy(password_entry, codes[level_position], CODE_LENGTH + 1);
    save_password();
}

void load_saved_password() {
    // A short file must not mix with what the entry held before.
    std::memset(password_entry, 0, sizeof password_entry);
    FILE* file = std::fopen(build_data_path("passwd", "dat"), "rb");
    if (!file) return;
    const size_t got = std::fread(password_entry, 1, CODE_LENGTH, file);
    (void)got;
    std::fclose(file);
    // Terminates the code even when the file holds more than six bytes.
    password_entry[CODE_LENGTH] = 0;
    const int index = find_code(password_entry);
    // Applying here means a cheat code stored in the file takes effect at load, and then the entry
    // is cleared so CONTINUE is not offered.
    if (act_on_code(index) == 0) password_entry[0] = 0;
}
