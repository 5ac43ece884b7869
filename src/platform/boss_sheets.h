// Layouts of the boss pictures, shared by the data-set generator that draws them, the boss
// set-up that cuts them and the tests.
#pragma once
#include <cstdint>

constexpr int BOSS_SHEET_COUNT = 7;

// Frame sizes: the frames of the arena bosses and of the chase boss of the last world, the
// weapon frames that ZAVUZUV and VEZOD throw, and the chase boss's wave.
constexpr int BOSS_FRAME_SIDE = 80;
constexpr int CHASE_BOSS_FRAME_SIDE = 120;
constexpr int BOSS_WEAPON_SIDE = 32;
constexpr int BOSS_WEAPON_FRAMES = 4;
constexpr int WAVE_FRAME_SIDE = 96;
constexpr int WAVE_FRAME_COUNT = 8;
// The hit masks divide a boss frame into cells of this many pixels square.
constexpr int BOSS_MASK_CELL_SIZE = 5;

// A boss sheet "boss<n>" in the "boss" archive: frames of frame_w x frame_h, `columns` to a
// row. The first facing_frames frames face left; with `mirrored` the sheet's lower half is its
// upper half mirrored row by row, so frame facing_frames + 4r + 3 - c shows frame 4r + c
// facing right. A sheet that is not mirrored holds 2 x facing_frames frames of its own.
struct BossSheetLayout {
    const char* name;
    int32_t frame_w, frame_h;
    int32_t columns, rows;
    int32_t facing_frames;
    int32_t mirrored;
    int32_t mask_cells;  // mask cells across a frame (5x5 pixels each)
};
extern const BossSheetLayout boss_sheet_layouts[BOSS_SHEET_COUNT];

// A horizontal strip of equal frames (a boss's weapon frames, the chase wave).
struct StripLayout {
    const char* name;  // nullptr: the boss has no such strip
    int32_t slot;      // archive slot
    int32_t frame_w, frame_h, frame_count;
};
// ZAVUZUV and VEZOD throw frames cut from a strip; the other bosses have none here.
extern const StripLayout boss_weapon_strips[BOSS_SHEET_COUNT];
extern const StripLayout wave_strip;

// ZURAV's weapon is painted from a texture whose column moves with the frame: 40 frames of
// 64 pixels read columns 0 to 102, so the texture is at least that wide.
constexpr int ZURAV_WEAPON_FRAMES = 40;
constexpr int ZURAV_WEAPON_W = 64;
constexpr int ZURAV_WEAPON_H = 44;
constexpr int ZURAV_TEXTURE_MIN_W = ZURAV_WEAPON_FRAMES + ZURAV_WEAPON_W - 1;
extern const StripLayout zurav_texture;  // one frame: the whole texture
