// What the bosses throw: the frost giant's ice texture (painted into its spiked discs by the
// game), the crystal mole's spinning shards and the thunder lion's bouncing seed pods.
#include "boss_art.h"
#include "platform/boss_sheets.h"

// Frosted ice: pale blue noise crossed by bright crystal streaks; opaque everywhere and
// repeating across its width, so the game can slide it through the disc.
Canvas draw_zurav_texture() {
    const StripLayout& lay = zurav_texture;
    Canvas c = make_canvas(lay.frame_w, lay.frame_h, WHITE);
    const Rgb deep = rgb(90, 150, 220), pale = rgb(200, 230, 255), glint = rgb(250, 254, 255);
    for (int y = 0; y < lay.frame_h; y++)
        for (int x = 0; x < lay.frame_w; x++) {
            int n = noise_fbm(4101, x, y, 8, 3, lay.frame_w);
            Rgb p = mix(deep, pale, n);
            // diagonal cracks through the ice
            if ((x + 2 * y) % 23 == 0 || (3 * x - y + 400) % 37 == 0) p = glint;
            put_px(c, x, y, p);
        }
    return c;
}

static Canvas paint_strip(const std::vector<Grid>& frames, const Palette& palette) {
    constexpr int side = BOSS_WEAPON_SIDE;
    Canvas strip = make_canvas(side * int(frames.size()), side, MAGENTA);
    for (size_t i = 0; i < frames.size(); i++)
        blit(strip, paint_grid(frames[i], palette), side * int(i), 0);
    return strip;
}

// A violet crystal shard turning end over end.
static Canvas draw_crystal_shards() {
    const Palette palette = {{'k', rgb(30, 10, 50)},
                             {'v', rgb(140, 60, 220)},
                             {'w', rgb(200, 140, 255)},
                             {'W', rgb(250, 230, 255)}};
    std::vector<Grid> frames;
    for (int f = 0; f < BOSS_WEAPON_FRAMES; f++) {
        Grid g = make_grid(BOSS_WEAPON_SIDE, BOSS_WEAPON_SIDE);
        int a = f * 32;  // an eighth of a turn per frame
        auto at = [&](int r, int turn) {
            return Point{16 + icos((a + turn) & 511) * r / 1024,
                         16 + isin((a + turn) & 511) * r / 1024};
        };
        Point tip = at(14, 0), tail = at(14, 256), side1 = at(7, 128), side2 = at(7, 384);
        grid_fill_polygon(g, {tip, side1, tail, side2}, 'v');
        grid_fill_polygon(g, {tip, side1, Point{16, 16}}, 'w');
        grid_fill_polygon(g, {at(9, 0), at(3, 128), Point{16, 16}}, 'W');
        grid_outline(g, 'k');
        frames.push_back(g);
    }
    return paint_strip(frames, palette);
}

// A round seed pod bristling with thorns, rolling a quarter of a turn per frame.
static Canvas draw_seed_pods() {
    const Palette palette = {{'k', rgb(40, 24, 10)},    {'g', rgb(120, 140, 40)},
                             {'G', rgb(180, 200, 80)},  {'d', rgb(80, 90, 24)},
                             {'t', rgb(230, 210, 150)}, {'s', rgb(150, 90, 40)}};
    std::vector<Grid> frames;
    for (int f = 0; f < BOSS_WEAPON_FRAMES; f++) {
        Grid g = make_grid(BOSS_WEAPON_SIDE, BOSS_WEAPON_SIDE);
        for (int i = 0; i < 8; i++) {  // the thorns
            int a = (f * 16 + i * 64) & 511;
            Point base1 = {16 + icos((a - 20) & 511) * 9 / 1024,
                           16 + isin((a - 20) & 511) * 9 / 1024};
            Point base2 = {16 + icos((a + 20) & 511) * 9 / 1024,
                           16 + isin((a + 20) & 511) * 9 / 1024};
            Point tip = {16 + icos(a) * 14 / 1024, 16 + isin(a) * 14 / 1024};
            grid_fill_polygon(g, {base1, tip, base2}, 't');
        }
        grid_shaded_ellipse(g, 16, 16, 10, 10, 'g', 'G', 'd');
        for (int i = 0; i < 3; i++) {  // seams that show the roll
            int a = (f * 16 + i * 170) & 511;
            grid_line(g, 16, 16, 16 + icos(a) * 8 / 1024, 16 + isin(a) * 8 / 1024, 1, 's');
        }
        grid_outline(g, 'k');
        frames.push_back(g);
    }
    return paint_strip(frames, palette);
}

Canvas draw_boss_weapon(int boss) {
    return boss == 2 ? draw_crystal_shards() : draw_seed_pods();
}
