// The "tiles" archive: one keyed 320x88 tile sheet per world ("world1_tiles" .. "world8_tiles")
// and the test mode's sheet. Codes 0-239 are 8x8 cells, 40 per row; below them lie the brick
// smash frames (y 48 and 56), the crumbling frames (y 64), the bonus block's nine frames
// (x 96 + 24j, y 48), the hazard strip's four frames (x 96 + 32j, y 64), the ruby's ten frames
// (x 16j, y 72) and the spike block's four frames (x 160 + 32j, y 72).
//
// Multi-cell objects are painted whole across the cells that the world's block patterns give
// them; the ground, fill and step codes are painted so that any mix of them tiles seamlessly.
#include <algorithm>
#include <array>

#include "canvas.h"
#include "dataset.h"
#include "platform/tile_tables.h"

namespace {

constexpr int SHEET_W = 320;
constexpr int SHEET_H = 88;

struct Material {
    Rgb cap, cap_dark;      // grass, snow, moss, sand ...
    Rgb soil_a, soil_b;     // the ground body, mixed by noise
    Rgb stone, stone_dark;  // platforms and step blocks
    Rgb brick, mortar;
    Rgb leaf, leaf_dark, bloom;  // decorations
    Rgb hazard, hazard_light;    // spikes, flames, thorns
    Rgb ink;                     // outlines
    int decor;                   // which family of decorations the world grows
};

enum Decor {
    DECOR_MEADOW,
    DECOR_SNOW,
    DECOR_CAVE,
    DECOR_LAVA,
    DECOR_DESERT,
    DECOR_SAVANNAH,
    DECOR_SWAMP,
    DECOR_TEST
};

// By tileset 0..7: mountain, snow, cave, lava, desert, savannah, swamp, test; index 8 is the
// plain test sheet of the run folder.
const Material materials[9] = {
    {rgb(84, 176, 64), rgb(48, 120, 40), rgb(126, 88, 56), rgb(98, 66, 42), rgb(142, 140, 150),
     rgb(92, 90, 104), rgb(184, 84, 56), rgb(90, 50, 40), rgb(70, 160, 60), rgb(34, 100, 40),
     rgb(250, 230, 90), rgb(170, 176, 190), rgb(240, 244, 250), rgb(28, 24, 30), DECOR_MEADOW},
    {rgb(240, 248, 255), rgb(180, 206, 236), rgb(120, 150, 196), rgb(88, 112, 160),
     rgb(168, 206, 236), rgb(96, 136, 190), rgb(110, 150, 208), rgb(60, 80, 130), rgb(46, 120, 92),
     rgb(24, 76, 64), rgb(250, 250, 255), rgb(150, 220, 250), rgb(236, 252, 255), rgb(20, 30, 54),
     DECOR_SNOW},
    {rgb(70, 150, 130), rgb(40, 98, 90), rgb(86, 76, 108), rgb(60, 52, 80), rgb(120, 110, 144),
     rgb(70, 62, 94), rgb(120, 96, 150), rgb(54, 40, 70), rgb(80, 220, 230), rgb(30, 120, 160),
     rgb(236, 120, 210), rgb(120, 230, 240), rgb(230, 255, 255), rgb(18, 14, 28), DECOR_CAVE},
    {rgb(112, 92, 88), rgb(72, 54, 52), rgb(70, 46, 44), rgb(44, 30, 32), rgb(96, 80, 80),
     rgb(56, 44, 46), rgb(130, 56, 44), rgb(50, 24, 24), rgb(90, 70, 64), rgb(50, 38, 36),
     rgb(255, 170, 40), rgb(240, 80, 20), rgb(255, 230, 120), rgb(20, 10, 10), DECOR_LAVA},
    {rgb(240, 212, 140), rgb(208, 170, 100), rgb(206, 154, 92), rgb(174, 122, 72),
     rgb(222, 184, 120), rgb(170, 126, 80), rgb(214, 166, 96), rgb(140, 96, 56), rgb(70, 150, 80),
     rgb(34, 100, 60), rgb(240, 110, 140), rgb(236, 230, 210), rgb(255, 255, 245), rgb(60, 36, 20),
     DECOR_DESERT},
    {rgb(214, 184, 64), rgb(160, 126, 40), rgb(176, 94, 54), rgb(142, 72, 42), rgb(180, 150, 110),
     rgb(120, 96, 70), rgb(196, 112, 62), rgb(96, 50, 30), rgb(120, 150, 50), rgb(70, 96, 30),
     rgb(250, 200, 60), rgb(220, 210, 170), rgb(255, 250, 220), rgb(40, 24, 14), DECOR_SAVANNAH},
    {rgb(70, 120, 52), rgb(40, 80, 34), rgb(82, 72, 46), rgb(58, 50, 34), rgb(104, 110, 86),
     rgb(62, 68, 52), rgb(104, 116, 82), rgb(46, 50, 36), rgb(80, 140, 60), rgb(40, 84, 40),
     rgb(200, 120, 220), rgb(150, 80, 190), rgb(210, 170, 240), rgb(16, 22, 12), DECOR_SWAMP},
    {rgb(150, 200, 220), rgb(100, 140, 170), rgb(120, 120, 134), rgb(96, 96, 110),
     rgb(160, 160, 176), rgb(100, 100, 116), rgb(150, 110, 170), rgb(70, 50, 90),
     rgb(110, 200, 150), rgb(50, 120, 90), rgb(250, 220, 80), rgb(220, 60, 60), rgb(255, 160, 140),
     rgb(20, 20, 30), DECOR_TEST},
    {rgb(250, 180, 80), rgb(200, 120, 40), rgb(90, 110, 140), rgb(70, 86, 116), rgb(130, 160, 200),
     rgb(70, 96, 140), rgb(200, 90, 110), rgb(90, 40, 60), rgb(130, 210, 240), rgb(60, 120, 180),
     rgb(255, 240, 120), rgb(240, 90, 60), rgb(255, 200, 160), rgb(16, 20, 34), DECOR_TEST},
};

int cell_x(int code) {
    return (code % 40) * 8;
}
int cell_y(int code) {
    return (code / 40) * 8;
}

// ---- ground: a texture in sheet-independent coordinates, so every mix of codes tiles
Rgb soil_px(const Material& m, uint32_t seed, int x, int y) {
    int n = value_noise(seed, x & 7, y & 7, 4, 8);
    Rgb c = mix(m.soil_a, m.soil_b, 48 + n * 5 / 8);
    uint32_t h = hash3(seed + 5, x & 7, y & 7);
    if ((h & 31) == 0) c = shade(c, 130);
    if ((h & 31) == 1) c = shade(c, 70);
    return c;
}

void paint_fill(Canvas& c, const Material& m, int code, uint32_t seed) {
    int x0 = cell_x(code), y0 = cell_y(code);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            put_px(c, x0 + x, y0 + y, soil_px(m, seed + uint32_t(code) * 17, x, y));
    // a pebble whose place depends on the code, inside the cell
    Prng rng{uint32_t(seed * 31 + code)};
    int px = prng_range(rng, 1, 5), py = prng_range(rng, 1, 5);
    fill_rect(c, x0 + px, y0 + py, 2, 1, shade(m.soil_a, 125));
    put_px(c, x0 + px, y0 + py + 1, shade(m.soil_b, 75));
}

void paint_top(Canvas& c, const Material& m, int code, uint32_t seed) {
    paint_fill(c, m, code, seed);
    int x0 = cell_x(code), y0 = cell_y(code);
    for (int x = 0; x < 8; x++) {
        int depth = 2 + int(hash3(seed + 9, x, 0) % 2);
        if (x == 3 || x == 6) depth++;
        put_px(c, x0 + x, y0, shade(m.cap, 118));
        for (int y = 1; y <= depth; y++) put_px(c, x0 + x, y0 + y, y == depth ? m.cap_dark : m.cap);
    }
}

// Ground at the rim of a pit: the surface or body with its side in shadow and an outline on the
// side that drops away.
void paint_rim(Canvas& c, const Material& m, int code, uint32_t seed, bool top, bool right) {
    if (top)
        paint_top(c, m, code, seed);
    else
        paint_fill(c, m, code, seed);
    int x0 = cell_x(code), y0 = cell_y(code);
    int edge = right ? 7 : 0, inner = right ? 6 : 1, shadow = right ? 5 : 2;
    for (int y = 0; y < 8; y++) {
        put_px(c, x0 + shadow, y0 + y, shade(get_px(c, x0 + shadow, y0 + y), 80));
        put_px(c, x0 + inner, y0 + y, shade(get_px(c, x0 + inner, y0 + y), 55));
        put_px(c, x0 + edge, y0 + y, m.ink);
    }
    if (top) {
        put_px(c, x0 + edge, y0, MAGENTA);
        put_px(c, x0 + inner, y0, m.ink);
    }
}

// The depth of a pit: near black with a tint of the world's ink, the top cell fading in from
// the open air by an ordered dither.
void paint_depth(Canvas& c, const Material& m, int code, bool top) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const Rgb dark = mix(rgb(6, 4, 10), m.ink, 90);
    int x0 = cell_x(code), y0 = cell_y(code);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            int cover = top ? (y + 1) * 2 : 16;  // of 16
            if (bayer[y & 3][(x0 + x) & 3] >= cover) continue;
            int n = int(hash3(uint32_t(code), x, y) % 5);
            put_px(c, x0 + x, y0 + y, shade(dark, 100 + 6 * n));
        }
}

// A bevelled block; `full` draws a complete little block (step and pillar cells).
void paint_block(Canvas& c, const Material& m, int x0, int y0, int w, int h, uint32_t seed) {
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int n = value_noise(seed, x, y, 4, 0);
            put_px(c, x0 + x, y0 + y, mix(m.stone, m.stone_dark, n / 2));
        }
    fill_rect(c, x0, y0, w, 1, shade(m.stone, 130));
    fill_rect(c, x0, y0, 1, h, shade(m.stone, 115));
    fill_rect(c, x0, y0 + h - 1, w, 1, m.stone_dark);
    fill_rect(c, x0 + w - 1, y0, 1, h, m.stone_dark);
}

void paint_brick_row(Canvas& c, const Material& m, int x0, int y0, int w) {
    // one course of bricks, 8 pixels high, with a light top and a mortar line below
    fill_rect(c, x0, y0, w, 8, m.brick);
    fill_rect(c, x0, y0, w, 1, shade(m.brick, 135));
    fill_rect(c, x0, y0 + 7, w, 1, m.mortar);
    fill_rect(c, x0, y0 + 3, w, 1, m.mortar);
    for (int x = 0; x < w; x += 8) {
        put_px(c, x0 + x + 4, y0, m.mortar);
        fill_rect(c, x0 + x + 4, y0, 1, 3, m.mortar);
        fill_rect(c, x0 + x, y0 + 4, 1, 3, m.mortar);
        put_px(c, x0 + x + 1, y0 + 4, shade(m.brick, 130));
    }
    fill_rect(c, x0, y0, 1, 8, m.mortar);
    fill_rect(c, x0 + w - 1, y0, 1, 8, m.mortar);
}

// ---- rubies (16x16, red like the sprite sheet's ruby), frame 0-9: the glint travels and a
// twinkle flares in the middle of the cycle
Canvas draw_ruby(int frame) {
    Canvas r = make_canvas(16, 16, MAGENTA);
    const Rgb dark = rgb(130, 0, 40), mid = rgb(214, 20, 60), light = rgb(255, 110, 140);
    fill_polygon(r, {{4, 2}, {11, 2}, {14, 6}, {7, 14}, {8, 14}, {1, 6}}, mid);
    fill_polygon(r, {{1, 6}, {14, 6}, {8, 14}, {7, 14}}, dark);
    fill_polygon(r, {{4, 6}, {11, 6}, {8, 13}, {7, 13}}, mid);
    fill_polygon(r, {{4, 2}, {7, 2}, {5, 6}, {2, 6}}, light);
    draw_line(r, 2, 6, 13, 6, rgb(255, 70, 100));
    add_outline(r, rgb(60, 0, 20));
    // glint sweeping down the facets
    int g = frame % 10;
    int gx = 3 + g, gy = 3 + g / 3;
    if (g < 8 && get_px(r, gx, gy) != MAGENTA && get_px(r, gx, gy) != rgb(60, 0, 20))
        put_px(r, gx, gy, WHITE);
    // twinkle
    int size = g == 4 || g == 6 ? 2 : g == 5 ? 3 : g == 3 || g == 7 ? 1 : 0;
    if (size > 0) {
        int cx = 11, cy = 3;
        for (int k = -size; k <= size; k++) {
            put_px(r, cx + k, cy, WHITE);
            put_px(r, cx, cy + k, WHITE);
        }
        if (size >= 2) {
            put_px(r, cx + 1, cy + 1, rgb(255, 230, 240));
            put_px(r, cx - 1, cy - 1, rgb(255, 230, 240));
        }
    }
    put_px(r, 5, 3, WHITE);
    return r;
}

// ---- bonus blocks (24x16): a gold casket with a ruby seal; frame 0-8 sends a shine across
Canvas draw_bonus_block(int frame) {
    Canvas b = make_canvas(24, 16, MAGENTA);
    const Rgb edge = rgb(90, 50, 10), gold = rgb(236, 172, 40), pale = rgb(255, 226, 120),
              deep = rgb(178, 112, 20);
    fill_rect(b, 0, 0, 24, 16, edge);
    fill_rect(b, 1, 1, 22, 14, gold);
    fill_rect(b, 1, 1, 22, 1, pale);
    fill_rect(b, 1, 1, 1, 14, pale);
    fill_rect(b, 1, 14, 22, 1, deep);
    fill_rect(b, 22, 1, 1, 14, deep);
    // rivets in the corners
    for (Point p : std::array<Point, 4>{{{3, 3}, {20, 3}, {3, 12}, {20, 12}}}) {
        put_px(b, p.x, p.y, pale);
        put_px(b, p.x + 1, p.y + 1, deep);
    }
    // the seal: a ruby in a dark socket, pulsing
    fill_polygon(b, {{12, 2}, {18, 8}, {12, 14}, {6, 8}}, rgb(110, 60, 10));
    int pulse = frame < 5 ? frame : 9 - frame;
    Rgb gem = mix(rgb(200, 20, 50), rgb(255, 110, 130), pulse * 50);
    fill_polygon(b, {{12, 4}, {16, 8}, {12, 12}, {8, 8}}, gem);
    put_px(b, 11, 6, WHITE);
    put_px(b, 12, 5, rgb(255, 200, 210));
    // diagonal shine
    int s = frame * 4 - 6;
    for (int y = 1; y < 15; y++)
        for (int d = 0; d < 3; d++) {
            int x = s + d + (15 - y) / 2;
            if (x >= 1 && x < 23) put_px(b, x, y, mix(get_px(b, x, y), WHITE, d == 1 ? 200 : 110));
        }
    return b;
}

// A spent block: plain grey-brown stone with an empty socket.
Canvas draw_used_block() {
    Canvas b = make_canvas(24, 16, MAGENTA);
    const Rgb edge = rgb(50, 40, 34), body = rgb(136, 116, 96), pale = rgb(170, 150, 128),
              deep = rgb(96, 80, 66);
    fill_rect(b, 0, 0, 24, 16, edge);
    fill_rect(b, 1, 1, 22, 14, body);
    fill_rect(b, 1, 1, 22, 1, pale);
    fill_rect(b, 1, 1, 1, 14, pale);
    fill_rect(b, 1, 14, 22, 1, deep);
    fill_rect(b, 22, 1, 1, 14, deep);
    for (Point p : std::array<Point, 4>{{{3, 3}, {20, 3}, {3, 12}, {20, 12}}})
        put_px(b, p.x, p.y, deep);
    fill_polygon(b, {{12, 4}, {16, 8}, {12, 12}, {8, 8}}, deep);
    draw_line(b, 12, 4, 16, 8, edge);
    draw_line(b, 12, 4, 8, 8, edge);
    return b;
}

// ---- hazards
// The spike block's top row (animated markers) and its bed, 32x16, frame 0-3. Every column of
// 8 pixels is a whole spike, so any pair of neighbouring columns reads well.
Canvas draw_spike_block(const Material& m, int frame) {
    Canvas s = make_canvas(32, 16, MAGENTA);
    bool flames = m.decor == DECOR_LAVA;
    for (int k = 0; k < 4; k++) {
        int x0 = 8 * k;
        if (flames) {
            int h = 5 + int((hash3(77, k, frame) % 4));
            fill_polygon(s,
                         {{x0, 16},
                          {x0 + 1, 12 - h / 2},
                          {x0 + 3, 8 - h},
                          {x0 + 5, 11 - h / 2},
                          {x0 + 7, 6 - h / 2 + 3},
                          {x0 + 8, 16}},
                         m.hazard_light);
            fill_polygon(s,
                         {{x0 + 2, 16}, {x0 + 3, 13 - h / 2}, {x0 + 4, 11 - h / 2}, {x0 + 6, 16}},
                         m.bloom);
        } else {
            fill_polygon(s, {{x0, 9}, {x0 + 3, 1}, {x0 + 4, 1}, {x0 + 7, 9}}, m.hazard);
            draw_line(s, x0 + 3, 2, x0 + 1, 8, m.bloom);
            draw_line(s, x0 + 4, 2, x0 + 6, 8, shade(m.hazard, 70));
            if (k == frame) {  // the glint runs along the row
                put_px(s, x0 + 3, 1, WHITE);
                put_px(s, x0 + 3, 2, WHITE);
                put_px(s, x0 + 2, 2, m.bloom);
            }
            fill_rect(s, x0, 9, 8, 7, shade(m.stone_dark, 90));
            fill_rect(s, x0, 9, 8, 1, shade(m.stone, 110));
            put_px(s, x0 + 2, 12, m.stone_dark);
            put_px(s, x0 + 6, 14, m.stone);
        }
    }
    if (flames) {
        for (int y = 12; y < 16; y++)
            for (int x = 0; x < 32; x++)
                if (get_px(s, x, y) == MAGENTA) put_px(s, x, y, m.hazard);
    }
    Canvas out = s;
    add_outline(out, m.ink);
    return out;
}

int colour_distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Spikes in hot red, or in the world's pale hazard colour where the ground itself is warm:
// whichever stands farther from the ground's surface.
Rgb hazard_ink(const Material& m) {
    Rgb red = mix(m.hazard, rgb(255, 40, 40), 210), pale = mix(m.hazard_light, WHITE, 60);
    return colour_distance(red, m.cap) >= colour_distance(pale, m.cap) ? red : pale;
}

// The low hazard strip (32x8, frame 0-3), repeating every 8 pixels.
Canvas draw_hazard_strip(const Material& m, int frame) {
    Canvas s = make_canvas(32, 8, MAGENTA);
    for (int x = 0; x < 32; x++) {
        int px = x & 7;
        switch (m.decor) {
            case DECOR_LAVA:
            case DECOR_SWAMP: {
                // a bubbling pool: the surface line bobs, bubbles rise
                int top = 2 + ((isin((px * 64 + frame * 128) & 511) + 1024) >> 10);
                // it glows: a white-hot skin over a bright body
                for (int y = top; y < 8; y++)
                    put_px(s, x, y,
                           y == top ? mix(m.hazard_light, WHITE, 140)
                                    : mix(m.hazard_light, m.hazard, std::min(255, (y - top) * 70)));
                if (px == (frame * 2) % 8) put_px(s, x, 4 + (frame & 1), m.bloom);
                break;
            }
            default: {
                // a bed of short spikes, a glint stepping along
                // a bed of short spikes, hot red against any ground, a glint stepping along
                int h = px < 4 ? px : 7 - px;
                const Rgb hot = hazard_ink(m);
                for (int y = 6 - 2 * h; y < 8; y++)
                    put_px(s, x, y, y >= 6 ? rgb(120, 16, 20) : y < 3 ? mix(hot, WHITE, 110) : hot);
                if (h == 3) put_px(s, x, 0, ((x >> 3) == frame) ? WHITE : m.bloom);
                break;
            }
        }
    }
    add_outline(s, m.ink);
    return s;
}

// ---- decorations, drawn whole in a (w x h) cell box on magenta
void draw_leaf_ball(Canvas& c, int cx, int cy, int r, const Material& m) {
    fill_circle(c, cx, cy, r, m.leaf_dark);
    fill_circle(c, cx - r / 4, cy - r / 4, r * 3 / 4, m.leaf);
    if (r > 2) put_px(c, cx - r / 2, cy - r / 2, shade(m.leaf, 130));
}

// Gives every cell of an object's box some of the object: a cell left empty grows a plant (or a
// crystal, a flame, a spike) on a stalk that reaches down to the object or the box's foot.
bool cell_empty(const Canvas& d, int cx, int cy) {
    for (int y = cy; y < cy + 8; y++)
        for (int x = cx; x < cx + 8; x++)
            if (get_px(d, x, y) != MAGENTA) return false;
    return true;
}

void fill_empty_cells(Canvas& d, const Material& m, bool hazard, uint32_t seed) {
    for (int cy = 0; cy < d.h; cy += 8)
        for (int cx = 0; cx < d.w; cx += 8) {
            if (!cell_empty(d, cx, cy)) continue;
            int x = cx + 2 + int(hash3(seed, cx, cy) % 4),
                top = cy + 2 + int(hash3(seed, cy, cx) % 3);
            int foot = top;
            while (foot < d.h - 1 && get_px(d, x, foot + 1) == MAGENTA) foot++;
            if (hazard) {
                fill_polygon(d, {{x - 2, foot + 1}, {x, top - 1}, {x + 2, foot + 1}}, m.hazard);
                put_px(d, x, top, m.bloom);
                continue;
            }
            switch (m.decor) {
                case DECOR_CAVE:
                    fill_polygon(d,
                                 {{x - 2, foot + 1},
                                  {x - 2, top + 2},
                                  {x, top},
                                  {x + 2, top + 2},
                                  {x + 2, foot + 1}},
                                 m.bloom);
                    draw_line(d, x, top + 1, x, foot, shade(m.bloom, 140));
                    break;
                case DECOR_LAVA:  // a basalt spire with a glowing seam
                    fill_polygon(d, {{x - 2, foot + 1}, {x, top}, {x + 2, foot + 1}}, m.leaf);
                    draw_line(d, x, top + 2, x - 1, foot, m.bloom);
                    break;
                case DECOR_DESERT:
                    fill_rect(d, x - 1, top + 1, 3, foot - top, m.leaf);
                    fill_ellipse(d, x, top + 1, 1, 1, m.leaf);
                    put_px(d, x, top, m.bloom);
                    break;
                case DECOR_SNOW:  // a small snowy fir
                    fill_polygon(d, {{x, top}, {x + 3, top + 5}, {x - 3, top + 5}}, m.leaf);
                    draw_line(d, x, top + 5, x, foot, rgb(110, 70, 40));
                    draw_line(d, x - 1, top + 2, x + 1, top + 2, m.bloom);
                    break;
                case DECOR_SWAMP:  // a cattail
                    draw_line(d, x, foot, x, top + 1, m.leaf);
                    fill_rect(d, x - 1, top + 1, 3, 4, rgb(110, 70, 40));
                    break;
                case DECOR_SAVANNAH:  // tall grass blades
                    draw_line(d, x, foot, x - 1, top, m.cap);
                    draw_line(d, x + 1, foot, x + 2, top + 2, m.cap_dark);
                    break;
                default:  // a flower on a stem
                    draw_line(d, x, foot, x, top + 2, m.leaf_dark);
                    put_px(d, x + 1, top + 4, m.leaf);
                    for (Point q : std::array<Point, 4>{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}})
                        put_px(d, x + q.x, top + 1 + q.y,
                               (seed + unsigned(cx)) % 2 ? m.bloom : rgb(240, 90, 110));
                    put_px(d, x, top + 1, rgb(250, 240, 200));
                    break;
            }
        }
}

Canvas draw_decor(const Material& m, int wc, int hc, uint32_t seed) {
    int w = wc * 8, h = hc * 8;
    Canvas d = make_canvas(w, h, MAGENTA);
    Prng rng{seed * 7919 + 17};
    switch (m.decor) {
        case DECOR_MEADOW:
        case DECOR_SNOW:
        case DECOR_TEST: {
            if (hc >= 3 && wc <= 5) {  // a pine
                int cx = w / 2;
                fill_rect(d, cx - 1, h - 7, 3, 7, rgb(110, 70, 40));
                for (int t = 0; t < 3; t++) {
                    int ty = 1 + t * (h - 8) / 3, by = ty + (h - 6) / 2;
                    int half = 3 + t * (w / 2 - 2) / 3;
                    fill_polygon(d, {{cx, ty}, {cx + half, by}, {cx - half, by}},
                                 t % 2 ? m.leaf_dark : m.leaf);
                    if (m.decor == DECOR_SNOW)
                        draw_line(d, cx - half / 2, ty + (by - ty) / 2, cx + half / 3,
                                  ty + (by - ty) / 3, m.bloom);
                }
            } else {  // bushes along the box, with flowers or snow caps
                int n = std::max(1, w / 10);
                for (int i = 0; i < n; i++) {
                    int r = std::min(h / 2 + 1, 4 + prng_range(rng, 0, 3));
                    int cx = (2 * i + 1) * w / (2 * n);
                    draw_leaf_ball(d, cx, h - r, r, m);
                    if (m.decor == DECOR_SNOW) {
                        fill_ellipse(d, cx - 1, h - 2 * r + 1, r * 2 / 3, 2, m.bloom);
                    } else {
                        put_px(d, cx + prng_range(rng, -r / 2, r / 2),
                               h - r - prng_range(rng, 0, r / 2), m.bloom);
                        put_px(d, cx + prng_range(rng, -r / 2, r / 2), h - prng_range(rng, 2, r),
                               rgb(240, 90, 110));
                    }
                }
            }
            break;
        }
        case DECOR_CAVE: {  // crystal clusters and stalagmites
            int n = std::max(1, w / 7);
            for (int i = 0; i < n; i++) {
                int cx = (2 * i + 1) * w / (2 * n) + prng_range(rng, -2, 2);
                int ch = std::min(h - 1, 5 + prng_range(rng, 0, h - 4));
                Rgb col = i % 2 ? m.leaf : m.bloom;
                int half = 2 + prng_range(rng, 0, 1);
                fill_polygon(d,
                             {{cx - half, h},
                              {cx - half, h - ch + 2},
                              {cx, h - ch},
                              {cx + half, h - ch + 2},
                              {cx + half, h}},
                             col);
                draw_line(d, cx, h - ch + 1, cx, h - 1, shade(col, 140));
                fill_rect(d, cx + 1, h - ch + 3, half - 1, ch - 3, shade(col, 70));
            }
            break;
        }
        case DECOR_LAVA: {  // charred rocks with glowing cracks, a dead tree when tall
            if (hc >= 3 && wc <= 5) {
                int cx = w / 2;
                fill_rect(d, cx - 1, 4, 3, h - 4, m.leaf_dark);
                draw_line(d, cx, h / 2, cx - w / 3, h / 4, m.leaf_dark);
                draw_line(d, cx, h / 3, cx + w / 3, 3, m.leaf_dark);
                draw_line(d, cx + 1, h / 2 + 3, cx + w / 3, h / 2 - 2, m.leaf_dark);
            } else {
                int n = std::max(1, w / 9);
                for (int i = 0; i < n; i++) {
                    int cx = (2 * i + 1) * w / (2 * n);
                    int r = std::min(h - 1, 3 + prng_range(rng, 0, 3));
                    fill_ellipse(d, cx, h - r / 2 - 1, r + 1, r, m.leaf);
                    fill_ellipse(d, cx + 1, h - r / 2, r, r - 1, m.leaf_dark);
                    draw_line(d, cx - r / 2, h - 2, cx, h - r, m.bloom);
                }
            }
            break;
        }
        case DECOR_DESERT: {  // cacti and bleached rocks
            int n = std::max(1, w / 12);
            for (int i = 0; i < n; i++) {
                int cx = (2 * i + 1) * w / (2 * n);
                if ((i + seed) % 3 != 2 && h >= 12) {
                    int top = std::max(1, h - 6 - prng_range(rng, 4, h));
                    fill_rect(d, cx - 2, top + 2, 5, h - top - 2, m.leaf);
                    fill_ellipse(d, cx, top + 2, 2, 2, m.leaf);
                    fill_rect(d, cx + 1, top + 2, 1, h - top - 2, m.leaf_dark);
                    int ay = top + (h - top) / 3;
                    fill_rect(d, cx - 6, ay, 4, 2, m.leaf);
                    fill_rect(d, cx - 6, ay - 4, 2, 4, m.leaf);
                    fill_rect(d, cx + 3, ay + 2, 3, 2, m.leaf);
                    fill_rect(d, cx + 5, ay - 2, 2, 4, m.leaf);
                    put_px(d, cx, top, m.bloom);
                } else {
                    fill_ellipse(d, cx, h - 3, 5, 3, m.hazard);
                    fill_ellipse(d, cx + 1, h - 2, 4, 2, shade(m.hazard, 80));
                }
            }
            break;
        }
        case DECOR_SAVANNAH: {
            if (hc >= 3 && wc <= 6) {  // an acacia: flat crown on a thin bent trunk
                int cx = w / 2;
                draw_line(d, cx, h - 1, cx - 1, h / 2, rgb(90, 60, 34));
                draw_line(d, cx + 1, h - 1, cx, h / 2, rgb(90, 60, 34));
                draw_line(d, cx, h / 2, cx - w / 4, 6, rgb(90, 60, 34));
                draw_line(d, cx, h / 2, cx + w / 4, 6, rgb(90, 60, 34));
                fill_ellipse(d, cx, 4, w / 2 - 1, 3, m.leaf_dark);
                fill_ellipse(d, cx - 1, 3, w / 2 - 3, 2, m.leaf);
            } else {  // tall golden grass
                for (int x = 0; x < w; x += 2) {
                    int gh = std::min(h, 4 + int(hash3(seed, x, 3) % unsigned(std::max(1, h - 3))));
                    Rgb col = (x / 2) % 3 == 0 ? m.cap_dark : m.cap;
                    draw_line(d, x, h - 1, x + (x % 4 == 0 ? 1 : -1), h - gh, col);
                }
            }
            break;
        }
        case DECOR_SWAMP: {  // reeds with cattails and pale mushrooms
            for (int x = 1; x < w; x += 3) {
                int rh = std::min(h - 1, 5 + int(hash3(seed, x, 1) % unsigned(std::max(1, h - 4))));
                draw_line(d, x, h - 1, x + (x % 2), h - rh, (x / 3) % 2 ? m.leaf : m.leaf_dark);
                if (rh > 8 && x % 2 == 1) fill_rect(d, x, h - rh, 2, 3, rgb(110, 70, 40));
            }
            if (w >= 16) {
                int cx = w / 2 + prng_range(rng, -3, 3);
                fill_rect(d, cx, h - 4, 2, 4, rgb(230, 220, 200));
                fill_ellipse(d, cx + 1, h - 4, 3, 2, m.bloom);
            }
            break;
        }
    }
    fill_empty_cells(d, m, false, seed);
    add_outline(d, m.ink);
    return d;
}

// A platform or block object of (w x h) cells: stone with a cap and a rim.
Canvas draw_solid_object(const Material& m, int wc, int hc, uint32_t seed) {
    int w = wc * 8, h = hc * 8;
    Canvas o = make_canvas(w, h, MAGENTA);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int n = noise_fbm(seed, x, y, 8, 2, 0);
            Rgb base = hc == 1 ? m.stone : mix(m.soil_a, m.soil_b, n);
            if (hc == 1) base = mix(m.stone, m.stone_dark, n / 2);
            put_px(o, x, y, base);
        }
    // stone seams on taller objects
    if (hc > 1)
        for (int y = 8; y < h; y += 8)
            for (int x = 0; x < w; x++)
                if (hash3(seed, x / 6, y) % 3 == 0) put_px(o, x, y, shade(m.soil_b, 70));
    // cap along the top
    for (int x = 0; x < w; x++) {
        int depth = 2 + int(hash3(seed + 3, x, 0) % 2);
        for (int y = 0; y < depth; y++)
            put_px(o, x, y, y == 0 ? shade(m.cap, 118) : y == depth - 1 ? m.cap_dark : m.cap);
    }
    // rim: light left, dark right and bottom, rounded top corners
    fill_rect(o, 0, 0, 1, h, m.ink);
    fill_rect(o, w - 1, 0, 1, h, m.ink);
    fill_rect(o, 0, h - 1, w, 1, m.ink);
    fill_rect(o, 1, h - 2, w - 2, 1, shade(hc == 1 ? m.stone_dark : m.soil_b, 80));
    put_px(o, 0, 0, MAGENTA);
    put_px(o, w - 1, 0, MAGENTA);
    put_px(o, 1, 0, m.ink);
    put_px(o, w - 2, 0, m.ink);
    return o;
}

// A hazard object: a cluster of spikes (flames in the lava world) rising from the bottom row,
// tallest in the middle.
Canvas draw_hazard_object(const Material& m, int wc, int hc) {
    int w = wc * 8, h = hc * 8;
    Canvas o = make_canvas(w, h, MAGENTA);
    int n = wc * 2;
    for (int i = 0; i < n; i++) {
        int cx = 2 + i * 4;
        int dist = std::abs(2 * cx - w);
        int sh = std::max(6, h - dist * h / (w + 4));
        Rgb col = m.decor == DECOR_LAVA ? (i % 2 ? m.hazard : m.hazard_light) : m.hazard;
        fill_polygon(o, {{cx - 3, h}, {cx, h - sh}, {cx + 1, h - sh}, {cx + 4, h}}, col);
        draw_line(o, cx, h - sh + 1, cx - 2, h - 2, m.bloom);
    }
    fill_rect(o, 0, h - 3, w, 3, m.decor == DECOR_LAVA ? m.hazard : m.stone_dark);
    fill_empty_cells(o, m, true, uint32_t(wc * 31 + hc));
    add_outline(o, m.ink);
    return o;
}

// ---- the sheet
struct Group {
    int code = 0;  // top-left code
    int w = 0, h = 0;
};

bool special_code(int code) {
    if (code >= 1 && code <= 3) return true;                                      // bricks
    if (code >= 4 && code <= 11) return true;                                     // crumble, liquid
    if ((code >= 40 && code <= 47) || (code >= 80 && code <= 87)) return true;    // blocks, ruby
    if ((code >= 77 && code <= 79) || (code >= 117 && code <= 119)) return true;  // raised block
    if ((code >= 60 && code <= 63) || (code >= 100 && code <= 103)) return true;  // spike block
    if (code >= 106 && code <= 109) return true;                                  // hazard strip
    if ((code >= 120 && code <= 133) || (code >= 160 && code <= 173) ||
        (code >= 200 && code <= 213))
        return true;                                             // ground
    if (code == 159 || code == 199 || code == 239) return true;  // never drawn as tiles
    return false;
}

// Objects of a world: the patterns that are not special, merged where they overlap.
std::vector<Group> object_groups(int world) {
    std::vector<Group> groups;
    for (int p = 0; p < BLOCK_PATTERN_COUNT; p++) {
        const BlockPattern& bp = block_patterns[world][p];
        if (bp.first_code == 0) break;
        if (bp.first_code >= 240 || special_code(bp.first_code)) continue;
        Group g{bp.first_code, bp.width, bp.height};
        // merge with every group it touches
        bool merged = true;
        while (merged) {
            merged = false;
            for (size_t i = 0; i < groups.size(); i++) {
                const Group& o = groups[i];
                int ax0 = g.code % 40, ay0 = g.code / 40, bx0 = o.code % 40, by0 = o.code / 40;
                if (ax0 < bx0 + o.w && bx0 < ax0 + g.w && ay0 < by0 + o.h && by0 < ay0 + g.h) {
                    int x0 = std::min(ax0, bx0), y0 = std::min(ay0, by0);
                    int x1 = std::max(ax0 + g.w, bx0 + o.w), y1 = std::max(ay0 + g.h, by0 + o.h);
                    g = Group{y0 * 40 + x0, x1 - x0, y1 - y0};
                    groups.erase(groups.begin() + long(i));
                    merged = true;
                    break;
                }
            }
        }
        groups.push_back(g);
    }
    return groups;
}

int group_class(int world, const Group& g) {
    int solid = 0, hazard = 0, front = 0;
    for (int dy = 0; dy < g.h; dy++)
        for (int dx = 0; dx < g.w; dx++) {
            int code = g.code + dx + 40 * dy;
            if (code >= 240) continue;
            int cls = tile_attributes[world][code];
            if (cls == TILE_SOLID || cls == TILE_ENTRANCE || cls == TILE_CRUMBLE) solid++;
            if (cls == TILE_HAZARD) hazard++;
            if (tile_planes[world][code]) front++;
        }
    if (hazard > 0 && hazard * 2 >= solid) return TILE_HAZARD;
    if (solid > 0) return TILE_SOLID;
    return TILE_EMPTY;
}

void blit_group(Canvas& sheet, const Canvas& art, const Group& g) {
    blit(sheet, art, cell_x(g.code), cell_y(g.code));
}

}  // namespace

// Sheet 0-7: the tilesets of worlds 1-7 and of the test level; 8: the run folder's test sheet.
Canvas draw_tile_sheet(int sheet) {
    const Material& m = materials[sheet];
    int world = sheet < WORLD_TABLE_COUNT ? sheet : WORLD_TABLE_COUNT - 1;
    uint32_t seed = uint32_t(1000 + 97 * sheet);
    Canvas c = make_canvas(SHEET_W, SHEET_H, MAGENTA);
    std::array<bool, 240> painted{};

    // objects of the block patterns
    for (const Group& g : object_groups(world)) {
        int cls = group_class(world, g);
        uint32_t s = seed + uint32_t(g.code);
        if (cls == TILE_SOLID)
            blit_group(c, draw_solid_object(m, g.w, g.h, s), g);
        else if (cls == TILE_HAZARD)
            blit_group(c, draw_hazard_object(m, g.w, g.h), g);
        else
            blit_group(c, draw_decor(m, g.w, g.h, s), g);
        for (int dy = 0; dy < g.h; dy++)
            for (int dx = 0; dx < g.w; dx++)
                if (g.code + dx + 40 * dy < 240) painted[size_t(g.code + dx + 40 * dy)] = true;
    }

    // ground: surface cells, the body below, step blocks
    for (int code = 120; code <= 133; code++) paint_top(c, m, code, seed);
    for (int code = 160; code <= 169; code++) paint_top(c, m, code, seed);
    for (int code = 170; code <= 173; code++)
        paint_block(c, m, cell_x(code), cell_y(code), 8, 8, seed + uint32_t(code));
    for (int code = 200; code <= 213; code++) paint_fill(c, m, code, seed);
    // pit rims (the ground's side falls away into the pit) and the dark depth of a pit
    paint_rim(c, m, 120, seed, true, true);
    paint_rim(c, m, 121, seed, false, true);
    paint_rim(c, m, 122, seed, true, false);
    paint_rim(c, m, 123, seed, false, false);
    paint_depth(c, m, 200, true);
    paint_depth(c, m, 207, false);

    // bricks: one course of three cells (two stacked courses make a brick)
    paint_brick_row(c, m, 8, 0, 24);
    // crumbling floor: cracked planks
    for (int code = 4; code <= 5; code++) {
        int x0 = cell_x(code);
        fill_rect(c, x0, 0, 8, 6, shade(m.stone, 90));
        fill_rect(c, x0, 0, 8, 1, shade(m.stone, 125));
        fill_rect(c, x0, 5, 8, 1, m.stone_dark);
        draw_line(c, x0 + 2 + (code & 1), 1, x0 + 4, 4, m.ink);
        fill_rect(c, x0, 6, 8, 2, MAGENTA);
        put_px(c, x0 + 1, 6, m.stone_dark);
        put_px(c, x0 + 6, 6, m.stone_dark);
    }
    // code 7: a lone solid block
    paint_block(c, m, cell_x(7), 0, 8, 8, seed + 7);

    // ruby, bonus block, used and raised used block in their cells
    blit(c, draw_ruby(0), cell_x(43), cell_y(43));
    blit(c, draw_bonus_block(0), cell_x(45), cell_y(45));
    Canvas used = draw_used_block();
    blit(c, used, cell_x(40), cell_y(40));
    // the raised look sits two pixels higher: its top cut, the bottom open
    Canvas raised = make_canvas(24, 16, MAGENTA);
    blit(raised, used, 0, -2);
    fill_rect(c, cell_x(77), cell_y(77), 24, 16, MAGENTA);
    blit(c, raised, cell_x(77), cell_y(77));

    // spike block and hazard strip, frame 0 in their cells
    Canvas spikes0 = draw_spike_block(m, 0);
    blit(c, spikes0, cell_x(60), cell_y(60));
    blit(c, draw_hazard_strip(m, 0), cell_x(106), cell_y(106));

    // leftover codes: solid cells as blocks, hazards as spikes, front-plane cells as tufts
    for (int code = 12; code < 240; code++) {
        if (painted[size_t(code)] || special_code(code)) continue;
        int cls = tile_attributes[world][code];
        if (cls == TILE_SOLID || cls == TILE_ENTRANCE || cls == TILE_CRUMBLE) {
            paint_block(c, m, cell_x(code), cell_y(code), 8, 8, seed + uint32_t(code));
            if (cls == TILE_ENTRANCE) {  // a faint mark on the hidden entrance
                put_px(c, cell_x(code) + 3, cell_y(code) + 3, shade(m.stone, 120));
                put_px(c, cell_x(code) + 4, cell_y(code) + 4, shade(m.stone, 120));
            }
        } else if (cls == TILE_HAZARD) {
            blit(c, draw_hazard_object(m, 1, 1), cell_x(code), cell_y(code));
        } else if (tile_planes[world][code]) {
            blit(c, draw_decor(m, 1, 1, seed + uint32_t(code)), cell_x(code), cell_y(code));
        }
    }

    // ---- the rows below the codes
    // brick smash frames: 240-251 over 280-291, four frames of 24x16 at x 24k
    for (int k = 0; k < 4; k++) {
        Canvas brick = make_canvas(24, 16, MAGENTA);
        paint_brick_row(brick, m, 0, 0, 24);
        paint_brick_row(brick, m, 0, 8, 24);
        Canvas f = make_canvas(24, 16, MAGENTA);
        if (k == 0) {
            f = brick;
            draw_line(f, 6, 0, 11, 8, m.ink);
            draw_line(f, 11, 8, 9, 15, m.ink);
            draw_line(f, 11, 8, 18, 5, m.ink);
        } else {
            // pieces fly apart and shrink
            int spread = 2 * k, size = 8 - 2 * k;
            Prng rng{uint32_t(50 + k)};
            for (int py = 0; py < 2; py++)
                for (int px = 0; px < 3; px++) {
                    int sx = px * 8, sy = py * 8;
                    int dx = (px - 1) * spread + prng_range(rng, -1, 1),
                        dy = (py == 0 ? -spread : spread / 2);
                    Canvas piece =
                        crop(brick, sx + (8 - size) / 2, sy + (8 - size) / 2, size, size);
                    blit(f, piece, sx + (8 - size) / 2 + dx, sy + (8 - size) / 2 + dy + k);
                }
            if (k == 3)
                for (int i = 0; i < 6; i++)
                    put_px(f, 2 + i * 4, 4 + (i * 5) % 9, shade(m.brick, 130));
        }
        blit(c, f, 24 * k, 48);
    }
    // crumbling frames 320-325 at (8i, 64)
    for (int i = 0; i < 6; i++) {
        Canvas f = crop(c, cell_x(4), 0, 8, 8);
        for (int k = 0; k <= i; k++) draw_line(f, (k * 3) % 8, 0, (k * 5 + 2) % 8, 5, m.ink);
        if (i >= 3) {
            Canvas g = make_canvas(8, 8, MAGENTA);
            blit(g, f, 0, i - 2);
            for (int x = (i * 3) % 4; x < 8; x += 3) fill_rect(g, x, 0, 1, 8, MAGENTA);
            f = g;
        }
        blit(c, f, 8 * i, 64, false);
    }
    // bonus block frames
    for (int j = 0; j < 9; j++) blit(c, draw_bonus_block(j), 96 + 24 * j, 48, false);
    // hazard strip frames
    for (int j = 0; j < 4; j++) blit(c, draw_hazard_strip(m, j), 96 + 32 * j, 64, false);
    // ruby frames
    for (int j = 0; j < 10; j++) blit(c, draw_ruby(j), 16 * j, 72, false);
    // spike block frames
    for (int j = 0; j < 4; j++) blit(c, draw_spike_block(m, j), 160 + 32 * j, 72, false);
    return c;
}

std::vector<ZdaEntry> make_tile_entries() {
    std::vector<ZdaEntry> entries;
    for (int w = 1; w <= 8; w++)
        entries.push_back(
            picture_entry("world" + std::to_string(w) + "_tiles", draw_tile_sheet(w - 1)));
    return entries;
}

ZdaEntry make_test_tile_file() {
    return picture_entry("test", draw_tile_sheet(8));
}
