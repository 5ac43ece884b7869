// Boss 1, the frost giant of the snowfields: a shaggy white beast with a blue face, long arms
// and a crown of ice on its head, where the heroine can stomp it. It patrols the ice hall,
// throws spiked discs of ice at a heroine up on the platforms and charges, head down, at one
// on the floor.
#include "boss_art.h"

namespace {

const Palette palette = {
    {'k', rgb(20, 26, 50)},    {'f', rgb(226, 234, 246)}, {'F', rgb(255, 255, 255)},
    {'g', rgb(150, 168, 204)}, {'G', rgb(104, 120, 168)}, {'b', rgb(70, 120, 200)},
    {'B', rgb(120, 170, 236)}, {'e', rgb(120, 250, 255)}, {'t', rgb(250, 250, 236)},
    {'m', rgb(40, 24, 60)},    {'r', rgb(200, 70, 110)},  {'c', rgb(60, 70, 110)},
    {'w', rgb(120, 210, 250)}, {'W', rgb(220, 250, 255)}, {'i', rgb(70, 150, 220)},
    {'s', rgb(236, 244, 255)},
};

Grid draw_torso() {
    Grid g = make_grid(46, 42);
    grid_shaded_ellipse(g, 23, 21, 21, 19, 'f', 'F', 'g');
    // a pale blue chest under the shag
    grid_shaded_ellipse(g, 15, 25, 10, 11, 'B', 'B', 'b');
    for (int i = 0; i < 6; i++) {  // tufts of fur at the hips
        int x = 8 + i * 6;
        grid_fill_polygon(g, {{x, 36}, {x + 6, 36}, {x + 3, 41}}, i % 2 ? 'g' : 'f');
    }
    return outlined(g);
}

// The head facing left; `roar` opens the mouth. The ice crown is its weak spot.
Grid draw_head(bool roar) {
    Grid g = make_grid(32, 34);
    grid_shaded_ellipse(g, 17, 20, 13, 12, 'f', 'F', 'g');
    grid_shaded_ellipse(g, 12, 22, 9, 8, 'b', 'B', 'c');  // the blue face
    // the crown of ice: three jagged spikes over the brow
    grid_fill_polygon(g, {{6, 12}, {28, 12}, {28, 8}, {24, 0}, {20, 6}, {16, 1}, {12, 6}, {7, 3}},
                      'w');
    grid_fill_polygon(g, {{10, 11}, {14, 11}, {16, 4}}, 'W');
    grid_fill_polygon(g, {{20, 11}, {24, 11}, {24, 3}}, 'W');
    grid_fill_rect(g, 6, 10, 22, 3, 'w');
    // glaring eyes and a heavy brow
    grid_fill_rect(g, 5, 16, 14, 2, 'c');
    grid_fill_rect(g, 6, 18, 4, 2, 'e');
    grid_fill_rect(g, 13, 18, 4, 2, 'e');
    if (roar) {
        grid_fill_ellipse(g, 10, 27, 6, 4, 'm');
        grid_fill_rect(g, 7, 29, 6, 2, 'r');
        grid_fill_polygon(g, {{5, 24}, {8, 24}, {6, 28}}, 't');
        grid_fill_polygon(g, {{13, 24}, {16, 24}, {14, 28}}, 't');
    } else {
        grid_line(g, 5, 26, 15, 26, 1, 'm');
        grid_fill_polygon(g, {{6, 26}, {9, 26}, {7, 30}}, 't');
        grid_fill_polygon(g, {{12, 26}, {15, 26}, {14, 30}}, 't');
    }
    return outlined(g);
}

// A whole arm from the shoulder through the elbow to a clawed fist, drawn in frame space.
Grid draw_arm(int sx, int sy, int ex, int ey, int hx, int hy, bool near) {
    Grid g = make_grid(80, 80);
    char fur = near ? 'f' : 'g', shade = near ? 'g' : 'G';
    draw_limb(g, sx, sy, ex, ey, hx, hy, 10, fur);
    grid_line(g, sx + 2, sy + 3, ex + 2, ey + 2, 2, shade);
    grid_fill_ellipse(g, hx, hy, 5, 5, 'b');
    grid_fill_polygon(g, {{hx - 5, hy + 2}, {hx - 9, hy + 6}, {hx - 3, hy + 5}}, 'c');
    grid_fill_polygon(g, {{hx - 2, hy + 4}, {hx - 4, hy + 9}, {hx + 1, hy + 5}}, 'c');
    return outlined(g);
}

Grid draw_leg(int hx, int hy, int fx, int lift, bool near) {
    Grid g = make_grid(80, 80);
    char fur = near ? 'f' : 'g';
    int fy = 76 - lift;
    draw_limb(g, hx, hy, (hx + fx) / 2 - 2, (hy + fy) / 2, fx, fy - 2, 11, fur);
    grid_fill_ellipse(g, fx - 2, fy, 7, 3, 'b');  // a broad blue foot
    return outlined(g);
}

// The spiked disc of ice it is about to throw.
Grid draw_disc(int cx, int cy) {
    Grid g = make_grid(80, 80);
    grid_fill_polygon(g, star_points(cx, cy, 9, 6, 8, 0), 'i');
    grid_shaded_ellipse(g, cx, cy, 5, 5, 'w', 'W', 'i');
    return outlined(g);
}

struct Pose {
    int lean, rise;                  // upper body shift left and up
    bool roar;                       // mouth open
    int fa_ex, fa_ey, fa_hx, fa_hy;  // near arm: elbow and fist, relative to the shoulder
    int ba_ex, ba_ey, ba_hx, ba_hy;  // far arm
    int front_foot, back_foot;       // foot x
    int front_lift, back_lift;
    bool disc;
};

const Pose poses[16] = {
    // idle: heaving breath, arms hanging
    {0, 0, false, -4, 14, -6, 28, 4, 14, 2, 28, 30, 56, 0, 0, false},
    {0, 1, false, -4, 14, -6, 27, 4, 14, 2, 27, 30, 56, 0, 0, false},
    {0, 2, false, -5, 13, -7, 26, 4, 13, 2, 26, 30, 56, 0, 0, false},
    {0, 1, true, -4, 14, -6, 27, 4, 14, 2, 27, 30, 56, 0, 0, false},
    // walk: lumbering, arms swinging against the legs
    {1, 0, false, 2, 14, 4, 28, -4, 14, -8, 27, 24, 60, 0, 3, false},
    {0, 2, false, -2, 14, -2, 28, 0, 14, 0, 28, 32, 52, 3, 0, false},
    {1, 0, false, -6, 13, -10, 26, 4, 14, 6, 28, 38, 48, 0, 3, false},
    {0, 2, false, -2, 14, -2, 28, 0, 14, 0, 28, 32, 54, 3, 0, false},
    // charge: crouch, then run with the head down and the arms swept back
    {2, -3, true, -2, 10, -10, 18, 2, 10, -6, 18, 28, 58, 0, 0, false},
    {4, -4, true, 6, 10, 14, 18, 10, 10, 18, 20, 24, 62, 0, 4, false},
    {6, -4, true, 8, 8, 18, 14, 12, 8, 22, 16, 20, 56, 4, 0, false},
    {6, -5, true, 8, 8, 18, 12, 12, 8, 22, 14, 34, 64, 0, 5, false},
    // throw: the disc raised behind the head, then flung forward
    {-2, 1, false, 10, -8, 14, -20, 4, 14, 2, 28, 30, 56, 0, 0, true},
    {-3, 2, true, 10, -12, 6, -24, 4, 14, 2, 28, 30, 56, 0, 0, true},
    {2, 1, true, -10, -8, -18, -14, 4, 14, 2, 28, 28, 58, 0, 0, false},
    {3, 0, false, -10, 4, -20, 10, 4, 14, 2, 28, 28, 58, 0, 0, false},
};

}  // namespace

BossArt draw_zurav() {
    BossArt art;
    art.palette = palette;
    art.body = "kfFgGbBetmrcis";
    art.weak = "wW";
    const Grid torso = draw_torso(), head = draw_head(false), roar = draw_head(true);
    for (const Pose& p : poses) {
        int ox = -p.lean, oy = -p.rise;
        int fsx = 31 + ox, fsy = 38 + oy, bsx = 56 + ox, bsy = 32 + oy;  // shoulders
        std::vector<Grid> parts = {
            draw_arm(bsx, bsy, bsx + p.ba_ex, bsy + p.ba_ey, bsx + p.ba_hx, bsy + p.ba_hy, false),
            draw_leg(58, 58, p.back_foot, p.back_lift, false),
            draw_leg(36, 58, p.front_foot, p.front_lift, true),
            torso,
            p.roar ? roar : head,
            draw_arm(fsx, fsy, fsx + p.fa_ex, fsy + p.fa_ey, fsx + p.fa_hx, fsy + p.fa_hy, true),
            draw_disc(fsx + p.fa_hx, fsy + p.fa_hy - 6),
        };
        std::vector<Placement> plan = {{0, 0, 0},
                                       {1, 0, 0},
                                       {2, 0, 0},
                                       {3, 24 + ox, 22 + oy},
                                       {4, 12 + ox, 4 + oy + (p.lean > 3 ? 6 : 0)},
                                       {5, 0, 0}};
        if (p.disc) plan.push_back({6, 0, 0});
        art.left.push_back(compose_frame(80, 80, parts, plan));
    }
    return art;
}
