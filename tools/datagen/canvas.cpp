/*
 * Provides the integer-only picture toolkit behind the generator's art: colour maths, clipped
 * drawing on a row-major RGB Canvas, copies and outlines, seeded random numbers and tiling noise,
 * letter-grid parsing, a tiny font, integer trigonometry, and BMP and PNG encoding. Every reader
 * goes through get_px, which answers magenta outside the canvas, so crop, add_outline and the
 * magenta key all treat off-canvas pixels as transparent. Every shape writer ends in put_px or
 * fill_rect, which clip at the edges. Hand-drawn grids flow from text through split_lines,
 * blank-edge trimming and strip_indent into grid_from_rows, which stops the program on a bad row
 * or letter. Finished canvases leave through picture_entry or encode_png.
 */
#include "canvas.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Keeps a scaled channel inside 0..255 before it is cut to a byte, so shade saturates instead of
// wrapping.
static int clamp_byte(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Blends in 1/256 steps with a shift instead of a division. For example a.r = 0, b.r = 255, t256 =
// 128 gives 32640 >> 8 = 127, and t256 = 256 gives exactly 255, so both ends are reached.
Rgb mix(Rgb a, Rgb b, int t256) {
    t256 = std::clamp(t256, 0, 256);
    return rgb((a.r * (256 - t256) + b.r * t256) >> 8, (a.g * (256 - t256) + b.g * t256) >> 8,
               (a.b * (256 - t256) + b.b * t256) >> 8);
}

// A channel of 200 at 150 percent is 300, clamped to 255; at 50 percent it is 100.
Rgb shade(Rgb c, int percent) {
    return rgb(clamp_byte(c.r * percent / 100), clamp_byte(c.g * percent / 100),
               clamp_byte(c.b * percent / 100));
}

// Red at 248 or more and green under 4 lose their distinguishing low bits in a 16-bit pixel, so
// such colours would read back as the transparent key.
bool is_near_magenta(Rgb c) {
    return c.r >= 248 && c.g < 4 && c.b >= 248 && !(c == MAGENTA);
}

Canvas make_canvas(int w, int h, Rgb fill) {
    Canvas c;
    c.w = w;
    c.h = h;
    c.px.assign(size_t(w) * size_t(h), fill);
    return c;
}

// Answering magenta off the canvas lets callers probe neighbours past the edge without bounds
// checks, and those pixels count as transparent.
Rgb get_px(const Canvas& c, int x, int y) {
    if (x < 0 || y < 0 || x >= c.w || y >= c.h) return MAGENTA;
    return c.px[size_t(y) * c.w + x];
}

void put_px(Canvas& c, int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
    c.px[size_t(y) * c.w + x] = colour;
}

// C++ % keeps the sign of v, so v = -1, n = 5 gives -1, then 4 after adding n.
static int wrap(int v, int n) {
    int m = v % n;
    return m < 0 ? m + n : m;
}

Rgb get_px_wrapped(const Canvas& c, int x, int y) {
    // An empty canvas would make wrap divide by zero, so magenta is returned first.
    if (c.w == 0 || c.h == 0) return MAGENTA;
    return c.px[size_t(wrap(y, c.h)) * c.w + wrap(x, c.w)];
}

void fill_canvas(Canvas& c, Rgb colour) {
    std::fill(c.px.begin(), c.px.end(), colour);
}

// Clips the rectangle to the canvas first; a zero or negative w or h leaves an empty range and
// draws nothing.
void fill_rect(Canvas& c, int x, int y, int w, int h, Rgb colour) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, c.w), y1 = std::min(y + h, c.h);
    for (int yy = y0; yy < y1; yy++)
        for (int xx = x0; xx < x1; xx++) c.px[size_t(yy) * c.w + xx] = colour;
}

// The four sides overlap at the corners, and a width or height of 1 draws the same line twice,
// which is harmless.
void draw_rect(Canvas& c, int x, int y, int w, int h, Rgb colour) {
    if (w <= 0 || h <= 0) return;
    fill_rect(c, x, y, w, 1, colour);
    fill_rect(c, x, y + h - 1, w, 1, colour);
    fill_rect(c, x, y, 1, h, colour);
    fill_rect(c, x + w - 1, y, 1, h, colour);
}

// Steps one pixel at a time along the major axis, using the error term to decide when to step the
// minor axis too. Both ends are drawn, and off-canvas pixels are dropped by put_px.
void draw_line(Canvas& c, int x0, int y0, int x1, int y1, Rgb colour) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        put_px(c, x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Walks one octant from (r, 0) while x >= y and mirrors each point into all eight octants. err
// decides when x steps inward. An r of 0 plots only the centre.
void draw_circle(Canvas& c, int cx, int cy, int r, Rgb colour) {
    int x = r, y = 0, err = 1 - r;
    while (x >= y) {
        const Point pts[8] = {{x, y},   {y, x},   {-y, x}, {-x, y},
                              {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (const Point& p : pts) put_px(c, cx + p.x, cy + p.y, colour);
        y++;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            x--;
            err += 2 * (y - x) + 1;
        }
    }
}

void fill_circle(Canvas& c, int cx, int cy, int r, Rgb colour) {
    fill_ellipse(c, cx, cy, r, r, colour);
}

// The test uses radius rx + 1/2 in doubled units: (2dx)^2 (2ry+1)^2 + (2dy)^2 (2rx+1)^2 <=
// (2rx+1)^2 (2ry+1)^2. For rx = ry = 2 the limit is 625. dx = 2, dy = 1 gives 500, which is
// inside; dx = dy = 2 gives 800, which is outside.
void fill_ellipse(Canvas& c, int cx, int cy, int rx, int ry, Rgb colour) {
    if (rx < 0 || ry < 0) return;
    // A pixel is inside when (dx/rx)^2 + (dy/ry)^2 <= 1, tested with half-pixel slack.
    int64_t rx2 = int64_t(2 * rx + 1) * (2 * rx + 1), ry2 = int64_t(2 * ry + 1) * (2 * ry + 1);
    for (int dy = -ry; dy <= ry; dy++)
        for (int dx = -rx; dx <= rx; dx++) {
            int64_t lhs = int64_t(4 * dx * dx) * ry2 + int64_t(4 * dy * dy) * rx2;
            if (lhs <= rx2 * ry2) put_px(c, cx + dx, cy + dy, colour);
        }
}

// Fills by scanline using the even-odd rule over the closed polygon, with an edge from the last
// point back to the first. Coordinates are doubled so that row centres fall on odd values.
void fill_polygon(Canvas& c, const std::vector<Point>& pts, Rgb colour) {
    if (pts.size() < 3) return;
    int ymin = pts[0].y, ymax = pts[0].y;
    for (const Point& p : pts) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    // Rows outside the canvas are skipped here; columns are clipped below by from and to.
    ymin = std::max(ymin, 0);
    ymax = std::min(ymax, c.h - 1);
    std::vector<int> xs;
    for (int y = ymin; y <= ymax; y++) {
        // Sample each row at its centre: crossings at y + 1/2, in doubled coordinates.
        int sy = 2 * y + 1;
        xs.clear();
        for (size_t i = 0; i < pts.size(); i++) {
            Point a = pts[i], b = pts[(i + 1) % pts.size()];
            int ay = 2 * a.y, by = 2 * b.y;
            // Vertex y values are even and sy is odd, so a crossing never lands exactly on a
            // vertex. The half-open test counts each edge once, and horizontal edges never cross.
            if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) {
                // x at the crossing, in doubled units, rounded down
                int64_t num = int64_t(2 * a.x) * (by - ay) + int64_t(sy - ay) * (2 * (b.x - a.x));
                int64_t den = by - ay;
                int64_t x2 = num / den;
                // Integer division truncates toward zero, so a negative inexact quotient is
                // stepped down one to get the floor.
                if ((num % den != 0) && ((num < 0) != (den < 0))) x2--;
                xs.push_back(int(x2));
            }
        }
        // After sorting, the crossings pair up as entry and exit. For the square (0,0) (4,0) (4,4)
        // (0,4), row 0 gets crossings {0, 8}, so pixels 0..3 are filled (centres 1..7 < 8).
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // pixel x is inside when its centre (2x + 1 in doubled units) lies between the
            // crossings
            int from = std::max(xs[i] / 2 - 1, 0), to = std::min(xs[i + 1] / 2 + 1, c.w - 1);
            for (int x = from; x <= to; x++)
                if (2 * x + 1 >= xs[i] && 2 * x + 1 < xs[i + 1]) put_px(c, x, y, colour);
        }
    }
}

// Row i takes i * 256 / (h - 1) of the way, so the last row is exactly bottom. A single row gets
// top alone.
void fill_gradient_v(Canvas& c, int x, int y, int w, int h, Rgb top, Rgb bottom) {
    for (int i = 0; i < h; i++)
        fill_rect(c, x, y + i, w, 1, mix(top, bottom, h > 1 ? i * 256 / (h - 1) : 0));
}

void fill_gradient_h(Canvas& c, int x, int y, int w, int h, Rgb left, Rgb right) {
    for (int i = 0; i < w; i++)
        fill_rect(c, x + i, y, 1, h, mix(left, right, w > 1 ? i * 256 / (w - 1) : 0));
}

// Source pixels that fall outside read as magenta through get_px, so the crop may reach past the
// source edges.
Canvas crop(const Canvas& src, int x, int y, int w, int h) {
    Canvas out = make_canvas(w, h, MAGENTA);
    for (int yy = 0; yy < h; yy++)
        for (int xx = 0; xx < w; xx++) out.px[size_t(yy) * w + xx] = get_px(src, x + xx, y + yy);
    return out;
}

Canvas mirror_x(const Canvas& src) {
    Canvas out = make_canvas(src.w, src.h, MAGENTA);
    for (int y = 0; y < src.h; y++)
        for (int x = 0; x < src.w; x++)
            out.px[size_t(y) * src.w + x] = src.px[size_t(y) * src.w + (src.w - 1 - x)];
    return out;
}

Canvas flip_y(const Canvas& src) {
    Canvas out = make_canvas(src.w, src.h, MAGENTA);
    for (int y = 0; y < src.h; y++)
        for (int x = 0; x < src.w; x++)
            out.px[size_t(y) * src.w + x] = src.px[size_t(src.h - 1 - y) * src.w + x];
    return out;
}

// Each source pixel becomes a factor-by-factor block; the source index is the output index divided
// by factor.
Canvas scale_up(const Canvas& src, int factor) {
    Canvas out = make_canvas(src.w * factor, src.h * factor, MAGENTA);
    for (int y = 0; y < out.h; y++)
        for (int x = 0; x < out.w; x++)
            out.px[size_t(y) * out.w + x] = src.px[size_t(y / factor) * src.w + x / factor];
    return out;
}

// When keyed is false, magenta pixels are copied as well, which overwrites the destination.
void blit(Canvas& dst, const Canvas& src, int dx, int dy, bool keyed) {
    for (int y = 0; y < src.h; y++)
        for (int x = 0; x < src.w; x++) {
            Rgb p = src.px[size_t(y) * src.w + x];
            if (keyed && p == MAGENTA) continue;
            put_px(dst, dx + x, dy + y, p);
        }
}

void add_outline(Canvas& c, Rgb colour) {
    // Neighbours are read from this copy, so outline pixels drawn during the pass do not count as
    // opaque and the rim stays one pixel thick.
    Canvas before = c;
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            if (!(get_px(before, x, y) == MAGENTA)) continue;
            bool touches =
                !(get_px(before, x - 1, y) == MAGENTA) || !(get_px(before, x + 1, y) == MAGENTA) ||
                !(get_px(before, x, y - 1) == MAGENTA) || !(get_px(before, x, y + 1) == MAGENTA);
            if (touches) put_px(c, x, y, colour);
        }
}

uint32_t prng_next(Prng& rng) {
    // Xorshift maps 0 to 0 forever, so a zero state is swapped for a fixed non-zero seed before
    // stepping.
    uint32_t x = rng.state ? rng.state : 0x9E3779B9u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng.state = x;
    return x;
}

// An empty or reversed range returns lo without consuming a number from the generator.
int prng_range(Prng& rng, int lo, int hi) {
    if (hi <= lo) return lo;
    uint32_t span = uint32_t(hi - lo) + 1;
    return lo + int(prng_next(rng) % span);
}

// Combines seed, x and y by multiplication and then mixes the bits with shift-xor and multiply
// rounds. The same inputs always give the same 32 bits.
uint32_t hash3(uint32_t seed, int x, int y) {
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Maps 0..256 onto 0..256 with flat ends. For example t = 128 gives 16384 * 512 >> 16 = 128, and t
// = 256 gives 256.
static int smooth256(int t) {  // 3t^2 - 2t^3 on 0..256
    return int((int64_t(t) * t * (768 - 2 * t)) >> 16);
}

// Bilinearly blends the four surrounding lattice values with smoothed weights. The two 0..255 *
// 256 sums give 0..255 after the final shift.
int value_noise(uint32_t seed, int x, int y, int cell, int period) {
    if (cell < 1) cell = 1;
    // The lattice wraps every `cells` points, so the noise repeats every cells * cell pixels. For
    // period 64 and cell 16 this is 4 lattice points, which repeats every 64 pixels.
    int cells = period > 0 ? std::max(period / cell, 1) : 0;
    // Division rounding down for negative x: x = -1 with cell 4 gives gx = -1 and fx = 3 * 256 / 4
    // = 192.
    int gx = x >= 0 ? x / cell : -((-x + cell - 1) / cell);
    int gy = y >= 0 ? y / cell : -((-y + cell - 1) / cell);
    int fx = (x - gx * cell) * 256 / cell, fy = (y - gy * cell) * 256 / cell;
    auto lattice = [&](int ix, int iy) {
        if (cells) {
            ix = wrap(ix, cells);
            iy = wrap(iy, cells);
        }
        return int(hash3(seed, ix, iy) & 255);
    };
    int sx = smooth256(fx), sy = smooth256(fy);
    int top = lattice(gx, gy) * (256 - sx) + lattice(gx + 1, gy) * sx;
    int bottom = lattice(gx, gy + 1) * (256 - sx) + lattice(gx + 1, gy + 1) * sx;
    return int((int64_t(top) * (256 - sy) + int64_t(bottom) * sy) >> 16);
}

// Each octave uses its own seed and halves both the cell and the weight. The sum is divided by the
// total weight, so the result stays 0..255. For cell 16 with 3 octaves, the cells are 16, 8 and 4
// and the weights are 256, 128 and 64, out of 448. The loop stops early once cell reaches 0. Zero
// octaves give 0.
int noise_fbm(uint32_t seed, int x, int y, int cell, int octaves, int period) {
    int sum = 0, weight = 0, amp = 256;
    for (int o = 0; o < octaves && cell >= 1; o++) {
        sum += value_noise(seed + uint32_t(o) * 101u, x, y, cell, period) * amp;
        weight += amp;
        amp /= 2;
        cell /= 2;
    }
    return weight ? sum / weight : 0;
}

// Carriage returns are dropped, so CRLF text parses the same as LF. The final segment is always
// pushed, so a trailing newline yields one empty last line.
static std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (char ch : text) {
        if (ch == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else if (ch != '\r') {
            cur += ch;
        }
    }
    lines.push_back(cur);
    return lines;
}

static bool is_blank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

// The first row sets the width. A row of a different width, or a letter missing from the palette,
// ends the program with a message. When a letter appears twice in the palette, the first entry
// wins.
static Canvas grid_from_rows(const std::vector<std::string>& rows, const Palette& palette) {
    size_t w = rows.empty() ? 0 : rows[0].size();
    for (size_t y = 0; y < rows.size(); y++)
        if (rows[y].size() != w) {
            std::fprintf(stderr, "datagen: grid row %zu is %zu wide, the first %zu: %s\n", y,
                         rows[y].size(), w, rows[y].c_str());
            std::exit(1);
        }
    Canvas c = make_canvas(int(w), int(rows.size()), MAGENTA);
    for (size_t y = 0; y < rows.size(); y++)
        for (size_t x = 0; x < rows[y].size(); x++) {
            char ch = rows[y][x];
            if (ch == '.' || ch == ' ') continue;
            bool found = false;
            for (const PaletteEntry& e : palette)
                if (e.letter == ch) {
                    c.px[y * w + x] = e.colour;
                    found = true;
                    break;
                }
            if (!found) {
                std::fprintf(stderr, "datagen: palette has no letter '%c' (row %zu: %s)\n", ch, y,
                             rows[y].c_str());
                std::exit(1);
            }
        }
    return c;
}

// Leading spaces are part of the art, so rows are not trimmed; only the common indentation
// of the raw string (the smallest run of leading spaces over all non-blank rows) is removed
// when every row starts with it.
static std::vector<std::string> strip_indent(std::vector<std::string> rows) {
    size_t indent = std::string::npos;
    for (const std::string& r : rows)
        if (!is_blank(r)) indent = std::min(indent, r.find_first_not_of(' '));
    if (indent == std::string::npos || indent == 0) return rows;
    for (std::string& r : rows) r = r.size() > indent ? r.substr(indent) : std::string();
    return rows;
}

Canvas parse_grid(const std::string& text, const Palette& palette) {
    std::vector<std::string> lines = split_lines(text);
    while (!lines.empty() && is_blank(lines.front())) lines.erase(lines.begin());
    while (!lines.empty() && is_blank(lines.back())) lines.pop_back();
    return grid_from_rows(strip_indent(lines), palette);
}

// A line is a separator when it holds at least one '-' and nothing but '-' and spaces. Each block
// before, between and after separators becomes one canvas. Two separators in a row, or one at the
// end, yield a 0-by-0 canvas.
std::vector<Canvas> parse_grid_list(const std::string& text, const Palette& palette) {
    std::vector<Canvas> out;
    std::vector<std::string> cur;
    auto flush = [&]() {
        while (!cur.empty() && is_blank(cur.front())) cur.erase(cur.begin());
        while (!cur.empty() && is_blank(cur.back())) cur.pop_back();
        out.push_back(grid_from_rows(strip_indent(cur), palette));
        cur.clear();
    };
    for (const std::string& line : split_lines(text)) {
        size_t first = line.find_first_not_of(' ');
        bool separator = first != std::string::npos &&
                         line.find_first_not_of("- ") == std::string::npos &&
                         line.find('-') != std::string::npos;
        if (separator) {
            flush();
        } else {
            cur.push_back(line);
        }
    }
    flush();
    return out;
}

// Little-endian byte order, as the BMP headers need.
static void put_u16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
static void put_u32(std::vector<uint8_t>& b, uint32_t v) {
    put_u16(b, v & 0xFFFF);
    put_u16(b, v >> 16);
}

// Writes the 14-byte file header and the 40-byte info header, 54 bytes in all. Pixel rows follow
// bottom row first, stored as blue, green, red.
std::vector<uint8_t> encode_bmp(const Canvas& c) {
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, padded to 16.
    uint32_t stride = (uint32_t(c.w) * 3 + 3) & ~3u;
    uint32_t image = stride * uint32_t(c.h);
    std::vector<uint8_t> b;
    b.reserve(54 + image);
    b.push_back('B');
    b.push_back('M');
    put_u32(b, 54 + image);
    put_u32(b, 0);
    put_u32(b, 54);
    put_u32(b, 40);
    put_u32(b, uint32_t(c.w));
    put_u32(b, uint32_t(c.h));
    put_u16(b, 1);
    put_u16(b, 24);
    put_u32(b, 0);  // no compression
    put_u32(b, image);
    put_u32(b, 2835);
    put_u32(b, 2835);
    put_u32(b, 0);
    put_u32(b, 0);
    for (int y = c.h - 1; y >= 0; y--) {
        for (int x = 0; x < c.w; x++) {
            Rgb p = c.px[size_t(y) * c.w + x];
            b.push_back(p.b);
            b.push_back(p.g);
            b.push_back(p.r);
        }
        for (uint32_t pad = uint32_t(c.w) * 3; pad < stride; pad++) b.push_back(0);
    }
    return b;
}

static uint32_t get_u32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

// Accepts only uncompressed 24-bit data with a positive height, meaning bottom-up rows, and sizes
// up to 16384. It also checks that all rows fit in the buffer before reading.
bool decode_bmp(const std::vector<uint8_t>& b, Canvas* out) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    uint32_t offset = get_u32(b, 10);
    int32_t w = int32_t(get_u32(b, 18)), h = int32_t(get_u32(b, 22));
    int bpp = b[28] | b[29] << 8;
    if (bpp != 24 || get_u32(b, 30) != 0 || w <= 0 || h <= 0 || w > 16384 || h > 16384)
        return false;
    size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    if (offset > b.size() || b.size() - offset < stride * size_t(h)) return false;
    *out = make_canvas(w, h, MAGENTA);
    for (int y = 0; y < h; y++) {
        size_t row = offset + stride * size_t(h - 1 - y);
        for (int x = 0; x < w; x++)
            out->px[size_t(y) * w + x] =
                rgb(b[row + 3 * x + 2], b[row + 3 * x + 1], b[row + 3 * x]);
    }
    return true;
}

// Big-endian, as PNG lengths and CRCs need.
static void put_be32(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v >> 24));
    b.push_back(uint8_t(v >> 16));
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

// The CRC covers the type and data but not the length field, so it is computed from start.
static void put_png_chunk(std::vector<uint8_t>& out, const char* type,
                          const std::vector<uint8_t>& data) {
    put_be32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    put_be32(out, uint32_t(crc));
}

// Each row starts with a filter byte of 0, followed by red, green and blue. compress2 produces the
// zlib stream that IDAT holds. If compression fails, an empty vector is returned instead of a PNG.
std::vector<uint8_t> encode_png(const Canvas& c) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(c.h) * (size_t(c.w) * 3 + 1));
    for (int y = 0; y < c.h; y++) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < c.w; x++) {
            Rgb p = c.px[size_t(y) * c.w + x];
            raw.push_back(p.r);
            raw.push_back(p.g);
            raw.push_back(p.b);
        }
    }
    uLongf packed_size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), uLong(raw.size()), 9) != Z_OK) return {};
    packed.resize(packed_size);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put_be32(header, uint32_t(c.w));
    put_be32(header, uint32_t(c.h));
    header.insert(header.end(),
                  {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
    put_png_chunk(out, "IHDR", header);
    put_png_chunk(out, "IDAT", packed);
    put_png_chunk(out, "IEND", {});
    return out;
}

// The canvas is taken by value, so the caller's pixels stay unchanged. Green 8 keeps a non-zero
// value at 6 bits, so (250, 1, 252) becomes (250, 8, 252) and no longer collides with the key.
ZdaEntry picture_entry(const std::string& name, Canvas c) {
    for (Rgb& p : c.px)
        if (is_near_magenta(p)) p.g = 8;
    return ZdaEntry{name + ".bmp", encode_bmp(c)};
}

// A 3x5 pixel font for tiny labels: score popups and the contact sheet's captions.
struct TinyGlyph {
    char ch;
    const char* rows[5];
};
static const TinyGlyph tiny_font[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'+', {"...", ".#.", "###", ".#.", "..."}}, {'-', {"...", "...", "###", "...", "..."}},
    {'.', {"...", "...", "...", "...", ".#."}}, {'_', {"...", "...", "...", "...", "###"}},
    {':', {"...", ".#.", "...", ".#.", "..."}}, {'/', {"..#", "..#", ".#.", "#..", "#.."}},
};

// Lowercase letters are drawn as uppercase. A character with no glyph leaves a gap but still
// advances 4 pixels, and the returned x is the position after the last character.
int draw_tiny_text(Canvas& c, int x, int y, const std::string& text, Rgb colour) {
    for (char ch : text) {
        char up = (ch >= 'a' && ch <= 'z') ? char(ch - 32) : ch;
        for (const TinyGlyph& g : tiny_font)
            if (g.ch == up)
                for (int r = 0; r < 5; r++)
                    for (int k = 0; k < 3; k++)
                        if (g.rows[r][k] == '#') put_px(c, x + k, y + r, colour);
        x += 4;
    }
    return x;
}

// Folds the angle into a half turn and applies a rational approximation of sine on 0..255. a = 128
// gives 16 * 1024 * 16384 / 262144 = 1024, a = 0 gives 0, and angle 384 gives -1024.
int isin(int angle) {
    int a = angle & 511;
    int sign = a >= 256 ? -1 : 1;
    a &= 255;
    int64_t p = int64_t(a) * (256 - a);
    return sign * int(1024 * 16 * p / (327680 - 4 * p));
}

// A quarter turn is 128 steps, so cosine is sine shifted by 128.
int icos(int angle) {
    return isin(angle + 128);
}

// The 2 * points corners are spaced 256 / points steps apart, which is half of the 512-step turn
// divided by points. Starting at -128 puts the first tip straight up. Odd corners use the inner
// radius.
std::vector<Point> star_points(int cx, int cy, int outer, int inner, int points, int turn) {
    std::vector<Point> pts;
    for (int i = 0; i < 2 * points; i++) {
        int a = turn + i * 256 / points - 128;
        int r = (i & 1) ? inner : outer;
        pts.push_back({cx + icos(a) * r / 1024, cy + isin(a) * r / 1024});
    }
    return pts;
}
