// Hit masks of the boss frames: one byte per 5x5-pixel cell of a frame, rows top to bottom,
// cells left to right, one mask per frame in the order of boss_frames (those facing left,
// then their mirror images). The tables are written by the data-set generator from the same
// drawings as the boss pictures.
#pragma once
#include <cstdint>

#include "platform/boss_sheets.h"

enum MaskCell : uint8_t { MASK_EMPTY = 0, MASK_BODY = 1, MASK_WEAK_SPOT = 2 };

struct BossMaskSet {
    const uint8_t* cells;   // frame_count masks of cells_per_row x cells_per_row bytes
    int32_t frame_count;    // 32 for the 80x80 bosses (40 for VAZEDOR), 48 for RIVUDI
    int32_t cells_per_row;  // 16 for the 80x80 frames, 24 for RIVUDI's 120x120 frames
};

extern const BossMaskSet boss_hit_masks[BOSS_SHEET_COUNT];
