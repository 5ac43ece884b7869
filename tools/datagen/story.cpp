// The "story" archive: twelve 320x200 scenes of Vessa's journey to free her sister Ilvie,
// shown over the story texts; "story12" is also the ending picture. Each scene is a painted
// landscape (the scenery of the world) with a few figures and props drawn on top.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "canvas.h"
#include "dataset.h"
#include "scenery.h"
#include "story_layout.h"

namespace {

constexpr int STORY_W = 320, STORY_H = 200;

struct Look {
    Rgb hair, hair_light, dress, dress_dark, bow;
};
// Vessa: auburn ponytail, pink bow, teal dress (as in the sprite sheet); Ilvie: smaller, fair
// hair, lavender dress.
const Look vessa = {rgb(168, 72, 34), rgb(224, 128, 60), rgb(36, 176, 164), rgb(20, 112, 112),
                    rgb(244, 84, 152)};
const Look ilvie = {rgb(236, 196, 90), rgb(255, 236, 150), rgb(170, 130, 220), rgb(110, 80, 170),
                    rgb(120, 200, 250)};
const Rgb SKIN = rgb(252, 204, 164), INK = rgb(40, 22, 32), BOOT = rgb(120, 66, 40);

// A girl h pixels tall, facing right (1) or left (-1), on a canvas of h x (h + 4) with her feet
// on row h + 2 and her middle on column h / 2; arm: 0 down, 1 raised (waving or reaching).
Canvas girl_figure(int h, int facing, const Look& look, int arm) {
    Canvas g = make_canvas(h, h + 4, MAGENTA);
    int cx = h / 2, foot = h + 2;
    int head_r = h / 7 + 1;
    int head_y = foot - h + head_r + 1;
    int waist = head_y + head_r + h / 4;
    int hem = foot - h / 5;
    // legs and boots
    fill_rect(g, cx - h / 10 - 1, hem, std::max(2, h / 14), foot - hem, SKIN);
    fill_rect(g, cx + h / 20, hem, std::max(2, h / 14), foot - hem, SKIN);
    fill_rect(g, cx - h / 10 - 2, foot - h / 14 - 1, h / 10 + 1, h / 14 + 1, BOOT);
    fill_rect(g, cx + h / 20, foot - h / 14 - 1, h / 10 + 1, h / 14 + 1, BOOT);
    // dress: bodice and a flared skirt
    fill_rect(g, cx - h / 9, head_y + head_r, 2 * (h / 9) + 1, waist - head_y - head_r + 1,
              look.dress);
    fill_polygon(g,
                 {{cx - h / 9, waist}, {cx + h / 9, waist}, {cx + h / 4, hem}, {cx - h / 4, hem}},
                 look.dress);
    draw_line(g, cx + h / 9, waist, cx + h / 4, hem, look.dress_dark);
    fill_rect(g, cx - h / 4, hem - 1, 2 * (h / 4), 1, look.dress_dark);
    fill_rect(g, cx - h / 9, waist, 2 * (h / 9) + 1, 1, look.dress_dark);
    // arms
    int sh = head_y + head_r + 2;
    draw_line(g, cx - h / 9, sh, cx - h / 6, waist + h / 10, SKIN);
    if (arm)
        draw_line(g, cx + h / 9, sh, cx + h / 4, sh - h / 6, SKIN);
    else
        draw_line(g, cx + h / 9, sh, cx + h / 6, waist + h / 10, SKIN);
    // ponytail behind, head, hair, bow
    fill_ellipse(g, cx - head_r - h / 16, head_y + head_r / 2, h / 12 + 1, head_r + h / 12,
                 look.hair);
    fill_circle(g, cx, head_y, head_r, SKIN);
    fill_ellipse(g, cx - 1, head_y - head_r / 2, head_r + 1, head_r / 2 + 1, look.hair);
    fill_rect(g, cx - head_r, head_y - head_r / 2, head_r / 2 + 1, head_r, look.hair);
    put_px(g, cx - 1, head_y - head_r + 1, look.hair_light);
    put_px(g, cx, head_y - head_r + 1, look.hair_light);
    fill_circle(g, cx - head_r, head_y - head_r / 2, std::max(1, h / 24), look.bow);
    // eye and mouth on the side she faces
    fill_rect(g, cx + head_r / 2, head_y, 1, std::max(1, head_r / 3), INK);
    put_px(g, cx + head_r / 2 + 1, head_y + head_r / 2 + 1, rgb(196, 54, 80));
    put_px(g, cx + head_r / 2 - 1, head_y + head_r / 2, rgb(244, 140, 140));
    add_outline(g, INK);
    if (facing < 0) g = mirror_x(g);
    return g;
}

// The same girl standing with her feet at (x, y).
void draw_girl(Canvas& c, int x, int y, int h, int facing, const Look& look, int arm) {
    blit(c, girl_figure(h, facing, look, arm), x - h / 2, y - h - 2);
}

// The smallest part of a figure's canvas that holds all its opaque pixels.
Canvas trimmed(const Canvas& figure) {
    int x0 = figure.w, y0 = figure.h, x1 = -1, y1 = -1;
    for (int y = 0; y < figure.h; y++)
        for (int x = 0; x < figure.w; x++)
            if (!(get_px(figure, x, y) == MAGENTA)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    return crop(figure, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Draws a figure whole inside its box, centred, its lowest pixels on the box's bottom row; a
// figure that does not fit stops the generator, so the box always tells where it is.
void place_figure(Canvas& c, const Canvas& figure, const StoryBox& box) {
    const Canvas f = trimmed(figure);
    if (f.w > box.w || f.h > box.h || box.y < STORY12_FIGURE_TOP ||
        box.y + box.h > STORY12_FIGURE_BOTTOM) {
        std::fprintf(stderr, "datagen: story figure %dx%d does not fit its box\n", f.w, f.h);
        std::abort();
    }
    blit(c, f, box.x + (box.w - f.w) / 2, box.y + box.h - f.h);
}

// A tall hooded shadow with burning eyes: the one who carried Ilvie off.
void draw_shadow(Canvas& c, int x, int y, int h, Rgb body) {
    fill_polygon(c,
                 {{x, y - h},
                  {x + h / 4, y - h * 3 / 4},
                  {x + h / 3, y},
                  {x - h / 3, y},
                  {x - h / 4, y - h * 3 / 4}},
                 body);
    // ragged wings
    fill_polygon(c,
                 {{x - h / 5, y - h * 3 / 4},
                  {x - h, y - h * 5 / 6},
                  {x - h * 3 / 4, y - h / 2},
                  {x - h, y - h / 3},
                  {x - h / 4, y - h / 3}},
                 body);
    fill_polygon(c,
                 {{x + h / 5, y - h * 3 / 4},
                  {x + h, y - h * 5 / 6},
                  {x + h * 3 / 4, y - h / 2},
                  {x + h, y - h / 3},
                  {x + h / 4, y - h / 3}},
                 body);
    fill_rect(c, x - h / 12 - 2, y - h * 3 / 4 - 2, 3, 2, rgb(255, 210, 60));
    fill_rect(c, x + h / 12, y - h * 3 / 4 - 2, 3, 2, rgb(255, 210, 60));
}

void draw_cottage(Canvas& c, int x, int y) {
    fill_rect(c, x, y - 34, 50, 34, rgb(200, 170, 120));
    fill_polygon(c, {{x - 6, y - 32}, {x + 25, y - 56}, {x + 56, y - 32}}, rgb(150, 60, 40));
    fill_rect(c, x + 20, y - 20, 11, 20, rgb(110, 70, 40));
    fill_rect(c, x + 6, y - 26, 9, 8, rgb(255, 220, 120));
    fill_rect(c, x + 36, y - 26, 9, 8, rgb(255, 220, 120));
    draw_rect(c, x, y - 34, 50, 34, rgb(90, 60, 40));
    fill_rect(c, x + 38, y - 60, 6, 14, rgb(120, 100, 90));
}

void draw_ground(Canvas& c, int y, Rgb top, Rgb bottom) {
    fill_gradient_v(c, 0, y, STORY_W, STORY_H - y, top, bottom);
    for (int x = 0; x < STORY_W; x++) put_px(c, x, y, shade(top, 120));
}

void draw_crystal(Canvas& c, int x, int y, int h, Rgb col) {
    fill_polygon(c,
                 {{x - h / 4, y},
                  {x - h / 4, y - h * 2 / 3},
                  {x, y - h},
                  {x + h / 4, y - h * 2 / 3},
                  {x + h / 4, y}},
                 col);
    draw_line(c, x, y - h + 1, x, y - 1, shade(col, 140));
    fill_polygon(c, {{x + 1, y}, {x + 1, y - h + 2}, {x + h / 4, y - h * 2 / 3}, {x + h / 4, y}},
                 shade(col, 75));
}

void draw_cage(Canvas& c, int x, int y, int w, int h) {
    const Rgb iron = rgb(60, 60, 70);
    for (int i = 0; i <= w; i += 6) fill_rect(c, x + i, y, 2, h, iron);
    fill_rect(c, x - 2, y, w + 6, 3, iron);
    fill_rect(c, x - 2, y + h - 3, w + 6, 3, iron);
    fill_ellipse(c, x + w / 2, y, w / 2 + 2, 6, iron);
    fill_rect(c, x + w / 2, 0, 2, y, iron);
}

void draw_tower(Canvas& c, int x, int y, int w, int h, Rgb col, Rgb window) {
    fill_rect(c, x, y - h, w, h, col);
    fill_polygon(c, {{x - 6, y - h + 4}, {x + w / 2, y - h - w}, {x + w + 6, y - h + 4}}, col);
    for (int i = 0; i < 3; i++) fill_rect(c, x + w / 2 - 2, y - h + 14 + i * (h / 4), 4, 7, window);
}

void vignette(Canvas& c) {
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            int dx = std::abs(2 * x - c.w) * 256 / c.w, dy = std::abs(2 * y - c.h) * 256 / c.h;
            int d = (dx * dx + dy * dy) / 256;
            if (d > 180) put_px(c, x, y, mix(get_px(c, x, y), BLACK, std::min(160, (d - 180) / 2)));
        }
}

// The hill of the last picture: its crest is the row the sisters stand on, its slopes run down
// into a meadow of flowers with a path winding up to them.
void draw_story12_hill(Canvas& c) {
    const Rgb grass_top = rgb(120, 196, 90), grass_bottom = rgb(46, 110, 40);
    for (int x = 0; x < STORY_W; x++) {
        const int d = x - STORY_W / 2;
        const int top = STORY12_FIGURE_BOTTOM - 1 + d * d / 1200;
        fill_gradient_v(c, x, top, 1, STORY_H - top, grass_top, grass_bottom);
        put_px(c, x, top, shade(grass_top, 125));
    }
    // the path from the bottom edge up to the crest
    for (int y = STORY12_FIGURE_BOTTOM + 1; y < STORY_H; y++) {
        const int t = y - STORY12_FIGURE_BOTTOM;
        const int mid = 160 + ((isin(t * 6) * 18) >> 10);
        const int half = 2 + t / 8;
        fill_rect(c, mid - half, y, 2 * half + 1, 1, mix(rgb(214, 184, 120), grass_bottom, t));
    }
    Prng rng{1212};
    const Rgb blossoms[3] = {rgb(250, 230, 90), rgb(240, 100, 120), WHITE};
    for (int i = 0; i < 70; i++) {
        const int x = prng_range(rng, 4, STORY_W - 5);
        const int d = x - STORY_W / 2;
        const int y = prng_range(rng, STORY12_FIGURE_BOTTOM + 6 + d * d / 1200, STORY_H - 3);
        put_px(c, x, y, blossoms[i % 3]);
        put_px(c, x, y + 1, shade(grass_bottom, 80));
    }
}

Canvas world_backdrop(int world, uint32_t seed) {
    return draw_scene(fitted(world_scene(world)), STORY_W, STORY_H, seed);
}

Canvas draw_story(int n) {
    Canvas c;
    switch (n) {
        case 1: {  // home: the sisters in the mountain valley
            c = world_backdrop(1, 801);
            draw_ground(c, 170, rgb(90, 170, 70), rgb(50, 110, 40));
            draw_cottage(c, 40, 172);
            for (int i = 0; i < 14; i++)
                put_px(c, 120 + i * 13, 178 + (i * 7) % 15,
                       i % 2 ? rgb(250, 230, 90) : rgb(240, 100, 120));
            draw_girl(c, 170, 186, 44, 1, vessa, 0);
            draw_girl(c, 205, 186, 34, -1, ilvie, 1);
            break;
        }
        case 2: {  // the storm: a winged shadow carries Ilvie away
            c = world_backdrop(1, 802);
            for (Rgb& p : c.px) p = mix(p, rgb(20, 16, 50), 170);
            draw_ground(c, 170, rgb(40, 70, 40), rgb(20, 40, 24));
            draw_line(c, 60, 0, 72, 30, rgb(255, 255, 200));
            draw_line(c, 72, 30, 64, 52, rgb(255, 255, 200));
            draw_line(c, 64, 52, 80, 90, rgb(255, 255, 200));
            draw_shadow(c, 220, 110, 70, rgb(16, 10, 24));
            draw_girl(c, 228, 122, 28, -1, ilvie, 1);
            draw_girl(c, 110, 188, 44, 1, vessa, 1);
            break;
        }
        case 3: {  // the snow fields: footprints towards an ice fortress
            c = world_backdrop(2, 803);
            draw_ground(c, 165, rgb(240, 246, 255), rgb(200, 215, 240));
            draw_tower(c, 250, 150, 26, 70, rgb(150, 190, 230), rgb(230, 250, 255));
            for (int i = 0; i < 9; i++)
                fill_ellipse(c, 40 + i * 14, 190 - i * 3, 2, 1, rgb(170, 190, 220));
            draw_girl(c, 170, 168, 40, 1, vessa, 0);
            break;
        }
        case 4: {  // a blue ribbon in the snow: Ilvie came this way
            c = world_backdrop(2, 804);
            draw_ground(c, 160, rgb(240, 246, 255), rgb(200, 215, 240));
            fill_ellipse(c, 200, 178, 6, 3, ilvie.bow);
            draw_line(c, 200, 178, 192, 186, ilvie.bow);
            draw_line(c, 200, 178, 209, 187, ilvie.bow);
            draw_girl(c, 150, 186, 48, 1, vessa, 1);
            break;
        }
        case 5: {  // into the crystal cave
            c = world_backdrop(3, 805);
            draw_ground(c, 172, rgb(70, 60, 90), rgb(30, 26, 44));
            const Rgb cols[3] = {rgb(80, 220, 230), rgb(236, 120, 210), rgb(140, 240, 180)};
            for (int i = 0; i < 9; i++)
                draw_crystal(c, 20 + i * 36, 174, 16 + (i * 11) % 22, cols[i % 3]);
            draw_girl(c, 160, 190, 42, 1, vessa, 1);
            break;
        }
        case 6: {  // the burning wasteland
            c = world_backdrop(4, 806);
            draw_ground(c, 168, rgb(70, 40, 36), rgb(30, 16, 16));
            for (int x = 0; x < STORY_W; x++) {
                int y = 182 + ((isin((x * 6) & 511) * 3) >> 10);
                fill_rect(c, x, y, 1, 4, rgb(255, 140 + (x % 40), 40));
            }
            draw_girl(c, 120, 178, 42, 1, vessa, 0);
            break;
        }
        case 7: {  // the desert and its buried temple
            c = world_backdrop(5, 807);
            fill_polygon(c, {{200, 160}, {250, 110}, {300, 160}}, rgb(200, 160, 100));
            fill_polygon(c, {{250, 110}, {300, 160}, {250, 160}}, rgb(170, 130, 80));
            draw_ground(c, 170, rgb(240, 212, 140), rgb(210, 170, 100));
            draw_girl(c, 110, 188, 44, 1, vessa, 0);
            break;
        }
        case 8: {  // savannah at sunset
            c = world_backdrop(6, 808);
            draw_ground(c, 172, rgb(200, 170, 60), rgb(120, 90, 30));
            draw_tree(c, 2, 260, 172, 12, rgb(50, 30, 20));
            draw_girl(c, 140, 190, 44, 1, vessa, 1);
            break;
        }
        case 9: {  // the swamp, the dark tower far away
            c = world_backdrop(7, 809);
            draw_tower(c, 240, 140, 18, 60, rgb(24, 30, 26), rgb(250, 200, 90));
            draw_ground(c, 170, rgb(60, 90, 50), rgb(30, 40, 28));
            for (int y = 120; y < 170; y++)
                for (int x = 0; x < STORY_W; x++)
                    if (noise_fbm(909, x, y * 3, 32, 3, 0) > 140)
                        put_px(c, x, y, mix(get_px(c, x, y), rgb(200, 220, 200), 90));
            draw_girl(c, 100, 186, 44, 1, vessa, 0);
            break;
        }
        case 10: {  // Ilvie in her cage at the top of the tower
            c = make_canvas(STORY_W, STORY_H, BLACK);
            fill_gradient_v(c, 0, 0, STORY_W, STORY_H, rgb(30, 20, 40), rgb(70, 50, 70));
            for (int y = 0; y < STORY_H; y += 16)
                for (int x = (y / 16 % 2) * 16; x < STORY_W; x += 32)
                    draw_rect(c, x, y, 32, 16, rgb(50, 36, 60));
            fill_rect(c, 40, 40, 40, 60, rgb(20, 30, 60));
            fill_circle(c, 60, 60, 8, rgb(230, 230, 250));
            fill_rect(c, 59, 40, 2, 60, rgb(50, 36, 60));
            fill_rect(c, 40, 69, 40, 2, rgb(50, 36, 60));
            draw_rect(c, 39, 39, 42, 62, rgb(90, 70, 100));
            draw_cage(c, 140, 80, 48, 70);
            draw_girl(c, 164, 146, 40, -1, ilvie, 0);
            break;
        }
        case 11: {  // before the last gate, lightning over the tower
            c = draw_scene(fitted(world_scene(7)), STORY_W, STORY_H, 811);
            for (Rgb& p : c.px) p = mix(p, rgb(20, 10, 40), 150);
            draw_tower(c, 130, 200, 60, 130, rgb(14, 10, 24), rgb(250, 120, 60));
            // stones of the tower, its gate glowing
            for (int y = 80; y < 184; y += 8)
                for (int x = 130 + (y / 8 % 2) * 6; x < 186; x += 12)
                    draw_rect(c, x, y, std::min(12, 190 - x), 8, rgb(24, 18, 36));
            for (int i = 0; i < 3; i++) fill_rect(c, 158, 84 + i * 32, 4, 7, rgb(250, 120, 60));
            fill_ellipse(c, 160, 168, 10, 10, rgb(250, 140, 60));
            fill_rect(c, 150, 168, 21, 18, rgb(250, 140, 60));
            fill_ellipse(c, 160, 168, 7, 7, rgb(255, 210, 120));
            fill_rect(c, 153, 168, 15, 18, rgb(255, 210, 120));
            draw_ground(c, 184, rgb(40, 44, 36), rgb(16, 18, 14));
            draw_line(c, 250, 0, 236, 40, WHITE);
            draw_line(c, 236, 40, 252, 70, WHITE);
            draw_girl(c, 80, 192, 46, 1, vessa, 1);
            break;
        }
        default: {  // together again at sunrise, on the crest of a hill above the meadow
            Scene s = fitted(world_scene(1));
            s.sky_top = rgb(90, 120, 200);
            s.sky_mid = rgb(250, 170, 140);
            s.sky_bottom = rgb(255, 220, 150);
            s.haze = rgb(255, 200, 170);
            s.sun_x = 160;
            s.sun_y = 74;
            s.sun_r = 24;
            s.sun = rgb(255, 236, 160);
            c = draw_scene(s, STORY_W, STORY_H, 812);
            draw_story12_hill(c);
            place_figure(c, girl_figure(50, 1, vessa, 1), story12_figure_boxes[0]);
            place_figure(c, girl_figure(40, -1, ilvie, 1), story12_figure_boxes[1]);
            break;
        }
    }
    vignette(c);
    return c;
}

}  // namespace

std::vector<ZdaEntry> make_story_entries() {
    std::vector<ZdaEntry> entries;
    for (int n = 1; n <= 12; n++)
        entries.push_back(picture_entry("story" + std::to_string(n), draw_story(n)));
    return entries;
}
