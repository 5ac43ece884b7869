// Boss 0, the mountain's warden: a hulking horned beast of brown fur with a curled stone horn,
// white tusks and a back overgrown with moss, where it is soft enough to be stomped. It trots
// from wall to wall, rears up to swipe its tusks at a heroine close by and charges with its
// head low.
#include "boss_art.h"

namespace {

const Palette palette = {
    {'k', rgb(34, 20, 24)},    {'b', rgb(138, 86, 54)},   {'B', rgb(184, 126, 80)},
    {'d', rgb(90, 52, 36)},    {'f', rgb(70, 40, 30)},    {'F', rgb(104, 64, 44)},
    {'s', rgb(150, 146, 140)}, {'S', rgb(206, 202, 192)}, {'h', rgb(92, 88, 86)},
    {'m', rgb(70, 150, 60)},   {'M', rgb(150, 210, 90)},  {'g', rgb(40, 96, 40)},
    {'e', rgb(255, 226, 60)},  {'E', rgb(255, 255, 210)}, {'t', rgb(246, 240, 220)},
    {'n', rgb(50, 26, 30)},    {'r', rgb(200, 60, 70)},   {'u', rgb(200, 180, 150)},
    {'U', rgb(226, 206, 172)}, {'x', rgb(214, 196, 160)}, {'y', rgb(170, 150, 120)},
};

enum Part {
    BODY,
    HEAD,
    HEAD_ROAR,
    HEAD_LOW,
    NEAR_LEG,  // + pose 0..4
    FAR_LEG = NEAR_LEG + 5,
    DUST = FAR_LEG + 5,
    PART_COUNT
};

// Leg poses: the hoof's offset from straight down, and whether the knee is bent up.
struct LegPose {
    int foot_dx, foot_dy, knee_dx;
};
const LegPose leg_poses[5] = {{0, 0, 0}, {-6, 0, -2}, {6, 0, 3}, {-3, -6, -5}, {-9, -1, -5}};

Grid draw_body() {
    Grid g = make_grid(62, 40);
    grid_shaded_ellipse(g, 31, 23, 29, 15, 'b', 'B', 'd');
    // shaggy belly fringe
    for (int x = 8; x < 56; x += 4) grid_fill_polygon(g, {{x, 33}, {x + 4, 33}, {x + 2, 39}}, 'd');
    // the mossy back, soft and green: the weak spot
    grid_shaded_ellipse(g, 33, 11, 24, 8, 'm', 'M', 'g');
    for (int x = 14; x < 56; x += 6)
        grid_fill_polygon(g, {{x, 6}, {x + 5, 6}, {x + 2, 1}}, x % 12 == 2 ? 'M' : 'm');
    // the shaggy dark mane over the shoulders
    grid_shaded_ellipse(g, 12, 20, 11, 14, 'd', 'b', 'f');
    for (int y = 8; y < 34; y += 5) grid_fill_polygon(g, {{4, y}, {4, y + 4}, {0, y + 3}}, 'd');
    // fur strokes on the flank
    for (int i = 0; i < 5; i++) grid_line(g, 18 + i * 7, 24, 22 + i * 7, 28, 1, 'd');
    return outlined(g);
}

// The head faces left; `mouth` 0 closed, 1 roaring.
Grid draw_head(int mouth) {
    Grid g = make_grid(40, 38);
    // the great curled stone horn behind the skull
    grid_shaded_ellipse(g, 28, 16, 11, 11, 's', 'S', 'h');
    grid_fill_ellipse(g, 28, 16, 5, 5, 'h');
    grid_fill_ellipse(g, 29, 16, 2, 2, 's');
    grid_fill_polygon(g, {{30, 26}, {36, 24}, {30, 34}, {26, 30}}, 's');  // its tip, curling ahead
    // skull and snout
    grid_shaded_ellipse(g, 19, 20, 13, 12, 'b', 'B', 'd');
    grid_shaded_ellipse(g, 9, 25, 9, 6, 'u', 'U', 'B');
    grid_fill_ellipse(g, 2, 23, 2, 2, 'n');
    if (mouth) {
        grid_fill_polygon(g, {{1, 28}, {18, 28}, {13, 37}, {3, 37}}, 'n');
        grid_fill_rect(g, 5, 32, 8, 3, 'r');
        for (int x = 3; x < 16; x += 4)
            grid_fill_polygon(g, {{x, 28}, {x + 3, 28}, {x + 1, 31}}, 't');
    } else {
        grid_line(g, 2, 29, 15, 29, 1, 'n');  // the grim set of the jaw
    }
    // the moss cap between the horns: weak spot
    grid_shaded_ellipse(g, 18, 8, 11, 6, 'm', 'M', 'g');
    grid_fill_polygon(g, {{9, 5}, {13, 4}, {9, 0}}, 'M');
    grid_fill_polygon(g, {{19, 3}, {24, 3}, {23, 0}}, 'm');
    // a glowing eye under a heavy, angry brow
    grid_fill_polygon(g, {{8, 14}, {22, 12}, {22, 15}, {10, 17}}, 'f');
    grid_fill_rect(g, 12, 17, 6, 3, 'e');
    grid_fill_rect(g, 13, 17, 2, 2, 'E');
    // long tusks sweeping up in front of the snout
    int drop = mouth ? 5 : 0;
    grid_line(g, 10, 29 + drop, 4, 25 + drop, 4, 't');
    grid_line(g, 4, 25 + drop, 0, 15, 3, 't');
    grid_line(g, 1, 16, 0, 12, 2, 'u');
    return outlined(g);
}

Grid draw_leg(const LegPose& p, bool near) {
    Grid g = make_grid(16, 26);
    char fur = near ? 'b' : 'F', shade = near ? 'd' : 'f';
    int hx = 8, fx = 8 + p.foot_dx, fy = 20 + p.foot_dy;
    int kx = (hx + fx) / 2 + p.knee_dx, ky = (fy) / 2 + 1;
    draw_limb(g, hx, 0, kx, ky, fx, fy - 2, 9, fur);
    grid_line(g, hx + 2, 2, kx + 2, ky, 2, shade);
    grid_fill_polygon(g, {{fx - 5, fy + 3}, {fx - 8, fy + 4}, {fx - 4, fy}}, 'S');  // a claw
    grid_fill_ellipse(g, fx, fy + 1, 4, 2, 'h');  // a stone-grey hoof
    grid_fill_rect(g, fx - 4, fy + 2, 9, 2, 'h');
    return outlined(g);
}

Grid draw_dust() {
    Grid g = make_grid(20, 10);
    grid_fill_ellipse(g, 5, 6, 4, 3, 'x');
    grid_fill_ellipse(g, 12, 5, 5, 4, 'x');
    grid_fill_ellipse(g, 17, 7, 3, 2, 'y');
    return g;
}

std::vector<Grid> draw_parts() {
    std::vector<Grid> parts(PART_COUNT);
    parts[BODY] = draw_body();
    parts[HEAD] = draw_head(0);
    parts[HEAD_ROAR] = draw_head(1);
    // the charging head: lowered, the tusks pointing ahead
    Grid low = make_grid(36, 34);
    stamp(low, draw_head(0), 0, 0);
    parts[HEAD_LOW] = low;
    for (int i = 0; i < 5; i++) {
        parts[NEAR_LEG + i] = draw_leg(leg_poses[i], true);
        parts[FAR_LEG + i] = draw_leg(leg_poses[i], false);
    }
    parts[DUST] = draw_dust();
    return parts;
}

// One frame: the body's rise, the head's part and place, the poses of the four legs (far back,
// far front, near back, near front) and the dust behind a charge.
struct FramePlan {
    int rise;
    int head, head_x, head_y;
    int legs[4];
    bool dust;
};

const FramePlan plans[16] = {
    // idle: breathing, the head nodding
    {0, HEAD, 2, 18, {0, 0, 0, 0}, false},
    {1, HEAD, 2, 18, {0, 0, 0, 0}, false},
    {2, HEAD, 2, 17, {0, 0, 0, 0}, false},
    {1, HEAD, 2, 18, {0, 0, 0, 0}, false},
    // walk: a trot, diagonal legs together
    {0, HEAD, 2, 19, {1, 2, 2, 1}, false},
    {2, HEAD, 2, 17, {3, 0, 0, 3}, false},
    {0, HEAD, 2, 19, {2, 1, 1, 2}, false},
    {2, HEAD, 2, 17, {0, 3, 3, 0}, false},
    // attack: rearing up and swiping the tusks down
    {3, HEAD_ROAR, 4, 8, {2, 3, 2, 3}, false},
    {5, HEAD_ROAR, 3, 4, {2, 4, 2, 4}, false},
    {2, HEAD_ROAR, 0, 20, {1, 1, 1, 1}, false},
    {0, HEAD, 1, 24, {0, 1, 0, 1}, false},
    // charge: head low, galloping, dust flying behind
    {0, HEAD_LOW, 0, 28, {2, 1, 2, 1}, true},
    {2, HEAD_LOW, 0, 27, {4, 2, 4, 2}, true},
    {0, HEAD_LOW, 0, 28, {1, 4, 1, 4}, true},
    {2, HEAD_LOW, 0, 27, {2, 2, 2, 2}, true},
};

}  // namespace

BossArt draw_zideda() {
    BossArt art;
    art.palette = palette;
    art.body = "kbBdfFsShenrtuUE";
    art.weak = "mMg";
    std::vector<Grid> parts = draw_parts();
    for (const FramePlan& f : plans) {
        int lift = f.rise;
        std::vector<Placement> plan = {
            {FAR_LEG + f.legs[0], 54, 54},  {FAR_LEG + f.legs[1], 24, 54},
            {BODY, 16, 24 - lift},          {NEAR_LEG + f.legs[2], 58, 54},
            {NEAR_LEG + f.legs[3], 28, 54}, {f.head, f.head_x, f.head_y - lift},
        };
        if (f.dust) plan.insert(plan.begin(), {DUST, 60, 70});
        art.left.push_back(compose_frame(80, 80, parts, plan));
    }
    return art;
}
