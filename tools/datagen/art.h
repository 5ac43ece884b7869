// Hand-drawn art of the sprite sheet and the fonts: palette-letter grids turned into canvases.
#pragma once
#include "canvas.h"
#include "platform/sprite_tables.h"  // enemy_heights, enemy_sheet_rows

// The heroine, facing right, 24x24: look 0 plain, 1 powered, 2 shielded; frame 0 standing,
// 1-6 walking, 7 jumping or falling, 8 hurt.
Canvas draw_heroine(int look, int frame);

// Enemy kind 1-12, facing right, 24 wide and as high as its sheet row: frames 0-3 walking
// (kind 7: 0-7, its second set of four for the snow world).
Canvas draw_enemy(int kind, int frame);
int enemy_frame_count(int kind);

// Power-up item kind 0-5, 18x16, animation frame 0-3.
Canvas draw_powerup(int kind, int frame);

// The 8x8 font: 95 glyphs for the characters 32-126, light `ink` in a dark `rim` on magenta.
std::vector<Canvas> small_font_glyphs(Rgb ink, Rgb rim);
// The 16x16 font: 45 glyphs A-Z, 0-9, : . , ( ) - ! ? '
std::vector<Canvas> big_font_glyphs();
