// The layout of the "sprites" sheet and the per-kind enemy tables, shared by the data-set
// generator that draws the sheet, the sprite slicer that cuts it and the gameplay.
#pragma once
#include <cstdint>

constexpr int ENEMY_KIND_COUNT = 13;  // kinds 1..12; kind 0 holds nothing
constexpr int ENEMY_FRAME_W = 24;

// Frame height in pixels of each enemy kind (frames are 24 pixels wide).
extern const int32_t enemy_heights[ENEMY_KIND_COUNT];
// Top row of each enemy kind's frames in the "sprites" sheet.
extern const int32_t enemy_sheet_rows[ENEMY_KIND_COUNT];

struct SheetRect {
    int32_t x, y, w, h;
};
// A run of equal frames: frame k at (x + k * step_x, y + k * step_y).
struct FrameRun {
    int32_t x, y, w, h;
    int32_t step_x, step_y;
    int32_t count;
};
constexpr SheetRect run_frame(const FrameRun& run, int k) {
    return {run.x + k * run.step_x, run.y + k * run.step_y, run.w, run.h};
}

constexpr int SPRITE_SHEET_W = 264;
constexpr int SPRITE_SHEET_H = 432;
constexpr int HEROINE_LOOKS = 3;  // plain, powered, shielded
constexpr int SHEET_POWERUP_KINDS = 6;
constexpr int SHEET_WEATHER_IMAGES = 5;
constexpr int SHEET_POPUPS = 9;

// The heroine's nine frames of each look facing right, and their mirror images facing left.
extern const FrameRun heroine_right_frames[HEROINE_LOOKS];
extern const FrameRun heroine_left_frames[HEROINE_LOOKS];
extern const FrameRun powerup_frame_runs[SHEET_POWERUP_KINDS];  // four frames per kind
extern const SheetRect weather_rects[SHEET_WEATHER_IMAGES];
extern const SheetRect popup_rects[SHEET_POPUPS];
extern const SheetRect ruby_rect, shot_rect, wheel_cursor_rect, hud_piece_rect;
extern const FrameRun hud_icon_frames, dust_frame_run, sparkle_frame_run, impact_frame_run;
