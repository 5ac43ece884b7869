// Boss 5, the thunder lion of the savannah: a great horned lion with a storm-dark mane whose
// crest of golden plumes crowns its head, the spot a stomp hurts. It hurls bouncing seed pods,
// leaps across the grass and vanishes to drop back in from the sky.
#include "boss_art.h"
#include "platform/boss_sheets.h"

namespace {

const Palette palette = {
    {'k', rgb(30, 18, 14)},    {'b', rgb(214, 160, 80)},  {'B', rgb(246, 206, 130)},
    {'d', rgb(160, 104, 46)},  {'n', rgb(90, 40, 50)},    {'N', rgb(140, 66, 76)},
    {'h', rgb(236, 228, 200)}, {'H', rgb(170, 160, 130)}, {'e', rgb(140, 230, 255)},
    {'m', rgb(70, 20, 24)},    {'t', rgb(255, 250, 236)}, {'c', rgb(60, 40, 30)},
    {'w', rgb(255, 200, 40)},  {'W', rgb(255, 244, 150)}, {'o', rgb(220, 120, 20)},
};

Grid draw_body() {
    Grid g = make_grid(54, 32);
    grid_shaded_ellipse(g, 28, 16, 25, 13, 'b', 'B', 'd');
    grid_shaded_ellipse(g, 24, 22, 14, 6, 'B', 'B', 'b');  // the pale belly
    for (int i = 0; i < 4; i++) grid_line(g, 30 + i * 5, 6, 28 + i * 5, 14, 1, 'd');  // stripes
    return outlined(g);
}

// The head inside its mane; `open` 0-2 opens the jaws. The golden crest is the weak spot.
Grid draw_head(int open) {
    Grid g = make_grid(40, 42);
    // the storm-dark mane
    grid_shaded_ellipse(g, 22, 22, 17, 17, 'n', 'N', 'c');
    for (int i = 0; i < 8; i++) {
        int a = 160 + i * 40;
        int x = 22 + icos(a & 511) * 19 / 1024, y = 22 + isin(a & 511) * 19 / 1024;
        grid_fill_ellipse(g, x, y, 3, 3, i % 2 ? 'n' : 'N');
    }
    // the crest of golden plumes on top
    grid_fill_polygon(
        g, {{10, 10}, {14, 0}, {18, 7}, {22, 0}, {26, 7}, {31, 1}, {33, 11}, {22, 12}}, 'w');
    grid_fill_polygon(g, {{13, 8}, {14, 3}, {17, 9}}, 'W');
    grid_fill_polygon(g, {{21, 8}, {22, 3}, {25, 9}}, 'W');
    grid_fill_rect(g, 11, 9, 22, 3, 'o');
    // the face
    grid_shaded_ellipse(g, 15, 24, 11, 10, 'b', 'B', 'd');
    grid_fill_polygon(g, {{24, 10}, {30, 4}, {28, 14}}, 'h');           // a horn curving back
    grid_fill_polygon(g, {{8, 17}, {18, 16}, {16, 19}, {8, 19}}, 'c');  // scowling brow
    grid_fill_rect(g, 10, 19, 4, 2, 'e');
    grid_fill_ellipse(g, 5, 25, 3, 2, 'n');  // nose
    if (open) {
        grid_fill_polygon(g, {{3, 28}, {18, 28}, {15, 30 + 3 * open}, {5, 30 + 3 * open}}, 'm');
        grid_fill_polygon(g, {{5, 28}, {8, 28}, {6, 32}}, 't');
        grid_fill_polygon(g, {{13, 28}, {16, 28}, {15, 32}}, 't');
    } else {
        grid_line(g, 4, 29, 14, 30, 1, 'm');
        grid_fill_polygon(g, {{6, 29}, {8, 29}, {7, 32}}, 't');
    }
    return outlined(g);
}

Grid draw_leg(int hx, int hy, int fx, int lift, bool near) {
    Grid g = make_grid(80, 80);
    char fur = near ? 'b' : 'd';
    int fy = 76 - lift;
    draw_limb(g, hx, hy, (hx + fx) / 2 + 2, (hy + fy) / 2, fx, fy - 1, 7, fur);
    grid_fill_ellipse(g, fx - 1, fy + 1, 5, 2, fur);
    grid_put(g, fx - 6, fy + 2, 'h');  // claws
    grid_put(g, fx - 4, fy + 2, 'h');
    return outlined(g);
}

// The raised forepaw of a throw, drawn in frame space.
Grid draw_paw(int sx, int sy, int px, int py) {
    Grid g = make_grid(80, 80);
    grid_line(g, sx, sy, px, py, 7, 'b');
    grid_fill_ellipse(g, px, py, 5, 4, 'b');
    for (int i = 0; i < 3; i++) grid_put(g, px - 5, py - 2 + i * 2, 'h');
    return outlined(g);
}

Grid draw_tail(int tip_x, int tip_y) {
    Grid g = make_grid(80, 80);
    draw_limb(g, 70, 46, 76, 40, tip_x, tip_y, 3, 'd');
    grid_fill_ellipse(g, tip_x, tip_y, 3, 3, 'n');
    return outlined(g);
}

struct Pose {
    int rise, lean, open;
    int fore_a, fore_b, hind_a, hind_b;  // foot x of the four legs
    int lift_a, lift_b;                  // lift of the near fore and hind feet
    int paw_x, paw_y;                    // a raised forepaw, 0: none
    int tail_x, tail_y;
};

const Pose poses[16] = {
    // idle: prowling in place, the tail swishing
    {0, 0, 0, 22, 28, 56, 62, 0, 0, 0, 0, 76, 26},
    {1, 0, 0, 22, 28, 56, 62, 0, 0, 0, 0, 78, 28},
    {1, 0, 1, 22, 28, 56, 62, 0, 0, 0, 0, 76, 30},
    {0, 0, 0, 22, 28, 56, 62, 0, 0, 0, 0, 74, 28},
    // walk: a long stride
    {0, 0, 0, 14, 30, 52, 66, 0, 3, 0, 0, 76, 28},
    {2, 0, 0, 24, 22, 62, 56, 3, 0, 0, 0, 78, 30},
    {0, 0, 0, 30, 14, 66, 52, 0, 3, 0, 0, 76, 32},
    {2, 0, 0, 22, 24, 56, 62, 3, 0, 0, 0, 74, 30},
    // the throw: the paw reaching forward and swinging the pod away (also its jump)
    {3, 2, 2, 24, 30, 56, 62, 6, 0, 8, 40, 76, 24},
    {5, 3, 2, 26, 32, 54, 60, 10, 6, 4, 46, 78, 22},
    {4, 2, 1, 20, 30, 58, 64, 8, 8, 6, 54, 78, 26},
    {2, 1, 1, 20, 28, 56, 62, 4, 2, 10, 60, 76, 28},
    // the wind-up: crouched low, a paw reaching out to the pod at its front
    {0, 1, 1, 24, 30, 58, 62, 4, 0, 12, 54, 74, 22},
    {-1, 2, 2, 26, 30, 58, 62, 6, 0, 6, 56, 72, 20},
    {-1, 2, 2, 26, 30, 58, 62, 6, 0, 4, 58, 72, 20},
    {0, 1, 1, 22, 28, 56, 62, 4, 0, 6, 56, 74, 24},
};

}  // namespace

BossArt draw_vezod() {
    BossArt art;
    art.palette = palette;
    art.body = "kbBdnNhHemtc";
    art.weak = "wWo";
    const Grid body = draw_body();
    const Grid heads[3] = {draw_head(0), draw_head(1), draw_head(2)};
    for (const Pose& p : poses) {
        int ox = -p.lean, oy = -p.rise;
        std::vector<Grid> parts = {
            draw_tail(p.tail_x, p.tail_y),
            draw_leg(62, 56, p.hind_b, 0, false),
            draw_leg(30 + ox, 54 + oy, p.fore_b, 0, false),
            body,
            draw_leg(58, 56, p.hind_a, p.lift_b, true),
            draw_leg(26 + ox, 56 + oy, p.fore_a, p.lift_a, true),
            heads[p.open],
            draw_paw(22 + ox, 52 + oy, p.paw_x + ox, p.paw_y + oy),
        };
        std::vector<Placement> plan = {
            {0, 0, 0}, {1, 0, 0}, {2, 0, 0},           {3, 20 + ox / 2, 34 + oy},
            {4, 0, 0}, {5, 0, 0}, {6, 2 + ox, 14 + oy}};
        if (p.paw_x) plan.push_back({7, 0, 0});
        art.left.push_back(compose_frame(80, 80, parts, plan));
    }
    return art;
}
