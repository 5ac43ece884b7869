// The picture toolkit of the data-set generator.
//
// A Canvas is a plain RGB pixel array; everything here is integer maths and our own
// random numbers, so the same calls always give the same bytes.
//
//   Canvas c = make_canvas(64, 32, MAGENTA);          // magenta is the only transparent colour
//   fill_rect(c, 0, 0, 64, 8, rgb(40, 90, 200));       // shapes clip at the canvas edges
//   fill_gradient_v(c, 0, 8, 64, 24, top, bottom);      // gradients, lines, circles, ellipses,
//   fill_ellipse(c, 32, 20, 10, 6, rgb(250, 220, 60));  // polygons
//   int n = noise_fbm(seed, x, y, 16, 3, 64);           // 0..255, tiles every 64 pixels
//   Prng rng{1234}; int k = prng_range(rng, 0, 9);      // our own generator, no std distributions
//   blit(c, sprite, 10, 4);                             // copies all but magenta pixels
//   add_outline(sprite, rgb(20, 20, 30));               // dark rim round the opaque pixels
//
// Hand-drawn art is a grid of palette letters, one per pixel, one text line per row:
//
//   const Palette pal = {{'k', rgb(20, 20, 30)}, {'s', rgb(250, 200, 160)}};
//   Canvas face = parse_grid(R"(
//   .kkk.
//   kssk.
//   )", pal);                                            // '.' and ' ' are transparent
//
// Pictures go into archives with picture_entry("name", canvas) (uncompressed 24-bit BMP);
// encode_png writes the contact sheet. Near-magenta colours (red >= 248, green < 4,
// blue >= 248) collapse onto the key at 16 bits, so picture_entry moves them off it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "zda_writer.h"

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb rgb(int r, int g, int b) {
    return Rgb{uint8_t(r), uint8_t(g), uint8_t(b)};
}
constexpr Rgb MAGENTA = rgb(255, 0, 255);
constexpr Rgb BLACK = rgb(0, 0, 0);
constexpr Rgb WHITE = rgb(255, 255, 255);

struct Canvas {
    int w = 0, h = 0;
    std::vector<Rgb> px;  // row-major, w * h
};

struct Point {
    int x, y;
};

// ---- colours
Rgb mix(Rgb a, Rgb b, int t256);  // t256 = 0 gives a, 256 gives b
Rgb shade(Rgb c, int percent);    // 100 unchanged, below darker, above lighter (clamped)
bool is_near_magenta(Rgb c);      // would collapse onto the key at 16 bits (magenta excluded)

// ---- canvas and pixels (everything clips at the edges)
Canvas make_canvas(int w, int h, Rgb fill);
Rgb get_px(const Canvas& c, int x, int y);  // magenta outside the canvas
void put_px(Canvas& c, int x, int y, Rgb colour);
Rgb get_px_wrapped(const Canvas& c, int x, int y);  // coordinates taken modulo the size
void fill_canvas(Canvas& c, Rgb colour);
void fill_rect(Canvas& c, int x, int y, int w, int h, Rgb colour);
void draw_rect(Canvas& c, int x, int y, int w, int h, Rgb colour);  // one-pixel frame
void draw_line(Canvas& c, int x0, int y0, int x1, int y1, Rgb colour);
void draw_circle(Canvas& c, int cx, int cy, int r, Rgb colour);
void fill_circle(Canvas& c, int cx, int cy, int r, Rgb colour);
void fill_ellipse(Canvas& c, int cx, int cy, int rx, int ry, Rgb colour);
void fill_polygon(Canvas& c, const std::vector<Point>& points, Rgb colour);
void fill_gradient_v(Canvas& c, int x, int y, int w, int h, Rgb top, Rgb bottom);
void fill_gradient_h(Canvas& c, int x, int y, int w, int h, Rgb left, Rgb right);

// ---- copying
Canvas crop(const Canvas& src, int x, int y, int w, int h);  // magenta outside the source
Canvas mirror_x(const Canvas& src);
Canvas flip_y(const Canvas& src);
Canvas scale_up(const Canvas& src, int factor);
// Copies src to (dx, dy); keyed skips magenta source pixels.
void blit(Canvas& dst, const Canvas& src, int dx, int dy, bool keyed = true);
// Draws colour on every transparent pixel that touches an opaque one (4-neighbours).
void add_outline(Canvas& c, Rgb colour);

// ---- random numbers and noise (all deterministic)
struct Prng {
    uint32_t state;
};
uint32_t prng_next(Prng& rng);              // xorshift32; a zero state is replaced by a fixed one
int prng_range(Prng& rng, int lo, int hi);  // lo..hi inclusive
uint32_t hash3(uint32_t seed, int x, int y);
// Smooth value noise 0..255 on a lattice of `cell` pixels, repeating every `period`
// pixels in x and y (period a multiple of cell; 0 = no repeat).
int value_noise(uint32_t seed, int x, int y, int cell, int period);
// Sum of octaves of value noise (cell halves each octave), 0..255, same repeat.
int noise_fbm(uint32_t seed, int x, int y, int cell, int octaves, int period);

// ---- integer trigonometry: 512 steps per turn, 0 pointing right, 128 down, scaled by 1024
int isin(int angle);
int icos(int angle);
// The corners of a star polygon (points tips, alternating outer and inner radius), the first
// tip pointing up and the whole turned clockwise by `turn` steps.
std::vector<Point> star_points(int cx, int cy, int outer, int inner, int points, int turn);

// ---- palette-letter grids
struct PaletteEntry {
    char letter;
    Rgb colour;
};
using Palette = std::vector<PaletteEntry>;
// One text line per pixel row; blank lines before and after are dropped. Every row must be as
// wide as the first and every letter in the palette, or the generator stops with a message.
// '.' and ' ' are magenta. (grid.h keeps the letters and checks a given size.)
Canvas parse_grid(const std::string& text, const Palette& palette);
// A sheet of glyphs, grids separated by lines holding only '-': glyph i of the list.
std::vector<Canvas> parse_grid_list(const std::string& text, const Palette& palette);

// ---- tiny text: a 3x5 font (A-Z, 0-9, + - . _ : /), 4 pixels per character; returns the end x
int draw_tiny_text(Canvas& c, int x, int y, const std::string& text, Rgb colour);

// ---- writers
std::vector<uint8_t> encode_bmp(const Canvas& c);                 // uncompressed 24-bit, bottom-up
bool decode_bmp(const std::vector<uint8_t>& bytes, Canvas* out);  // our own 24-bit BMPs only
std::vector<uint8_t> encode_png(const Canvas& c);                 // 8-bit RGB, zlib
// "<name>.bmp" entry; near-magenta pixels are moved off the key first.
ZdaEntry picture_entry(const std::string& name, Canvas c);
