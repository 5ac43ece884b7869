// The bosses' drawings: every frame of a boss sheet as a letter grid, with the palette that
// paints it and the letters its hit masks are made from.
#pragma once
#include <string>
#include <vector>

#include "grid.h"

struct BossArt {
    Palette palette;
    std::string body;        // letters of the body (mask cells 1)
    std::string weak;        // letters of the weak spot (mask cells 2)
    std::vector<Grid> left;  // the frames facing left (boss 6: all its frames, facing right)
};

// A part of at least this many body or weak pixels out of a 5x5 cell marks the cell.
constexpr int BOSS_MASK_MIN_PIXELS = 5;

// The frames of each boss, facing left, in the order the game numbers them.
BossArt draw_zideda();
BossArt draw_zurav();
BossArt draw_zavuzuv();
BossArt draw_voruvod();
BossArt draw_vazedor();
BossArt draw_vezod();
BossArt draw_rivudi();  // 48 frames facing right, no mirror images
BossArt draw_boss_art(int boss);

// The weapon pictures: ZURAV's texture (at least ZURAV_TEXTURE_MIN_W wide, no magenta) and
// the four-frame strips of ZAVUZUV and VEZOD; and the chase wave of RIVUDI's stage.
Canvas draw_zurav_texture();
Canvas draw_boss_weapon(int boss);
Canvas draw_chase_wave_strip();

// Every frame of a boss sheet in the game's frame order: the left-facing frames, then (for a
// mirrored sheet) their mirror images, columns reversed within each row of four.
std::vector<Grid> boss_sheet_frames(int boss, const BossArt& art);
// The sheet picture and the masks of all its frames (frame after frame).
Canvas boss_sheet_picture(int boss, const BossArt& art);
std::vector<uint8_t> boss_sheet_masks(int boss, const BossArt& art);
// The generated source file of the game's hit-mask tables.
std::string boss_masks_source();

// Shared drawing helpers of the boss art.
// A limb from (x0, y0) through (x1, y1) to (x2, y2), `width` thick.
void draw_limb(Grid& g, int x0, int y0, int x1, int y1, int x2, int y2, int width, char letter);
// A part grid with an outline round its drawn letters.
Grid outlined(Grid g, char outline = 'k');
