// Boss 6, the bog leviathan of the swamp: a crocodile-headed serpent that rears out of a heap of
// mud and weed and chases the heroine through its stage, snapping its jaws; and the wave of
// swamp water that rolls in behind it.
#include "boss_art.h"
#include "platform/boss_sheets.h"

namespace {

const Palette palette = {
    {'k', rgb(16, 24, 18)},    {'g', rgb(62, 104, 56)},   {'G', rgb(110, 156, 80)},
    {'d', rgb(34, 64, 38)},    {'y', rgb(196, 198, 120)}, {'Y', rgb(230, 232, 170)},
    {'t', rgb(240, 236, 210)}, {'e', rgb(255, 64, 40)},   {'E', rgb(255, 220, 120)},
    {'m', rgb(110, 20, 34)},   {'r', rgb(214, 74, 100)},  {'w', rgb(96, 70, 44)},
    {'W', rgb(136, 104, 64)},  {'v', rgb(60, 130, 70)},   {'s', rgb(150, 110, 60)},
    {'x', rgb(140, 190, 120)}, {'h', rgb(214, 206, 170)}, {'H', rgb(120, 110, 90)},
};

// The upper head facing right: skull, long snout, brow and teeth.
Grid draw_upper_head() {
    Grid g = make_grid(72, 40);
    grid_shaded_ellipse(g, 22, 20, 20, 16, 'g', 'G', 'd');
    grid_fill_polygon(g, {{26, 8}, {62, 14}, {70, 20}, {70, 28}, {26, 32}}, 'g');
    grid_fill_polygon(g, {{28, 9}, {60, 15}, {60, 18}, {28, 14}}, 'G');
    grid_fill_rect(g, 26, 28, 44, 4, 'y');  // the pale lip
    // ridge of horny scales over the skull
    for (int i = 0; i < 5; i++)
        grid_fill_polygon(g, {{4 + i * 7, 8 - i / 2}, {10 + i * 7, 6 - i / 2}, {5 + i * 7, -1 + i}},
                          'd');
    // brow and a burning eye
    grid_fill_polygon(g, {{22, 6}, {38, 9}, {36, 13}, {22, 11}}, 'd');
    grid_fill_ellipse(g, 30, 15, 4, 3, 'e');
    grid_fill_rect(g, 31, 14, 2, 2, 'E');
    grid_fill_ellipse(g, 66, 17, 1, 1, 'k');  // nostril
    // teeth hanging from the upper jaw
    for (int x = 30; x < 68; x += 5) grid_fill_polygon(g, {{x, 31}, {x + 4, 31}, {x + 2, 37}}, 't');
    return outlined(g);
}

// The lower jaw, hinged at its left end; `open` 0 (shut) to 4 (gaping).
Grid draw_lower_jaw(int open) {
    Grid g = make_grid(72, 44);
    int drop = open * 6;  // how far the tip of the jaw has swung down
    // the mouth's inside, between the jaws
    if (open > 0) grid_fill_polygon(g, {{18, 2}, {66, 1}, {66, 2 + drop}, {18, 8}}, 'm');
    if (open > 1) grid_fill_polygon(g, {{24, 6}, {52, 4 + drop / 2}, {24, 9}}, 'r');
    grid_fill_polygon(g, {{12, 4}, {68, 4 + drop}, {66, 12 + drop}, {40, 16 + drop / 2}, {12, 16}},
                      'y');
    grid_fill_polygon(
        g, {{12, 12}, {66, 10 + drop}, {66, 12 + drop}, {40, 16 + drop / 2}, {12, 16}}, 'Y');
    for (int x = 30; x < 66; x += 6) {
        int y = 4 + drop * (x - 12) / 56;
        grid_fill_polygon(g, {{x, y + 1}, {x + 4, y + 1}, {x + 2, y - 5}}, 't');
    }
    return outlined(g);
}

// One frame: the neck's sway, the head's place and the jaw's opening.
Grid draw_frame(int sway, int head_x, int head_y, int open, int splash) {
    Grid g = make_grid(120, 120);
    // the heap of mud and weed it drags along
    grid_shaded_ellipse(g, 46, 110, 44, 12, 'w', 'W', 's');
    for (int i = 0; i < 7; i++) {
        int x = 10 + i * 12;
        grid_fill_polygon(g, {{x, 104}, {x + 5, 104}, {x + 2 + (i % 2 ? 3 : -3), 92}}, 'v');
    }
    // the neck: scaled coils from the heap up to the head
    const int segments = 8;
    for (int k = 0; k < segments; k++) {
        int bx = 36 + (head_x + 4 - 36) * k / segments;
        int by = 100 + (head_y + 26 - 100) * k / segments;
        int wobble = icos((sway + k * 64) & 511) * 5 / 1024;
        int r = 18 - k;
        grid_shaded_ellipse(g, bx + wobble, by, r, r - 2, 'g', 'G', 'd');
        grid_fill_ellipse(g, bx + wobble + r / 2, by + 2, r / 2, r / 2 - 2, 'y');  // belly
        grid_fill_polygon(g,
                          {{bx + wobble - r + 2, by - r / 2},
                           {bx + wobble - r + 8, by - r + 2},
                           {bx + wobble - r - 4, by - r - 4}},
                          'd');  // dorsal spines
    }
    grid_outline(g, 'k');
    // two horns swept back from the skull
    Grid horns = make_grid(120, 120);
    grid_line(horns, head_x + 14, head_y + 8, head_x + 2, head_y - 4, 5, 'h');
    grid_line(horns, head_x + 2, head_y - 4, head_x - 8, head_y - 8, 3, 'h');
    grid_line(horns, head_x - 8, head_y - 8, head_x - 12, head_y - 8, 2, 'H');
    grid_line(horns, head_x + 24, head_y + 6, head_x + 18, head_y - 6, 4, 'h');
    grid_line(horns, head_x + 18, head_y - 6, head_x + 12, head_y - 10, 2, 'H');
    stamp(g, outlined(horns), 0, 0);
    stamp(g, draw_lower_jaw(open), head_x, head_y + 26);
    stamp(g, draw_upper_head(), head_x, head_y);
    // swamp slime dripping from the jaws
    for (int i = 0; i < 3; i++) {
        int jx = 40 + i * 9, drop = open * 6;  // under the jaw's lower edge
        int dx = head_x + jx,
            dy = head_y + 26 + 16 + drop / 2 + (jx - 40) * (drop / 2 - 4) / 26 + 2;
        grid_line(g, dx, dy, dx, dy + 3 + (i + open) % 3, 1, 'x');
    }
    // mud thrown up at the front of the heap
    for (int i = 0; i < 3; i++) {
        int px = 82 + ((splash + i * 5) % 12), py = 104 - ((splash * 3 + i * 7) % 14);
        grid_fill_ellipse(g, px, py, 1 + i % 2, 1, 'x');
    }
    return g;
}

}  // namespace

BossArt draw_rivudi() {
    BossArt art;
    art.palette = palette;
    art.body = "kgGdyYtemEwWvsrhH";
    art.weak = "";
    const int jaw_cycle[8] = {0, 1, 2, 3, 3, 2, 1, 0};
    // 0-23 the chase: the neck weaves, the head bobs and the jaws snap
    for (int i = 0; i < 24; i++) {
        int a = i * 512 / 24;
        int bob = isin(a * 2 & 511) * 3 / 1024;
        art.left.push_back(draw_frame(a, 40, 22 + bob, jaw_cycle[i % 8], i));
    }
    // 24-31 idle: swaying in place, the mouth barely open
    for (int i = 0; i < 8; i++) {
        int a = i * 64;
        art.left.push_back(draw_frame(a, 38, 24 + isin(a) * 2 / 1024, i < 4 ? 1 : 0, i));
    }
    // 32-47 the lunge: the head shoots forward with the jaws wide, then draws back
    const int reach[16] = {0, 2, 5, 8, 10, 10, 9, 8, 6, 4, 3, 2, 1, 1, 0, 0};
    const int gape[16] = {1, 2, 3, 4, 4, 4, 4, 3, 2, 1, 0, 0, 1, 1, 0, 0};
    for (int i = 0; i < 16; i++)
        art.left.push_back(draw_frame(i * 32, 40 + reach[i] - 2, 18 + reach[i] / 2, gape[i], i));
    return art;
}

// The wave: a wall of murky swamp water rolling to the right, its face steepening under a
// curling lip of foam, churning as its eight frames play.
Canvas draw_chase_wave_strip() {
    const StripLayout& lay = wave_strip;
    Canvas strip = make_canvas(lay.frame_w * lay.frame_count, lay.frame_h, MAGENTA);
    const Rgb deep = rgb(24, 50, 34), murk = rgb(60, 100, 58), light = rgb(116, 156, 92);
    const Rgb foam = rgb(214, 236, 196), foam_dark = rgb(150, 190, 140), weed = rgb(70, 60, 30);
    for (int f = 0; f < lay.frame_count; f++) {
        Canvas c = make_canvas(lay.frame_w, lay.frame_h, MAGENTA);
        int roll = isin(f * 64) * 2 / 1024;  // the lip pushes out and draws back
        for (int x = 0; x < lay.frame_w; x++) {
            int swell = 14 + isin((x * 6 + f * 64) & 511) * 3 / 1024;
            int face = x > 58 ? (x - 58) * (x - 58) / 18 : 0;  // the front falls away
            int top = swell + face;
            for (int y = top; y < lay.frame_h; y++) {
                int depth = y - top;
                int n = noise_fbm(77, x + f * 12, y * 2 - f * 6, 16, 3, 0);
                Rgb p = mix(murk, deep, std::min(256, depth * 5));
                if (n > 170) p = mix(p, light, 120);
                if (depth < 3)
                    p = foam;
                else if (depth < 6 && n > 110)
                    p = foam_dark;
                else if (n < 40 && depth > 20)
                    p = weed;  // torn-up weed in the water
                else if ((n + depth * 3) % 61 == 0)
                    p = foam_dark;
                put_px(c, x, y, p);
            }
        }
        // the curling lip over the face, with the hollow of the curl under it
        fill_ellipse(c, 72 + roll, 14, 16, 7, foam_dark);
        fill_ellipse(c, 72 + roll, 12, 14, 5, foam);
        fill_ellipse(c, 84 + roll, 19, 5, 4, MAGENTA);
        fill_ellipse(c, 86 + roll, 16, 5, 3, foam);
        // spray thrown ahead of the crest
        for (int i = 0; i < 10; i++) {
            int sx = 74 + ((i * 23 + f * 9) % 22);
            int sy = 4 + ((i * 7 + f * 5) % 14);
            fill_circle(c, sx, sy, i % 3 == 0 ? 1 : 0, foam);
        }
        blit(strip, c, f * lay.frame_w, 0);
    }
    return strip;
}
