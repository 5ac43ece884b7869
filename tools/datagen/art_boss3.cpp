// Boss 3, the magma toad of the crater: a squat toad of black basalt split by glowing seams,
// with a small smoking volcano on its back, the weak spot. Its stomps crack the floor and its
// leaps carry it across the arena.
#include "boss_art.h"

namespace {

const Palette palette = {
    {'k', rgb(16, 8, 8)},      {'b', rgb(62, 50, 54)},    {'B', rgb(100, 86, 88)},
    {'d', rgb(36, 28, 32)},    {'l', rgb(255, 120, 20)},  {'L', rgb(255, 220, 80)},
    {'y', rgb(255, 240, 160)}, {'e', rgb(255, 250, 120)}, {'m', rgb(120, 20, 10)},
    {'r', rgb(230, 70, 40)},   {'u', rgb(160, 76, 44)},   {'w', rgb(232, 80, 20)},
    {'W', rgb(255, 180, 40)},  {'v', rgb(84, 44, 40)},    {'s', rgb(120, 110, 120)},
};

// Glowing seams across a drawn shape: short jagged lines of lava.
void add_seams(Grid& g, int x0, int y0, int w, int h, int seed) {
    for (int i = 0; i < 14; i++) {
        int x = x0 + (seed * 7 + i * 17) % w, y = y0 + (seed * 5 + i * 11) % h;
        if (grid_at(g, x, y) != 'b' && grid_at(g, x, y) != 'B') continue;
        grid_line(g, x, y, x + 4, y + 2, 1, 'l');
        grid_line(g, x + 4, y + 2, x + 6, y + 6, 1, i % 2 ? 'L' : 'l');
    }
}

// The squat body; `squash` flattens it (landing) or stretches it (negative, rising).
Grid draw_body(int squash) {
    Grid g = make_grid(54, 40);
    grid_shaded_ellipse(g, 28, 24 + squash / 2, 24 + squash / 2, 14 - squash / 2, 'b', 'B', 'd');
    grid_shaded_ellipse(g, 15, 29 + squash / 2, 11, 8 - squash / 3, 'u', 'u', 'b');  // pale belly
    add_seams(g, 6, 13, 46, 24, 3);
    return outlined(g);
}

// The volcano on its back, smoking or erupting: the weak spot.
Grid draw_cone(int flare) {
    Grid g = make_grid(24, 18);
    grid_fill_polygon(g, {{1, 17}, {7, 5}, {17, 5}, {23, 17}}, 'v');
    // lava brimming over the crater and running down its sides
    grid_fill_rect(g, 7, 4, 10, 3, 'w');
    grid_fill_ellipse(g, 12, 4, 4, 1, 'W');
    grid_fill_polygon(g, {{8, 6}, {10, 6}, {6, 15}, {5, 15}}, 'w');
    grid_fill_polygon(g, {{14, 6}, {16, 6}, {19, 16}, {17, 16}}, 'w');
    grid_fill_polygon(g, {{11, 6}, {13, 6}, {12, 11}}, 'W');
    for (int i = 0; i < flare; i++)  // glowing spatter above the crater
        grid_fill_ellipse(g, 9 + i * 3, 2 - i % 2, 1, 1, 'W');
    return outlined(g);
}

// The head at the front: wide mouth, bulging glowing eyes; `open` 0-2.
Grid draw_head(int open) {
    Grid g = make_grid(30, 25);
    grid_shaded_ellipse(g, 15, 13, 13, 9, 'b', 'B', 'd');
    grid_shaded_ellipse(g, 10, 6, 5, 4, 'b', 'B', 'd');  // eye bump
    grid_fill_ellipse(g, 9, 6, 2, 2, 'e');
    grid_fill_rect(g, 8, 5, 2, 3, 'k');
    if (open) {
        grid_fill_polygon(g, {{2, 15}, {22, 15}, {19, 15 + 3 * open}, {4, 15 + 3 * open}}, 'm');
        grid_fill_rect(g, 5, 15 + 2 * open, 10, 2, 'r');
    } else {
        grid_line(g, 2, 16, 23, 17, 1, 'l');  // a glowing seam of a mouth
    }
    return outlined(g);
}

// The toes rest on row 61 and the outline under the foot on row 63: the frame's last 16 rows
// stay clear, as the crater floor stands that far above the bottom of the frame.
constexpr int FOOT_Y = 59;

Grid draw_leg(int hx, int hy, int fx, int lift, bool near, bool hind) {
    Grid g = make_grid(80, 80);
    char skin = near ? 'b' : 'd';
    int fy = FOOT_Y - lift;
    if (hind) {  // the folded hind leg: a big thigh and a long foot
        grid_shaded_ellipse(g, hx, hy, 10, 8, skin, near ? 'B' : 'b', 'd');
        grid_line(g, hx - 3, hy + 6, fx, fy - 2, 6, skin);
    } else {
        draw_limb(g, hx, hy, hx - 2, (hy + fy) / 2, fx, fy - 2, 6, skin);
    }
    grid_fill_ellipse(g, fx - 2, fy + 1, 5, 2, skin);
    for (int i = 0; i < 3; i++) grid_put(g, fx - 6 + i * 3, fy + 2, 's');  // stony toes
    return outlined(g);
}

struct Pose {
    int rise, lean, squash;
    int mouth, flare;
    int front_foot, front_lift, hind_foot, hind_lift;
};

const Pose poses[16] = {
    // idle: breathing, the volcano smoking
    {0, 0, 0, 0, 0, 20, 0, 50, 0},
    {0, 0, 2, 0, 1, 20, 0, 50, 0},
    {0, 0, 3, 0, 2, 20, 0, 50, 0},
    {0, 0, 1, 1, 1, 20, 0, 50, 0},
    // walk: a heavy crawl
    {1, 1, 0, 0, 0, 15, 3, 52, 0},
    {2, 0, -1, 0, 1, 20, 0, 48, 3},
    {1, -1, 0, 0, 0, 25, 3, 50, 0},
    {0, 0, 2, 0, 1, 20, 0, 54, 3},
    // near attack: a snap of the jaws and a slam of one forefoot
    {2, 2, -1, 1, 1, 15, 8, 50, 0},
    {3, 3, -2, 2, 2, 11, 11, 50, 0},
    {0, 4, 3, 2, 2, 11, 0, 52, 0},
    {0, 1, 2, 1, 1, 18, 0, 50, 0},
    // stomp: rearing up on its hind legs, then crashing down
    {5, -2, -3, 1, 2, 22, 11, 50, 0},
    {7, -3, -4, 2, 3, 24, 16, 52, 0},
    {0, 1, 4, 2, 3, 16, 0, 48, 0},
    {0, 0, 3, 0, 2, 20, 0, 50, 0},
};

}  // namespace

BossArt draw_voruvod() {
    BossArt art;
    art.palette = palette;
    art.body = "kbBdlLyemrus";
    art.weak = "wWv";
    const Grid heads[3] = {draw_head(0), draw_head(1), draw_head(2)};
    for (const Pose& p : poses) {
        int ox = -p.lean, oy = -p.rise;
        std::vector<Grid> parts = {
            draw_leg(58, 50 + oy / 2, p.hind_foot + 7, p.hind_lift, false, true),
            draw_leg(30 + ox, 46 + oy, p.front_foot + 7, p.front_lift, false, false),
            draw_cone(p.flare),
            draw_body(p.squash),
            heads[p.mouth],
            draw_leg(54, 52 + oy / 2, p.hind_foot, p.hind_lift, true, true),
            draw_leg(25 + ox, 49 + oy, p.front_foot, p.front_lift, true, false),
        };
        std::vector<Placement> plan = {{0, 0, 0},
                                       {1, 0, 0},
                                       {2, 33 + ox, 12 + oy + p.squash},
                                       {3, 14 + ox, 17 + oy},
                                       {4, 4 + ox, 22 + oy + p.squash / 2},
                                       {5, 0, 0},
                                       {6, 0, 0}};
        art.left.push_back(compose_frame(80, 80, parts, plan));
    }
    return art;
}
