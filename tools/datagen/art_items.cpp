// Power-up items: a golden star (the powered form or the shield), three weapon orbs with one,
// two and three pips, a clock (extra time) and a heart (extra life). Each shimmers over four
// frames: a glint sweeps across it.
#include "art.h"

namespace {

const Palette item_palette = {
    {'k', rgb(30, 20, 30)},    {'y', rgb(252, 208, 40)},  {'Y', rgb(255, 246, 170)},
    {'o', rgb(220, 140, 20)},  {'w', rgb(255, 255, 255)}, {'r', rgb(228, 36, 60)},
    {'R', rgb(255, 140, 160)}, {'d', rgb(140, 10, 40)},   {'g', rgb(200, 200, 210)},
    {'G', rgb(120, 120, 140)}, {'e', rgb(20, 20, 30)},
};

const char* const star_item = R"(
........kk........
.......kYYk.......
.......kYyk.......
......kYyyyk......
kkkkkkkYyyyokkkkkk
kYYYYYYyyyyyyyyok.
.kYyyyyyeyyeyyok..
..kyyyyyeyyeyok...
...kyyyyyyyyyok...
...kyyyyyyyyyok...
..kyyyyykkyyyyok..
..kyyyokk..koyok..
.kyyokk......kook.
.kyok..........kk.
.kkk..............
..................
)";

const char* const clock_item = R"(
...kk........kk...
..krrk.kkkk.krrk..
..krrkkwwwwkkrrk..
...kkwwwwwwwwkk...
...kwwwwkwwwwwk...
..kwwwwwkwwwwwwk..
..kwwwwwkwwwwwwk..
..kwwwwwkwwwwwwk..
..kwwwwwwkkkwwwk..
..kwwwwwwwwwwwwk..
...kwwwwwwwwwwk...
...kGwwwwwwwwGk...
....kkGGwwGGkk....
...krkkkkkkkkrk...
...kk........kk...
..................
)";

const char* const heart_item = R"(
..................
...kkkk....kkkk...
..kRRrrk..krrrrk..
.kRwRrrrkkrrrrrrk.
.kRRrrrrrrrrrrrrk.
.krrrrrrrrrrrrrrk.
.krrrrrrrrrrrrrrk.
.krrrrrrrrrrrrrrk.
..krrrrrrrrrrrrk..
...krrrrrrrrrrk...
....krrrrrrrrk....
.....krrrrrrk.....
......krrrrk......
.......krrk.......
........kk........
..................
)";

struct OrbColours {
    Rgb light, mid, dark;
};
const OrbColours orb_colours[3] = {
    {rgb(170, 220, 255), rgb(50, 130, 240), rgb(20, 50, 140)},
    {rgb(190, 255, 170), rgb(50, 190, 70), rgb(20, 100, 40)},
    {rgb(230, 190, 255), rgb(160, 70, 230), rgb(80, 20, 130)},
};

// A weapon orb: a shaded ball on a small gold stand, with one pip per weapon level.
Canvas draw_orb(int level) {
    const OrbColours& c = orb_colours[level - 1];
    Canvas pic = make_canvas(18, 16, MAGENTA);
    fill_circle(pic, 9, 7, 6, c.dark);
    fill_circle(pic, 8, 6, 5, c.mid);
    fill_circle(pic, 7, 5, 2, c.light);
    put_px(pic, 6, 4, WHITE);
    for (int i = 0; i < level; i++) {
        int x = 9 - 2 * (level - 1) + 4 * i;
        fill_rect(pic, x - 1, 8, 2, 2, WHITE);
    }
    fill_rect(pic, 5, 13, 9, 2, rgb(220, 140, 20));
    fill_rect(pic, 6, 12, 7, 1, rgb(252, 208, 40));
    add_outline(pic, rgb(30, 20, 30));
    return pic;
}

Canvas item_base(int kind) {
    switch (kind) {
        case 0:
            return parse_grid(star_item, item_palette);
        case 4:
            return parse_grid(clock_item, item_palette);
        case 5: {
            Canvas heart = parse_grid(heart_item, item_palette);
            Canvas text = make_canvas(18, 16, MAGENTA);
            draw_tiny_text(text, 3, 5, "1UP", WHITE);
            add_outline(text, rgb(140, 10, 40));
            blit(heart, text, 0, 0);
            return heart;
        }
        default:
            return draw_orb(kind);
    }
}

}  // namespace

Canvas draw_powerup(int kind, int frame) {
    Canvas base = item_base(kind);
    // A diagonal glint crosses the item: lighten the opaque non-outline pixels on one band.
    int band = frame * 6 - 4;
    for (int y = 0; y < base.h; y++)
        for (int x = 0; x < base.w; x++) {
            Rgb p = get_px(base, x, y);
            if (p == MAGENTA || p == rgb(30, 20, 30)) continue;
            int d = x + y - band - 6;
            if (d >= 0 && d < 3) put_px(base, x, y, mix(p, WHITE, 150));
        }
    return base;
}
