// Power-up items hidden in bonus blocks.
#pragma once
#include <array>
#include <cstdint>

constexpr int MAX_POWERUP_ITEMS = 6;

enum PowerUpKind {
    POWERUP_FORM = 0,  // powered form, or the shield when already powered
    POWERUP_WEAPON1 = 1,
    POWERUP_WEAPON2 = 2,
    POWERUP_WEAPON3 = 3,
    POWERUP_TIME = 4,
    POWERUP_LIFE = 5,
};

struct PowerUpItem {
    int32_t cell;  // bonus-block cell that hides it, or NO_ITEM_CELL
    int32_t x;
    int32_t y;
    int32_t dx;
    int32_t state;  // -1 hidden or taken; 0..3 released
    int32_t kind;
};

extern std::array<PowerUpItem, MAX_POWERUP_ITEMS> powerup_items;
extern int falling_rock_count;
