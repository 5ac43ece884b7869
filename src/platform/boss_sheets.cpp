// Layouts of the boss pictures.
#include "platform/boss_sheets.h"

#include "platform/archive.h"

const BossSheetLayout boss_sheet_layouts[BOSS_SHEET_COUNT] = {
    {"boss0", 80, 80, 4, 8, 16, 1, 16},   {"boss1", 80, 80, 4, 8, 16, 1, 16},
    {"boss2", 80, 80, 4, 8, 16, 1, 16},   {"boss3", 80, 80, 4, 8, 16, 1, 16},
    {"boss4", 80, 80, 4, 10, 20, 1, 16},  {"boss5", 80, 80, 4, 8, 16, 1, 16},
    {"boss6", 120, 120, 8, 6, 24, 0, 24},
};

const StripLayout boss_weapon_strips[BOSS_SHEET_COUNT] = {
    {nullptr, SLOT_BOSS, 0, 0, 0}, {nullptr, SLOT_BOSS, 0, 0, 0}, {"boss2w", SLOT_BOSS, 32, 32, 4},
    {nullptr, SLOT_BOSS, 0, 0, 0}, {nullptr, SLOT_BOSS, 0, 0, 0}, {"boss5w", SLOT_BOSS, 32, 32, 4},
    {nullptr, SLOT_BOSS, 0, 0, 0},
};

const StripLayout wave_strip = {"wave", SLOT_SPRITES, 96, 96, 8};

const StripLayout boss1_texture = {"boss1w", SLOT_BOSS, 128, 44, 1};
