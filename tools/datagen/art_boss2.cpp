// Boss 2, the crystal mole of the deep caves: a hunched, near-blind digger with huge claws
// whose back has grown a cluster of glowing crystals, the spot where a stomp hurts it. It
// spits crystal shards that follow the heroine's height and rakes at her with its claws when
// she comes close.
#include "boss_art.h"

namespace {

const Palette palette = {
    {'k', rgb(24, 14, 34)},    {'f', rgb(96, 78, 120)},   {'F', rgb(140, 118, 164)},
    {'d', rgb(60, 46, 84)},    {'n', rgb(236, 150, 170)}, {'N', rgb(255, 200, 210)},
    {'c', rgb(230, 220, 200)}, {'C', rgb(170, 160, 140)}, {'e', rgb(255, 90, 200)},
    {'m', rgb(50, 20, 40)},    {'t', rgb(250, 246, 230)}, {'w', rgb(170, 90, 250)},
    {'W', rgb(236, 200, 255)}, {'v', rgb(110, 40, 190)},  {'g', rgb(250, 120, 250)},
};

Grid draw_body() {
    Grid g = make_grid(60, 46);
    grid_shaded_ellipse(g, 32, 26, 27, 19, 'f', 'F', 'd');
    for (int i = 0; i < 7; i++) {  // coarse fur along the flank
        int x = 14 + i * 6;
        grid_line(g, x, 30, x + 3, 36, 1, 'd');
    }
    return outlined(g);
}

// The crystal cluster on its back: the weak spot; `glow` 0-2 changes which facets shine.
Grid draw_crystals(int glow) {
    Grid g = make_grid(44, 26);
    const int tips[6][3] = {{4, 14, 4}, {12, 4, 5},  {20, 0, 6},
                            {28, 6, 5}, {35, 12, 4}, {40, 18, 3}};
    for (int i = 0; i < 6; i++) {
        int x = tips[i][0], y = tips[i][1], r = tips[i][2];
        grid_fill_polygon(
            g, {{x - r, 25}, {x - r + 1, y + r}, {x, y}, {x + r - 1, y + r}, {x + r, 25}},
            (i + glow) % 3 == 0 ? 'g' : 'w');
        grid_fill_polygon(g, {{x - r + 2, 24}, {x - r + 2, y + r + 1}, {x, y + 2}}, 'W');
        grid_line(g, x + 1, y + 3, x + r - 1, 24, 1, 'v');
    }
    return outlined(g);
}

// The head, low at the front: a long pink snout, tiny eyes, a mouth that opens to spit.
Grid draw_head(int open) {
    Grid g = make_grid(34, 30);
    grid_shaded_ellipse(g, 20, 14, 13, 11, 'f', 'F', 'd');
    grid_fill_polygon(g, {{12, 8}, {2, 12}, {0, 16}, {4, 19}, {14, 20}}, 'n');
    grid_fill_ellipse(g, 2, 15, 2, 3, 'N');
    grid_fill_rect(g, 15, 9, 3, 2, 'e');  // small glowing eyes
    if (open) {
        grid_fill_polygon(g, {{4, 20}, {18, 20}, {16, 20 + 3 * open}, {6, 20 + 3 * open}}, 'm');
        for (int x = 6; x < 17; x += 4)
            grid_fill_polygon(g, {{x, 20}, {x + 2, 20}, {x + 1, 23}}, 't');
    } else {
        grid_line(g, 4, 20, 16, 21, 1, 'm');
    }
    return outlined(g);
}

// A digging arm: shoulder, wrist and the spread of four long claws.
Grid draw_claw_arm(int sx, int sy, int wx, int wy, int reach, bool near) {
    Grid g = make_grid(80, 80);
    char fur = near ? 'f' : 'd';
    grid_line(g, sx, sy, wx, wy, near ? 10 : 8, fur);
    grid_fill_ellipse(g, wx, wy, 6, 5, 'n');
    for (int i = 0; i < 3; i++) {  // three long digging claws, hooked down at the tips
        char bone = near ? 'c' : 'C';
        int y = wy - 4 + i * 4, tx = wx - reach + i * 2;
        grid_line(g, wx - 3, y, tx, y + 1, 2, bone);
        grid_put(g, tx - 1, y + 2, bone);
        grid_put(g, tx - 1, y + 3, bone);
    }
    return outlined(g);
}

Grid draw_back_leg(int fx, int lift) {
    Grid g = make_grid(80, 80);
    draw_limb(g, 62, 56, 66, 66, fx, 74 - lift, 10, 'f');
    grid_fill_ellipse(g, fx - 2, 77 - lift, 6, 2, 'n');
    return outlined(g);
}

struct Pose {
    int rise, lean;
    int glow;
    int mouth;                         // 0 shut, 1-2 open
    int near_wx, near_wy, near_reach;  // the near claw's wrist and how far the claws reach
    int far_wx, far_wy;
    int foot, lift;
};

const Pose poses[16] = {
    // idle: crouched, sniffing, the crystals pulsing
    {0, 0, 0, 0, 18, 72, 10, 30, 74, 60, 0},
    {1, 0, 1, 0, 18, 72, 10, 30, 74, 60, 0},
    {2, 1, 2, 0, 18, 71, 10, 30, 74, 60, 0},
    {1, 0, 1, 1, 18, 72, 10, 30, 74, 60, 0},
    // walk: the claws paddle forward in turn
    {0, 0, 0, 0, 12, 70, 10, 34, 74, 58, 3},
    {2, 1, 1, 0, 20, 74, 10, 26, 70, 64, 0},
    {0, 0, 2, 0, 26, 72, 10, 16, 72, 66, 3},
    {2, 1, 0, 0, 18, 74, 10, 24, 72, 60, 0},
    // close attack: rearing up and raking down with both claws
    {4, -2, 1, 1, 10, 34, 14, 22, 38, 60, 0},
    {6, -3, 2, 2, 4, 30, 16, 16, 34, 60, 0},
    {2, 3, 0, 2, 6, 60, 18, 14, 62, 62, 0},
    {0, 2, 1, 1, 10, 72, 14, 20, 74, 60, 0},
    // aimed shot: the head drawn back, then a crystal spat from the open mouth
    {1, -2, 2, 0, 20, 72, 10, 32, 74, 60, 0},
    {2, -3, 0, 1, 20, 72, 10, 32, 74, 60, 0},
    {1, 2, 1, 2, 16, 72, 10, 28, 74, 60, 0},
    {0, 1, 2, 1, 18, 72, 10, 30, 74, 60, 0},
};

}  // namespace

BossArt draw_zavuzuv() {
    BossArt art;
    art.palette = palette;
    art.body = "kfFdnNcCemt";
    art.weak = "wWvg";
    const Grid body = draw_body();
    const Grid heads[3] = {draw_head(0), draw_head(1), draw_head(2)};
    const Grid crystals[3] = {draw_crystals(0), draw_crystals(1), draw_crystals(2)};
    for (const Pose& p : poses) {
        int ox = -p.lean, oy = -p.rise;
        std::vector<Grid> parts = {
            draw_claw_arm(30 + ox, 52 + oy, p.far_wx, p.far_wy, 13, false),
            draw_back_leg(p.foot, p.lift),
            crystals[p.glow],
            body,
            heads[p.mouth],
            draw_claw_arm(24 + ox, 54 + oy, p.near_wx, p.near_wy, p.near_reach + 4, true),
        };
        std::vector<Placement> plan = {
            {0, 0, 0}, {1, 0, 0}, {2, 28 + ox, 6 + oy}, {3, 16 + ox, 24 + oy}, {4, 2 + ox, 36 + oy},
            {5, 0, 0}};
        art.left.push_back(compose_frame(80, 80, parts, plan));
    }
    return art;
}
