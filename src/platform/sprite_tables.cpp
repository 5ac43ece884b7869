// The layout of the "sprites" sheet and the per-kind enemy tables.
#include "platform/sprite_tables.h"

// Entry 0 is a zero placeholder. Each kind's top row is the previous kind's row plus its height
// (152 + 18 = 170, 188 + 13 = 201), except between kinds 7 and 8: 256 + 22 = 278 leaves rows 278
// to 325 to the power-up band.
const int32_t enemy_heights[ENEMY_KIND_COUNT] = {0, 18, 18, 13, 22, 17, 16, 22, 13, 16, 24, 24, 24};
const int32_t enemy_sheet_rows[ENEMY_KIND_COUNT] = {0,   152, 170, 188, 201, 223, 240,
                                                    256, 326, 339, 355, 379, 403};

const FrameRun heroine_right_frames[HEROINE_LOOKS] = {
    {0, 0, 24, 24, 24, 0, 9}, {0, 48, 24, 24, 24, 0, 9}, {0, 96, 24, 24, 24, 0, 9}};
// Frame k lies at x = 192 - 24k, so left frame 8 is at x 0, one row below its right-facing set.
const FrameRun heroine_left_frames[HEROINE_LOOKS] = {
    {192, 24, 24, 24, -24, 0, 9}, {192, 72, 24, 24, -24, 0, 9}, {192, 120, 24, 24, -24, 0, 9}};
const FrameRun powerup_frame_runs[SHEET_POWERUP_KINDS] = {
    {0, 278, 18, 16, 24, 0, 4},  {96, 278, 18, 16, 24, 0, 4}, {0, 294, 18, 16, 24, 0, 4},
    {96, 294, 18, 16, 24, 0, 4}, {0, 310, 18, 16, 24, 0, 4},  {96, 310, 18, 16, 24, 0, 4}};
const SheetRect weather_rects[SHEET_WEATHER_IMAGES] = {
    {216, 128, 9, 9}, {225, 128, 3, 6}, {228, 128, 4, 6}, {232, 128, 4, 6}, {216, 112, 16, 16},
};
const SheetRect popup_rects[SHEET_POPUPS] = {
    {24, 144, 16, 8},  {40, 144, 16, 8},  {56, 144, 16, 8}, {72, 144, 16, 8}, {88, 144, 16, 8},
    {104, 144, 16, 8}, {120, 144, 32, 8}, {236, 128, 6, 8}, {236, 136, 6, 8},
};
const SheetRect ruby_rect = {0, 144, 8, 8};
const SheetRect shot_rect = {12, 144, 8, 8};
const SheetRect wheel_cursor_rect = {152, 144, 16, 8};
const SheetRect hud_piece_rect = {192, 264, 42, 8};
const FrameRun hud_icon_frames = {200, 144, 8, 8, 8, 0, 6};
// dust, sparkles and impacts are shown from their last frame down to frame 0
const FrameRun dust_frame_run = {192, 144, 8, 8, -8, 0, 4};
// Stepping up 16 rows at a time, sparkle frame 5 sits at y 0 and impact frame 7 at y 96, so the
// two runs share column 248 without overlapping.
const FrameRun sparkle_frame_run = {248, 80, 16, 16, 0, -16, 6};
const FrameRun impact_frame_run = {248, 208, 16, 16, 0, -16, 8};
