// Per-kind enemy sprite tables shared by the sprite slicer and the gameplay.
#pragma once
#include <cstdint>

constexpr int ENEMY_KIND_COUNT = 13;  // kinds 1..12; kind 0 holds nothing

// Frame height in pixels of each enemy kind (frames are 24 pixels wide).
extern const int32_t enemy_heights[ENEMY_KIND_COUNT];
// Top row of each enemy kind's frames in the "sprites" sheet.
extern const int32_t enemy_sheet_rows[ENEMY_KIND_COUNT];
