// Boss 4, the dune scorpion: a huge scorpion of dark red chitin whose back is armoured with
// gold plates, the plates the heroine stomps. It sways through the sand on eight legs, strikes
// from afar with its glowing sting, and rears up roaring to bring the rocks down before it
// burrows.
#include "boss_art.h"

namespace {

const Palette palette = {
    {'k', rgb(26, 10, 12)},   {'a', rgb(150, 46, 36)},   {'A', rgb(210, 96, 66)},
    {'d', rgb(90, 24, 24)},   {'w', rgb(220, 170, 60)},  {'W', rgb(255, 230, 130)},
    {'o', rgb(160, 110, 30)}, {'e', rgb(120, 255, 120)}, {'s', rgb(236, 220, 180)},
    {'S', rgb(150, 255, 90)}, {'m', rgb(50, 10, 16)},    {'t', rgb(250, 240, 220)},
};

// A point on the quadratic curve from p0 over c to p1, i of n.
Point curve(Point p0, Point c, Point p1, int i, int n) {
    int a = (n - i) * (n - i), b = 2 * i * (n - i), d = i * i, s = n * n;
    return {(a * p0.x + b * c.x + d * p1.x) / s, (a * p0.y + b * c.y + d * p1.y) / s};
}

// The tail from its root on the rump over the control point to the sting at its tip.
Grid draw_tail(Point root, Point c, Point tip) {
    Grid g = make_grid(80, 80);
    const int n = 7;
    for (int i = 0; i < n; i++) {
        Point p = curve(root, c, tip, i, n);
        int r = 7 - i / 2;
        grid_shaded_ellipse(g, p.x, p.y, r, r, 'a', 'A', 'd');
    }
    grid_outline(g, 'k');
    // the sting: a bulb and a hooked barb that glows with venom
    Point before = curve(root, c, tip, n - 1, n);
    grid_shaded_ellipse(g, tip.x, tip.y, 5, 4, 'a', 'A', 'd');
    int dx = tip.x - before.x, dy = tip.y - before.y;
    grid_fill_polygon(
        g, {{tip.x - 2, tip.y - 2}, {tip.x + 2, tip.y + 2}, {tip.x + 2 * dx, tip.y + 2 * dy}}, 'S');
    grid_line(g, tip.x, tip.y, tip.x + dx, tip.y + dy, 1, 's');
    return outlined(g);
}

Grid draw_body() {
    Grid g = make_grid(58, 30);
    grid_shaded_ellipse(g, 30, 16, 27, 12, 'a', 'A', 'd');
    grid_shaded_ellipse(g, 8, 18, 9, 8, 'a', 'A', 'd');  // the head
    // gold armour plates over the back: the weak spot
    for (int i = 0; i < 5; i++) {
        int x = 12 + i * 9;
        grid_shaded_ellipse(g, x + 4, 7 + (i == 0 || i == 4), 4, 5, 'w', 'W', 'o');
        grid_line(g, x + 9, 3, x + 9, 11, 1, 'd');  // the seams between the plates
    }
    grid_fill_rect(g, 3, 15, 3, 2, 'e');  // a cluster of green eyes
    grid_fill_rect(g, 7, 14, 2, 2, 'e');
    return outlined(g);
}

// An arm ending in a pincer that opens by `open`, drawn in frame space.
Grid draw_claw(int sx, int sy, int ex, int ey, int px, int py, int open, bool near) {
    Grid g = make_grid(80, 80);
    char shell = near ? 'a' : 'd';
    draw_limb(g, sx, sy, ex, ey, px + 6, py, near ? 6 : 5, shell);
    grid_shaded_ellipse(g, px + 4, py, 7, 5, shell, near ? 'A' : 'a', 'd');
    grid_fill_polygon(g, {{px + 1, py - 3}, {px - 10, py - 4 - open}, {px - 3, py}}, shell);
    grid_fill_polygon(g, {{px + 1, py + 3}, {px - 9, py + 3 + open}, {px - 3, py}}, shell);
    return outlined(g);
}

Grid draw_legs(int phase, bool near) {
    Grid g = make_grid(80, 80);
    char shell = near ? 'a' : 'd';
    for (int i = 0; i < 4; i++) {
        int hx = 30 + i * 9 + (near ? 0 : 3), hy = 62;
        int swing = ((i + phase + (near ? 0 : 1)) % 2 ? 3 : -3);
        int kx = hx - 7 + swing, ky = 66 + (near ? 0 : -2);
        draw_limb(g, hx, hy, kx, ky, hx - 10 + 2 * swing, 78, near ? 4 : 3, shell);
    }
    return outlined(g);
}

struct Pose {
    int rise, sway;
    int open;  // jaws and pincers
    int claw_px, claw_py, claw2_px, claw2_py;
    Point tail_c, tail_tip;
    int leg_phase;
};

const Point ROOT = {66, 54};

const Pose poses[20] = {
    // idle: pincers clicking, the tail swaying over the back
    {0, 0, 1, 6, 62, 12, 66, {74, 16}, {50, 14}, 0},
    {0, 1, 3, 6, 61, 12, 65, {74, 15}, {51, 13}, 0},
    {1, 1, 4, 7, 60, 13, 64, {74, 14}, {52, 12}, 0},
    {0, 0, 2, 6, 61, 12, 65, {74, 15}, {51, 13}, 0},
    // walk: swaying on eight legs
    {0, -1, 1, 5, 62, 11, 66, {73, 16}, {49, 14}, 0},
    {1, 0, 1, 7, 61, 13, 65, {74, 15}, {50, 13}, 1},
    {0, 1, 2, 8, 62, 14, 66, {75, 16}, {51, 14}, 0},
    {1, 0, 1, 6, 61, 12, 65, {74, 15}, {50, 13}, 1},
    // roar: rearing up, pincers raised high
    {4, 0, 5, 8, 42, 14, 46, {76, 12}, {54, 8}, 0},
    {7, -1, 7, 6, 30, 12, 36, {76, 10}, {56, 6}, 0},
    {8, -2, 8, 5, 26, 10, 32, {76, 8}, {56, 4}, 0},
    {8, -2, 8, 5, 27, 10, 33, {76, 9}, {56, 5}, 1},
    // strike: the tail drawn back, then the sting thrown far ahead over the head
    {0, 1, 1, 7, 62, 13, 66, {78, 20}, {62, 8}, 0},
    {0, 2, 1, 8, 62, 14, 66, {78, 14}, {68, 6}, 0},
    {0, 0, 2, 6, 62, 12, 66, {64, 2}, {40, 8}, 0},
    {0, -1, 2, 6, 62, 12, 66, {56, 0}, {28, 14}, 0},
    {0, -2, 3, 5, 62, 11, 66, {50, 0}, {18, 20}, 0},
    {0, -2, 3, 5, 62, 11, 66, {44, 2}, {10, 26}, 0},
    {0, -3, 3, 5, 62, 11, 66, {40, 4}, {6, 32}, 0},
    {0, -3, 3, 5, 62, 11, 66, {36, 6}, {4, 38}, 0},
};

}  // namespace

BossArt draw_vazedor() {
    BossArt art;
    art.palette = palette;
    art.body = "kaAdesSmt";
    art.weak = "wWo";
    const Grid body = draw_body();
    for (const Pose& p : poses) {
        int ox = p.sway, oy = -p.rise;
        std::vector<Grid> parts = {
            draw_legs(p.leg_phase, false),
            draw_legs(p.leg_phase, true),
            draw_claw(26 + ox, 58 + oy, 18 + ox, 64 + oy / 2, p.claw2_px + ox, p.claw2_py, p.open,
                      false),
            draw_tail({ROOT.x + ox, ROOT.y + oy}, p.tail_c, p.tail_tip),
            body,
            draw_claw(22 + ox, 60 + oy, 14 + ox, 66 + oy / 2, p.claw_px + ox, p.claw_py, p.open,
                      true),
        };
        std::vector<Placement> plan = {
            {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 12 + ox, 40 + oy}, {5, 0, 0}};
        Grid frame = compose_frame(80, 80, parts, plan);
        if (p.open >= 5) {  // the roaring maw under the head
            grid_fill_rect(frame, 14 + ox, 62 + oy, 6, 3, 'm');
            grid_put(frame, 15 + ox, 62 + oy, 't');
            grid_put(frame, 18 + ox, 62 + oy, 't');
        }
        art.left.push_back(frame);
    }
    return art;
}
