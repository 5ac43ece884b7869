// The background archives: "back0" (the worlds' stage backgrounds, 720x300 for the parallax
// scroll), "back1" (the bonus stages' background, the five skies and the trainer's logo,
// texture and tunnel table) and "back2" (the boss arenas, 320x240); and the test mode's
// "testbck.bmp". Everything is drawn from a few numbers per picture: a sky gradient, up to four
// silhouette layers that get hazier with distance, and noise.
#include <algorithm>
#include <array>

#include "art.h"
#include "canvas.h"
#include "dataset.h"
#include "scenery.h"

namespace {

// Gives the row where a layer's silhouette begins at column x (smaller is higher). The noise is
// sampled on a fixed row, so it acts as a one-dimensional height profile, and the formulas below
// treat it as 0..255. The result is base - amp*n/255, so n = 0 sits on l.base and n = 255 reaches
// l.base - l.amp.
int ridge_y(const Layer& l, uint32_t seed, int x, int period) {
    int n = noise_fbm(seed, x, 7, l.cell, 3, period);
    if (l.shape == SHAPE_PEAKS) {
        // ridged noise: sharp crests
        int r = 255 - std::abs(2 * n - 255);
        // Folding the noise about its middle and squaring it gives sharp crests. For n = 127, r =
        // 254, giving 253, a crest; for n = 64, r = 128, giving 64, a slope.
        n = (r * r) / 255;
    } else if (l.shape == SHAPE_DUNES) {
        // Dunes average the noise with a sine wave whose period is cell*4 columns, scaled to about
        // 0..256. The max(1, ...) keeps the divisor nonzero when cell is 0.
        n = (n + ((isin((x * 512 / std::max(1, l.cell * 4)) & 511) + 1024) >> 3)) / 2;
    } else if (l.shape == SHAPE_FLAT) {
        // Flat layers keep a third of the noise, so they rise at most amp/3 above their base.
        n /= 3;
    }
    return l.base - l.amp * n / 255;
}

}  // namespace

// Draws one tree of the kinds numbered in Scene's trees field, growing upward from the ground row
// at x. Every part scales with size. Any other kind, including 0, draws nothing.
void draw_tree(Canvas& c, int kind, int x, int ground, int size, Rgb col) {
    switch (kind) {
        case 1:  // pine
            fill_polygon(c,
                         {{x, ground - size * 3},
                          {x + size, ground - size / 2},
                          {x - size, ground - size / 2}},
                         col);
            fill_rect(c, x - 1, ground - size / 2, 2, size / 2 + 1, col);
            break;
        case 2:  // acacia
            draw_line(c, x, ground, x - 1, ground - size * 2, col);
            draw_line(c, x + 1, ground, x, ground - size * 2, col);
            // The two branches fork 2 rows below the trunk's top and end at the crown's centre
            // height, size columns to either side.
            draw_line(c, x, ground - size * 2 + 2, x - size, ground - size * 3, col);
            draw_line(c, x, ground - size * 2 + 2, x + size, ground - size * 3, col);
            // The crown is always at least 2 rows high, even for small sizes.
            fill_ellipse(c, x, ground - size * 3, size * 2, std::max(2, size / 2), col);
            break;
        case 3:  // swamp tree: leaning trunk, drooping crown
            fill_polygon(c,
                         {{x - 2, ground},
                          {x + 2, ground},
                          {x + size / 2 + 1, ground - size * 3},
                          {x + size / 2 - 2, ground - size * 3}},
                         col);
            fill_ellipse(c, x + size / 2, ground - size * 3, size + 2, size / 2 + 2, col);
            // Hanging strands every 3 columns across the crown. Their length varies by k&3, which
            // stays in 0..3 for negative k too.
            for (int k = -size; k <= size; k += 3)
                draw_line(c, x + size / 2 + k, ground - size * 3, x + size / 2 + k,
                          ground - size * 2 - (k & 3), col);
            break;
        case 4:  // cactus
            // The trunk is 4 wide and size*2 tall. The left arm sits at height size, and the right
            // arm sits 2 rows higher, so the two arms are not mirror images.
            fill_rect(c, x - 2, ground - size * 2, 4, size * 2, col);
            fill_rect(c, x - 6, ground - size, 4, 2, col);
            fill_rect(c, x - 6, ground - size - 5, 2, 6, col);
            fill_rect(c, x + 2, ground - size - 2, 4, 2, col);
            fill_rect(c, x + 4, ground - size - 7, 2, 6, col);
            break;
        default:
            break;
    }
}

// Paints a whole scene in back-to-front order: sky gradient, stars, sun glow, haze or cave rock,
// then layers from far to near, with trees on the nearest two. Every random choice comes from
// seed, so the same Scene, size and seed always give the same picture.
Canvas draw_scene(const Scene& s, int w, int h, uint32_t seed) {
    Canvas c = make_canvas(w, h, s.sky_top);
    // The sky has two gradient bands that meet 5/12 of the way down: at row 125 in a 300-high
    // picture, at row 100 in a 240-high one.
    int mid = h * 5 / 12;
    fill_gradient_v(c, 0, 0, w, mid, s.sky_top, s.sky_mid);
    fill_gradient_v(c, 0, mid, w, h - mid, s.sky_mid, s.sky_bottom);
    // stars
    Prng rng{seed};
    for (int i = 0; i < s.stars; i++) {
        int x = prng_range(rng, 0, w - 1), y = prng_range(rng, 0, h / 2);
        int b = prng_range(rng, 120, 255);
        put_px(c, x, y, mix(get_px(c, x, y), s.star_colour, b));
        // The brightest stars (b above 240) also tint the pixel to their right and the one below
        // at strength 120, so they read as small crosses.
        if (b > 240) {
            put_px(c, x + 1, y, mix(get_px(c, x + 1, y), s.star_colour, 120));
            put_px(c, x, y + 1, mix(get_px(c, x, y + 1), s.star_colour, 120));
        }
    }
    // sun or moon with a soft glow
    if (s.sun_r > 0) {
        // The glow is a set of rings 2 pixels thick, from 3*sun_r in to just outside the disc.
        // Each ring is tinted toward the sun colour more strongly as it closes in. For sun_r = 20,
        // r runs 60, 58 ... 22 and t rises 0, 2 ... 38.
        for (int r = s.sun_r * 3; r > s.sun_r; r -= 2) {
            int t = 40 * (s.sun_r * 3 - r) / (s.sun_r * 2);
            for (int y = s.sun_y - r; y <= s.sun_y + r; y++)
                for (int x = s.sun_x - r; x <= s.sun_x + r; x++) {
                    int dx = x - s.sun_x, dy = y - s.sun_y;
                    // The test keeps only pixels in the band between radius r-2 (exclusive) and r
                    // (inclusive), so the rings never overlap.
                    if (dx * dx + dy * dy <= r * r && dx * dx + dy * dy > (r - 2) * (r - 2))
                        put_px(c, x, y, mix(get_px(c, x, y), s.sun, t));
                }
        }
        // The disc is painted last so it covers the inner glow.
        fill_circle(c, s.sun_x, s.sun_y, s.sun_r, s.sun);
    }
    // soft cloud haze in the sky; a cave has no sky, its far wall is rock all the way up
    bool cave = false;
    // A single cave layer anywhere in the list switches the whole scene to cave mode.
    for (int li = 0; li < s.layer_count; li++) cave |= s.layers[size_t(li)].shape == SHAPE_CAVE;
    // In cave mode every pixel is shaded by a noise factor between 78 and 108, replacing the sky
    // with rock.
    for (int y = 0; y < h && cave; y++)
        for (int x = 0; x < w; x++) {
            int n = noise_fbm(seed + 11, x, y, 16, 3, 0);
            put_px(c, x, y, shade(get_px(c, x, y), 78 + n * 30 / 255));
        }
    // Without a cave, haze clouds cover only the upper half. The y*3 stretches the noise sideways,
    // and only noise above 150 shows, at a strength up to 150; for n = 200 the mix is 100.
    for (int y = 0; y < h / 2 && !cave; y++)
        for (int x = 0; x < w; x++) {
            int n = noise_fbm(seed + 11, x, y * 3, 64, 4, 0);
            if (n > 150)
                put_px(c, x, y, mix(get_px(c, x, y), s.haze, std::min(150, (n - 150) * 2)));
        }
    // silhouette layers, far to near
    for (int li = 0; li < s.layer_count; li++) {
        const Layer& l = s.layers[size_t(li)];
        // Each layer gets its own seed. The tree loop below reuses it, so trees follow the same
        // ridge.
        uint32_t ls = seed * 13 + uint32_t(li) * 101;
        if (l.shape == SHAPE_CAVE) {
            // a ceiling hanging from the top with stalactites, darker towards the viewer
            for (int x = 0; x < w; x++) {
                int n = noise_fbm(ls, x, 3, l.cell, 3, 0);
                // Columns are grouped in blocks of 6, and a hash picks about one block in five for
                // a stalactite with a random length below amp. (3 - |x%6 - 3|)/3 tapers it: 0 at
                // the block's first column, full length at its middle.
                int spike = (hash3(ls, x / 6, 0) % 5 == 0)
                                ? int(hash3(ls, x / 6, 1) % unsigned(l.amp)) *
                                      (3 - std::abs((x % 6) - 3)) / 3
                                : 0;
                // Dividing by 512 lets noise move the ceiling edge by at most half of amp. For
                // base 70 and amp 60, the edge lies at 70..100 before a spike is added.
                int bottom = l.base + l.amp * n / 512 + spike;
                for (int y = 0; y < bottom && y < h; y++) {
                    int t = noise_fbm(ls + 1, x, y, 16, 3, 0);
                    put_px(c, x, y, shade(l.colour, 80 + t * 30 / 255));
                }
            }
            // Cave layers skip the ridge fill and also the tree block below.
            continue;
        }
        // Each column is filled from the ridge to the picture's bottom. Layers later in the list
        // overwrite earlier ones below their own ridges, which gives the far-to-near order.
        for (int x = 0; x < w; x++) {
            int ry = ridge_y(l, ls, x, 0);
            for (int y = std::max(0, ry); y < h; y++) {
                int t = noise_fbm(ls + 7, x, y, 8, 2, 0);
                // The haze mix grows by 1 for every 3 rows below the ridge, up to 90, then is
                // scaled by (layer_count - li)/layer_count so farther layers fade more. With 4
                // layers, 60 rows down: 20 on layer 0, 5 on layer 3.
                Rgb col = shade(l.colour, 93 + t * 14 / 255);
                // the layer fades into the haze at its foot
                col = mix(
                    col, s.haze,
                    std::max(0, std::min(90, (y - ry) / 3)) * (s.layer_count - li) / s.layer_count);
                // Snow caps appear only on layers with caps set, only in the top 6..10 rows below
                // the ridge (a hashed count per column), and only where the ridge rises above base
                // - 3/5 of amp. The white fades by 20 per row: pure white on the ridge row, a mix
                // of 100 five rows down.
                if (l.caps && y - ry < 6 + int(hash3(ls, x, 2) % 5) && ry < l.base - l.amp * 3 / 5)
                    col = mix(WHITE, col, (y - ry) * 20);
                // The ridge row itself is shaded to mark the silhouette's edge.
                if (y == ry) col = shade(col, 125);
                put_px(c, x, y, col);
            }
        }
        // trees on the two nearest layers: the farther row smaller and hazier
        if (s.trees && li >= s.layer_count - 2) {
            bool near = li == s.layer_count - 1;
            // The nearest row uses the scene's tree colour. The farther row uses the layer colour
            // darkened and mixed 40 toward the haze.
            Rgb col = near ? s.tree : mix(shade(l.colour, 75), s.haze, 40);
            Prng tr{ls};
            // The first tree stands 4..40 columns in. Gaps are 30..90 columns on the nearest layer
            // and 16..50 on the farther one.
            for (int x = prng_range(tr, 4, 40); x < w;
                 x += prng_range(tr, near ? 30 : 16, near ? 90 : 50)) {
                // Recomputing the ridge with the layer's seed plants each trunk 2 rows below its
                // own layer's silhouette.
                int ry = ridge_y(l, ls, x, 0);
                // Trees of kind 3 are drawn larger (9..15). The farther row then shrinks every
                // size to two thirds.
                int size = s.trees == 3 ? prng_range(tr, 9, 15) : prng_range(tr, 5, 9);
                draw_tree(c, s.trees, x, ry + 2, near ? size : size * 2 / 3, col);
            }
        }
    }
    return c;
}

// The initialisers follow Scene's member order by position, so reordering Scene's members would
// change every world. The 3-layer worlds pad the fourth slot with Layer{}, and layer_count keeps
// that slot from being drawn. The default case covers world 7 and any other number.
Scene world_scene(int world) {
    // by world 1..7: mountain, snow, cave, lava, desert, savannah, swamp
    switch (world) {
        case 1:
            return {rgb(70, 130, 220),
                    rgb(140, 190, 240),
                    rgb(200, 225, 245),
                    4,
                    {Layer{rgb(150, 170, 210), 150, 110, 64, SHAPE_PEAKS, 1},
                     Layer{rgb(100, 130, 170), 190, 90, 48, SHAPE_PEAKS, 1},
                     Layer{rgb(70, 120, 90), 235, 50, 64, SHAPE_HILLS, 0},
                     Layer{rgb(40, 90, 50), 275, 40, 32, SHAPE_HILLS, 0}},
                    rgb(200, 220, 240),
                    0,
                    560,
                    60,
                    16,
                    rgb(255, 250, 210),
                    1,
                    rgb(26, 66, 36)};
        case 2:
            return {rgb(120, 150, 200),
                    rgb(190, 210, 235),
                    rgb(235, 240, 250),
                    4,
                    {Layer{rgb(200, 215, 240), 150, 110, 48, SHAPE_PEAKS, 1},
                     Layer{rgb(160, 185, 220), 200, 90, 64, SHAPE_PEAKS, 1},
                     Layer{rgb(220, 232, 248), 245, 50, 64, SHAPE_HILLS, 0},
                     Layer{rgb(240, 246, 255), 280, 30, 32, SHAPE_HILLS, 0}},
                    rgb(235, 242, 252),
                    0,
                    150,
                    70,
                    12,
                    rgb(255, 255, 240),
                    1,
                    rgb(60, 100, 110)};
        // Two SHAPE_CAVE layers put this world in cave mode. It is the only one that fills the
        // trailing star colour; the other worlds leave that member to its default.
        case 3:
            return {rgb(20, 16, 34),
                    rgb(40, 32, 60),
                    rgb(60, 46, 80),
                    4,
                    {Layer{rgb(60, 52, 84), 70, 60, 32, SHAPE_CAVE, 0},
                     Layer{rgb(50, 42, 70), 230, 70, 32, SHAPE_PEAKS, 0},
                     Layer{rgb(34, 28, 50), 40, 50, 24, SHAPE_CAVE, 0},
                     Layer{rgb(30, 26, 44), 280, 40, 24, SHAPE_HILLS, 0}},
                    rgb(80, 120, 140),
                    60,
                    0,
                    0,
                    0,
                    BLACK,
                    0,
                    BLACK,
                    rgb(120, 240, 230)};  // glow-worms
        case 4:
            return {rgb(40, 10, 14),
                    rgb(120, 30, 20),
                    rgb(230, 110, 40),
                    4,
                    {Layer{rgb(90, 40, 40), 170, 120, 96, SHAPE_PEAKS, 0},
                     Layer{rgb(60, 26, 28), 210, 80, 48, SHAPE_PEAKS, 0},
                     Layer{rgb(40, 20, 22), 250, 40, 32, SHAPE_HILLS, 0},
                     Layer{rgb(24, 12, 14), 285, 25, 16, SHAPE_HILLS, 0}},
                    rgb(200, 80, 30),
                    30,
                    120,
                    110,
                    14,
                    rgb(255, 200, 90),
                    0,
                    BLACK};
        case 5:
            return {rgb(60, 110, 200),
                    rgb(150, 190, 230),
                    rgb(250, 220, 170),
                    3,
                    {Layer{rgb(200, 160, 130), 190, 60, 96, SHAPE_PEAKS, 0},
                     Layer{rgb(226, 180, 110), 228, 50, 64, SHAPE_DUNES, 0},
                     Layer{rgb(200, 150, 80), 262, 30, 48, SHAPE_DUNES, 0}, Layer{}},
                    rgb(250, 230, 190),
                    0,
                    500,
                    60,
                    22,
                    rgb(255, 250, 200),
                    4,
                    rgb(120, 110, 60)};
        case 6:
            return {rgb(230, 120, 60),
                    rgb(250, 180, 80),
                    rgb(255, 220, 140),
                    3,
                    {Layer{rgb(210, 140, 110), 185, 50, 96, SHAPE_HILLS, 0},
                     Layer{rgb(170, 120, 70), 220, 20, 64, SHAPE_FLAT, 0},
                     Layer{rgb(110, 90, 40), 255, 20, 48, SHAPE_FLAT, 0}, Layer{}},
                    rgb(255, 200, 120),
                    0,
                    360,
                    150,
                    34,
                    rgb(255, 240, 170),
                    2,
                    rgb(60, 40, 24)};
        default:
            return {rgb(30, 50, 44),
                    rgb(70, 100, 80),
                    rgb(140, 160, 120),
                    4,
                    {Layer{rgb(90, 110, 90), 170, 40, 64, SHAPE_HILLS, 0},
                     Layer{rgb(60, 84, 64), 205, 30, 48, SHAPE_HILLS, 0},
                     Layer{rgb(40, 60, 44), 235, 30, 32, SHAPE_HILLS, 0},
                     Layer{rgb(26, 40, 28), 265, 14, 16, SHAPE_FLAT, 0}},
                    rgb(150, 170, 130),
                    0,
                    420,
                    60,
                    10,
                    rgb(220, 230, 200),
                    3,
                    rgb(30, 44, 30)};
    }
}

// Moves a whole scene up so that a 240-high picture shows the same composition.
// Fits a 300-high scene into a 240-high picture.
Scene fitted(Scene s) {
    // Every layer is scaled, unused slots included. Bases shrink by 4/5 to match 240/300, and
    // heights by the smaller 3/5, so ridges flatten. For example, base 275 with amp 40 becomes 220
    // with 24. Columns, cell sizes and sun_x are left as they are.
    for (Layer& l : s.layers) {
        l.base = l.base * 4 / 5;
        l.amp = l.amp * 3 / 5;
    }
    s.sun_y = s.sun_y * 4 / 5;
    return s;
}

namespace {

Canvas draw_world_background(int world) {
    // The seed depends only on the world, so each background comes out the same on every run.
    return draw_scene(world_scene(world), 720, 300, uint32_t(300 + world));
}

// ---- skies: keyed cloud bands that wrap horizontally. Rows 32-63 are the band drawn over
// every stage, rows 0-18 the heavy band of stormy stages.
Canvas draw_sky(uint32_t seed, Rgb light, Rgb dark, Rgb storm) {
    // The picture is 512 wide and the noise period is 512, so the clouds wrap horizontally. Rows
    // 19..31 are skipped and stay magenta.
    const int w = 512, h = 64;
    Canvas c = make_canvas(w, h, MAGENTA);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int n = noise_fbm(seed, x, y * 2, 64, 4, 512);
            int threshold;
            Rgb top, bottom;
            int ly;
            if (y < 19) {
                ly = y;
                // The threshold rises row by row, so clouds thin toward the bottom of each band:
                // from 60 to 222 in the storm band, from 96 to 251 in the light band.
                threshold = 60 + ly * 9;
                top = storm;
                bottom = shade(storm, 70);
            } else if (y >= 32) {
                ly = y - 32;
                threshold = 96 + ly * 5;
                top = light;
                bottom = dark;
            } else {
                continue;
            }
            if (n <= threshold) continue;
            // How far the noise exceeds the threshold decides the blend from the lower colour to
            // the upper. At row 40 the threshold is 136, so n = 160 gives a depth of 144.
            int depth = std::min(255, (n - threshold) * 6);
            Rgb col = mix(bottom, top, depth);
            // lit upper edges
            if (noise_fbm(seed, x, y * 2 - 3, 64, 4, 512) <= threshold + 4) col = shade(col, 112);
            put_px(c, x, y, col);
        }
    return c;
}

// ---- the bonus stages' background: a treasure vault of gem tiles and sparkles
Canvas draw_bonus_background() {
    const int w = 400, h = 240;
    Canvas c = make_canvas(w, h, BLACK);
    fill_gradient_v(c, 0, 0, w, h, rgb(40, 10, 70), rgb(120, 40, 110));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // diamond lattice
            int u = (x + y) % 32, v = (x - y + 640) % 32;
            Rgb p = get_px(c, x, y);
            if (u == 0 || v == 0) p = mix(p, rgb(220, 150, 250), 90);
            int n = noise_fbm(4242, x, y, 32, 3, 0);
            // Noise darkens each pixel toward deep purple by up to 85.
            p = mix(p, rgb(20, 0, 40), (255 - n) / 3);
            put_px(c, x, y, p);
        }
    Prng rng{909};
    // 90 cross-shaped sparkles with arms of 1..3 pixels, cycling through three colours. The fixed
    // seed 909 keeps them in the same places.
    for (int i = 0; i < 90; i++) {
        int x = prng_range(rng, 0, w - 1), y = prng_range(rng, 0, h - 1), r = prng_range(rng, 1, 3);
        Rgb col = i % 3 == 0   ? rgb(255, 230, 120)
                  : i % 3 == 1 ? rgb(160, 230, 255)
                               : rgb(255, 160, 190);
        for (int k = -r; k <= r; k++) {
            put_px(c, x + k, y, col);
            put_px(c, x, y + k, col);
        }
        put_px(c, x, y, WHITE);
    }
    return c;
}

// ---- boss arenas (320x240)
Canvas draw_boss_background(int boss) {
    // Boss b takes world b+1's scene, scaled to 240 rows. The switch then overrides only the sky,
    // sun, stars and haze; bosses 2 and 3 keep most of their world.
    static const int worlds[7] = {1, 2, 3, 4, 5, 6, 7};
    Scene s = fitted(world_scene(worlds[boss]));
    switch (boss) {
        case 0:  // the mountain top at dusk
            s.sky_top = rgb(40, 40, 100);
            s.sky_mid = rgb(180, 90, 120);
            s.sky_bottom = rgb(250, 170, 110);
            s.haze = rgb(230, 150, 130);
            s.sun = rgb(255, 210, 140);
            // Sun positions are set after fitted, so they are already in 320x240 coordinates and
            // are not scaled.
            s.sun_x = 240;
            s.sun_y = 130;
            s.sun_r = 20;
            s.stars = 40;
            break;
        case 1:  // ice halls under the night sky
            s.sky_top = rgb(10, 20, 60);
            s.sky_mid = rgb(40, 90, 150);
            s.sky_bottom = rgb(140, 200, 230);
            s.stars = 120;
            s.sun = rgb(230, 240, 255);
            s.sun_x = 70;
            s.sun_y = 40;
            s.sun_r = 10;
            break;
        case 2:  // the deepest cave
            s.haze = rgb(120, 60, 160);
            break;
        case 3:  // the crater
            // A zero radius makes draw_scene skip both the sun and its glow.
            s.sun_r = 0;
            s.sky_bottom = rgb(255, 140, 40);
            break;
        case 4:  // desert night
            s.sky_top = rgb(10, 10, 40);
            s.sky_mid = rgb(40, 40, 100);
            s.sky_bottom = rgb(140, 110, 140);
            s.stars = 160;
            s.sun = rgb(240, 240, 220);
            s.sun_x = 230;
            s.sun_y = 50;
            s.sun_r = 14;
            s.haze = rgb(120, 110, 150);
            break;
        case 5:  // savannah sunset
            s.sky_top = rgb(120, 40, 80);
            s.sky_mid = rgb(240, 100, 50);
            s.sky_bottom = rgb(255, 200, 90);
            s.sun_x = 160;
            s.sun_y = 150;
            s.sun_r = 40;
            s.sun = rgb(255, 150, 60);
            break;
        default:  // the dark tower's night
            s.sky_top = rgb(8, 6, 20);
            s.sky_mid = rgb(40, 20, 60);
            s.sky_bottom = rgb(90, 60, 90);
            s.stars = 150;
            s.sun = rgb(220, 220, 255);
            s.sun_x = 250;
            s.sun_y = 50;
            s.sun_r = 18;
            s.haze = rgb(80, 60, 110);
            break;
    }
    Canvas c = draw_scene(s, 320, 240, uint32_t(700 + boss));
    // The tower is drawn after the scene, so it stands over every layer. It has a 40-wide body
    // down to the bottom edge, a pointed roof, five merlons at row 64 and four lit windows
    // alternating between two columns.
    if (boss == 6) {
        // the tower on the horizon
        const Rgb t = rgb(14, 10, 24);
        fill_rect(c, 140, 70, 40, 170, t);
        fill_polygon(c, {{134, 74}, {160, 30}, {186, 74}}, t);
        for (int i = 0; i < 5; i++) fill_rect(c, 140 + i * 9, 64, 5, 8, t);
        for (int i = 0; i < 4; i++)
            fill_rect(c, 154 + (i % 2) * 8, 100 + i * 30, 4, 7, rgb(250, 200, 90));
    }
    return c;
}

// ---- the trainer
Canvas draw_trainer_logo() {
    const int w = 272, h = 84;
    Canvas c = make_canvas(w, h, MAGENTA);
    std::vector<Canvas> glyphs = big_font_glyphs();
    const std::string word = "TRAINER";
    Canvas text = make_canvas(w, 40, MAGENTA);
    // Seven letters 30 pixels apart take 210 pixels, so x starts at (272 - 210)/2 = 31. Glyphs are
    // indexed by ch - 'A', so the word must be uppercase letters.
    int x = (w - int(word.size()) * 30) / 2;
    for (char ch : word) {
        Canvas g = scale_up(glyphs[size_t(ch - 'A')], 2);
        blit(text, g, x, 4);
        x += 30;
    }
    // colour the letters with a gold-to-red gradient
    for (int y = 0; y < text.h; y++)
        for (int xx = 0; xx < w; xx++)
            if (get_px(text, xx, y) != MAGENTA)
                put_px(text, xx, y, mix(rgb(255, 240, 120), rgb(230, 60, 40), y * 256 / 40));
    // The shadow is a copy of the text recoloured dark. Blitted 3 pixels right and 3 down from the
    // text, it shows as a drop shadow.
    Canvas shadow = text;
    for (Rgb& p : shadow.px)
        if (p != MAGENTA) p = rgb(30, 10, 40);
    // a banner behind
    fill_polygon(c, {{6, 20}, {w - 6, 12}, {w - 12, 72}, {12, 78}}, rgb(60, 30, 110));
    fill_polygon(c, {{10, 24}, {w - 10, 16}, {w - 16, 68}, {16, 74}}, rgb(100, 60, 170));
    blit(c, shadow, 3, 25);
    blit(c, text, 0, 22);
    // The outline is added after both blits, so it traces the banner and the letters together.
    add_outline(c, rgb(20, 8, 30));
    // two rubies as ornaments
    for (int k = 0; k < 2; k++) {
        int cx = k ? w - 17 : 17, cy = 46;
        fill_polygon(c, {{cx, cy - 8}, {cx + 7, cy}, {cx, cy + 8}, {cx - 7, cy}}, rgb(220, 20, 60));
        put_px(c, cx - 2, cy - 3, WHITE);
    }
    return c;
}

// A 256x256 texture that tiles in both directions: bands of colour over noise.
Canvas draw_flash_texture() {
    Canvas c = make_canvas(256, 256, BLACK);
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            // The noise period of 256 makes the noise tile. isin(x*2) makes one full turn and
            // icos(y*4) two turns across 256 pixels, so the wave tiles as well.
            int n = noise_fbm(515, x, y, 64, 4, 256);
            int a = (isin((x * 2) & 511) + icos((y * 4) & 511) + 2048) / 16;  // 0..255
            // The & 255 wraps the sum, cycling the colour purple, pink, gold and back to purple.
            // The third band ends on the first colour, so the wrap leaves no seam.
            int t = (n + a) & 255;
            Rgb col = t < 85    ? mix(rgb(20, 0, 60), rgb(200, 40, 160), t * 3)
                      : t < 170 ? mix(rgb(200, 40, 160), rgb(255, 200, 60), (t - 85) * 3)
                                : mix(rgb(255, 200, 60), rgb(20, 0, 60), (t - 170) * 3);
            // Darker grid lines every 32 pixels fall on the tile edges.
            if ((x & 31) == 0 || (y & 31) == 0) col = shade(col, 130);
            put_px(c, x, y, col);
        }
    return c;
}

// Integer angle of (dx, dy), 512 steps per turn, 0 pointing right, 128 down.
int angle_of(int dx, int dy) {
    // The origin has no direction and gets angle 0.
    if (dx == 0 && dy == 0) return 0;
    int ax = std::abs(dx), ay = std::abs(dy);
    int lo = std::min(ax, ay), hi = std::max(ax, ay);
    // the angle in 0..64 whose tangent is lo / hi
    int a = 0;
    while (a < 64 && int64_t(isin(a + 1)) * hi <= int64_t(icos(a + 1)) * lo) a++;
    // The reflections map the octant result to the full circle. For (0, -5): a = 0, then 128
    // because ay > ax, then 512 - 128 = 384, which points up. For (-1, 0) the result is 256.
    if (ay > ax) a = 128 - a;
    if (dx < 0) a = 256 - a;
    if (dy < 0) a = 512 - a;
    // & 511 turns 512 back into 0.
    return a & 511;
}

// Floor square root found by counting up, so the cost grows with sqrt(v). The tunnel table needs
// at most 200 steps (160² + 120² = 40000). Values below 1 return 0.
int isqrt(int v) {
    int r = 0;
    while ((r + 1) * (r + 1) <= v) r++;
    return r;
}

// For every screen pixel a (u, v) pair: u the depth into a tunnel, v the angle round it.
std::vector<uint8_t> make_tunnel_table() {
    std::vector<uint8_t> t;
    // Two bytes per pixel in row-major order, u before v: 320*240*2 = 153600 bytes.
    t.reserve(320 * 240 * 2);
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            int dx = x - 160, dy = y - 120;
            // The max(1, ...) avoids dividing by zero at the centre pixel.
            int dist = std::max(1, isqrt(dx * dx + dy * dy));
            // Depth is 8192/dist wrapped to a byte, so it repeats as the centre nears. dist 100
            // gives 81; dist 32 gives 256, which wraps to 0.
            t.push_back(uint8_t((8192 / dist) & 255));
            // Halving the 512-step angle fits one full turn into 0..255.
            t.push_back(uint8_t(angle_of(dx, dy) / 2));
        }
    return t;
}

}  // namespace

// Builds the entries for archive 0, 1 or 2; any other number gives an empty list.
std::vector<ZdaEntry> make_background_entries(int archive) {
    std::vector<ZdaEntry> entries;
    if (archive == 0) {
        // "background<n>": 1 mountain, 2 snow, 3 lava, 4 swamp, 5 desert, 6 cave, 7 savannah
        static const int world_of[7] = {1, 2, 4, 7, 5, 3, 6};
        for (int n = 1; n <= 7; n++)
            entries.push_back(picture_entry("background" + std::to_string(n),
                                            draw_world_background(world_of[n - 1])));
    } else if (archive == 1) {
        entries.push_back(picture_entry("bonusbck0", draw_bonus_background()));
        entries.push_back(picture_entry(
            "clouds_mountain",
            draw_sky(61, rgb(250, 252, 255), rgb(190, 205, 225), rgb(150, 160, 180))));
        entries.push_back(picture_entry(
            "clouds_thunder", draw_sky(62, rgb(150, 150, 170), rgb(80, 80, 100), rgb(60, 60, 80))));
        entries.push_back(picture_entry(
            "clouds_snow",
            draw_sky(63, rgb(240, 245, 255), rgb(170, 185, 210), rgb(190, 200, 220))));
        entries.push_back(picture_entry(
            "clouds_lava", draw_sky(64, rgb(120, 80, 70), rgb(60, 30, 30), rgb(50, 30, 30))));
        entries.push_back(picture_entry(
            "clouds_savannah",
            draw_sky(65, rgb(255, 230, 190), rgb(230, 150, 110), rgb(200, 120, 100))));
        entries.push_back(picture_entry("tlogo", draw_trainer_logo()));
        entries.push_back(picture_entry("flash", draw_flash_texture()));
        // The tunnel table is stored as raw bytes, not as a picture.
        entries.push_back({"tune.dat", make_tunnel_table()});
    } else if (archive == 2) {
        // One arena per boss, named boss0bkg to boss6bkg.
        for (int b = 0; b <= 6; b++)
            entries.push_back(
                picture_entry("boss" + std::to_string(b) + "bkg", draw_boss_background(b)));
    }
    return entries;
}

ZdaEntry make_test_background_file() {
    // a plain workshop backdrop: a grid over a gradient
    Canvas c = make_canvas(400, 300, BLACK);
    fill_gradient_v(c, 0, 0, 400, 300, rgb(40, 50, 80), rgb(110, 120, 150));
    // Grid lines fall every 16 pixels in both directions, drawn over the gradient.
    for (int y = 0; y < 300; y += 16) fill_rect(c, 0, y, 400, 1, rgb(90, 100, 140));
    for (int x = 0; x < 400; x += 16) fill_rect(c, x, 0, 1, 300, rgb(90, 100, 140));
    return picture_entry("testbck", c);
}
