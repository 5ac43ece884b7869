// Layouts of the boss pictures.
#include "platform/boss_sheets.h"

#include "platform/archive.h"

constexpr int SIDE = BOSS_FRAME_SIDE;
// 80 / 5 = 16 hit-mask cells across an arena boss frame.
constexpr int CELLS = BOSS_FRAME_SIDE / BOSS_MASK_CELL_SIZE;
constexpr int CHASE_SIDE = CHASE_BOSS_FRAME_SIDE;
// 120 / 5 = 24 cells for the chase boss. In the table below, sheets hold columns x rows frames: 4
// x 8 = 32 for most, 4 x 10 = 40 for boss4, and 8 x 6 = 48 for the unmirrored boss6, each twice
// its facing_frames.
constexpr int CHASE_CELLS = CHASE_BOSS_FRAME_SIDE / BOSS_MASK_CELL_SIZE;

// clang-format off
const BossSheetLayout boss_sheet_layouts[BOSS_SHEET_COUNT] = {
    {"boss0", SIDE, SIDE, 4, 8, 16, 1, CELLS},  {"boss1", SIDE, SIDE, 4, 8, 16, 1, CELLS},
    {"boss2", SIDE, SIDE, 4, 8, 16, 1, CELLS},  {"boss3", SIDE, SIDE, 4, 8, 16, 1, CELLS},
    {"boss4", SIDE, SIDE, 4, 10, 20, 1, CELLS}, {"boss5", SIDE, SIDE, 4, 8, 16, 1, CELLS},
    {"boss6", CHASE_SIDE, CHASE_SIDE, 8, 6, 24, 0, CHASE_CELLS},
};

// A strip with no name and no frames; the table below is indexed by boss sheet, and only entries 2
// and 5 name a strip.
constexpr StripLayout NO_STRIP = {nullptr, SLOT_BOSS, 0, 0, 0};
const StripLayout boss_weapon_strips[BOSS_SHEET_COUNT] = {
    NO_STRIP, NO_STRIP,
    {"boss2w", SLOT_BOSS, BOSS_WEAPON_SIDE, BOSS_WEAPON_SIDE, BOSS_WEAPON_FRAMES},
    NO_STRIP, NO_STRIP,
    {"boss5w", SLOT_BOSS, BOSS_WEAPON_SIDE, BOSS_WEAPON_SIDE, BOSS_WEAPON_FRAMES},
    NO_STRIP,
};
// clang-format on

const StripLayout wave_strip = {"wave", SLOT_SPRITES, WAVE_FRAME_SIDE, WAVE_FRAME_SIDE,
                                WAVE_FRAME_COUNT};

// The texture is cut as a single frame 128 pixels wide, over the 103 columns (40 + 64 - 1) of
// ZURAV_TEXTURE_MIN_W.
const StripLayout zurav_texture = {"boss1w", SLOT_BOSS, 128, ZURAV_WEAPON_H, 1};
