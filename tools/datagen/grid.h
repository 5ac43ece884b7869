// Letter grids: hand-drawn or composed art that keeps its palette letters until it is painted.
//
// A Grid holds one letter per pixel ('.' is transparent). It is painted through a palette
// (so another palette gives another look of the same drawing) and yields hit masks from
// chosen letters, so that a picture and its mask always come from one drawing.
//
//   Grid head = read_grid(R"(
//   .kk.
//   kwwk
//   )", 4, 2);                                  // fatal unless exactly 4 wide and 2 high
//   Grid frame = make_grid(80, 80);
//   stamp(frame, head, 30, 4);                  // parts placed by a per-frame plan
//   Canvas c = paint_grid(frame, palette);      // unknown letters are fatal
//   auto mask = grid_cell_mask(frame, 5, "kab", "w", 5);
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

struct Grid {
    int w = 0, h = 0;
    std::string cells;  // row-major, w * h letters
};

constexpr char CLEAR = '.';

Grid make_grid(int w, int h, char fill = CLEAR);
// One text line per row (blank lines before and after dropped, common indent removed);
// ' ' reads as '.'. A size other than w x h ends the generator with a message.
Grid read_grid(const std::string& text, int w, int h);
// The number of rows read_grid finds in text.
int grid_row_count(const std::string& text);
char grid_at(const Grid& g, int x, int y);          // CLEAR outside the grid
void grid_put(Grid& g, int x, int y, char letter);  // clips at the edges

// Shapes, clipping at the edges.
void grid_fill_rect(Grid& g, int x, int y, int w, int h, char letter);
void grid_fill_ellipse(Grid& g, int cx, int cy, int rx, int ry, char letter);
void grid_fill_polygon(Grid& g, const std::vector<Point>& points, char letter);
// A line `width` pixels thick (round ends).
void grid_line(Grid& g, int x0, int y0, int x1, int y1, int width, char letter);
// An ellipse lit from the upper left: `light` on the lit side, `dark` on the far side and
// round the lower rim, `base` between.
void grid_shaded_ellipse(Grid& g, int cx, int cy, int rx, int ry, char base, char light, char dark);
// Replaces `from` by `to` inside a rectangle (markings painted onto drawn shapes).
void grid_recolour(Grid& g, int x, int y, int w, int h, char from, char to);
// `letter` on every clear pixel that touches a drawn one (4-neighbours).
void grid_outline(Grid& g, char letter);

// Copies the drawn letters of part onto dst with its top-left at (x, y), mirrored on request.
void stamp(Grid& dst, const Grid& part, int x, int y, bool mirrored = false);
Grid mirror_grid(const Grid& g);

// A frame put together from parts: each placement stamps one part, later ones on top.
struct Placement {
    int part;
    int x, y;
    bool mirrored = false;
};
Grid compose_frame(int w, int h, const std::vector<Grid>& parts,
                   const std::vector<Placement>& plan);

// Painting: every letter but '.' must be in the palette (fatal otherwise).
Canvas paint_grid(const Grid& g, const Palette& palette);

// A hit mask: one byte per cell x cell square, rows top to bottom. A square with at least
// min_pixels pixels of the body or weak letters is marked: 2 when the weak letters are at least
// half of those pixels, else 1; other squares are 0. Letters of neither list count as nothing.
std::vector<uint8_t> grid_cell_mask(const Grid& g, int cell, const std::string& body,
                                    const std::string& weak, int min_pixels);
