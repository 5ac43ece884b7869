// The "sprites" archive: the sprite sheet, the small font, the star, the checkpoint and the
// liquid textures.
#include "art.h"
#include "boss_art.h"
#include "dataset.h"
#include "grid.h"
#include "platform/boss_sheets.h"

namespace {

const Rgb INK = rgb(30, 20, 30);

const Palette small_palette = {
    {'k', rgb(30, 20, 30)},    {'r', rgb(232, 24, 64)},   {'R', rgb(255, 150, 176)},
    {'d', rgb(140, 0, 44)},    {'w', rgb(255, 255, 255)}, {'y', rgb(252, 212, 40)},
    {'o', rgb(220, 130, 20)},  {'g', rgb(40, 190, 80)},   {'G', rgb(20, 110, 40)},
    {'h', rgb(168, 72, 34)},   {'s', rgb(252, 204, 164)}, {'b', rgb(244, 84, 152)},
    {'c', rgb(40, 150, 255)},  {'C', rgb(170, 230, 255)}, {'D', rgb(16, 70, 170)},
    {'e', rgb(20, 20, 40)},    {'n', rgb(150, 120, 80)},  {'N', rgb(100, 76, 50)},
    {'u', rgb(190, 160, 110)}, {'a', rgb(200, 220, 255)}, {'A', rgb(120, 150, 220)},
    {'m', rgb(196, 54, 80)},   {'Y', rgb(255, 246, 170)}, {'W', rgb(248, 244, 232)},
    {'q', rgb(184, 174, 162)},
};

const char* const ruby_grid = R"(
..kkkk..
.kRwrrk.
kRwrrrrk
krrrrrdk
.krrrdk.
..krdk..
...kk...
)";

const char* const bonus_ruby_grid = R"(
..kkkk..
.kCwcck.
kCwccccD
kccccccD
.kcccDk.
..kcDk..
...kk...
)";

const char* const shot_grid = R"(
..kkkk..
.kyYYyk.
kyYwwYyk
kYwwwwYk
kYwwwwYk
kyYwwYyk
.kyYYyk.
..kkkk..
)";

const char* const hud_grids[6] = {
    // life: the heroine's head
    R"(
.b.kkkk.
bwbhhhhk
.khhhhhh
khhseses
khssssss
.khsssmk
..kkkkk.
)",
    // clock
    R"(
..kkkk..
.kwwwwk.
kwwkwwwk
kwwkwwwk
kwwwkkwk
kwwwwwwk
.kwwwwk.
..kkkk..
)",
    ruby_grid,
    // stage: a pennant on a pole
    R"(
kk......
kggggk..
kgggggk.
kGgggk..
kkkkk...
k.......
k.......
kk......
)",
    // power: a lightning bolt
    R"(
....kkk.
...kyyk.
..kyyk..
.kyyyyk.
.kkkyyk.
...kyk..
..kyk...
..kk....
)",
    bonus_ruby_grid,
};

const char* const cursor_grid = R"(
.......kk.......
......kyyk......
.....kyyyyk.....
....kyyyyyyk....
...kyyyyyyyyk...
..kkkkyyyykkkk..
.....kyyyyk.....
.....kkkkkk.....
)";

const char* const snowflake_grid = R"(
....a....
.a..w..a.
..a.w.a..
...awa...
awwwwwwwa
...awa...
..a.w.a..
.a..w..a.
....a....
)";

const char* const tumbleweed_grid = R"(
.....NNNNN......
...NNnunnNNN....
..NnuNNnnuNnN...
.NnNnnuNNnnuNN..
.NuNNnnnNunNnN..
NnnNuNNnuNNnnuN.
NuNnnNunNNunNnN.
NnNuNNnNnuNNunN.
NNunNnuNNnNuNnN.
NnNNunNnunNNnuN.
.NnuNNnNNuNnNN..
.NNnnuNNunnNuN..
..NNnNnnNnuNN...
...NNNunnNNN....
.....NNNNN......
................
)";

void place(Canvas& sheet, const char* grid, int x, int y) {
    blit(sheet, parse_grid(grid, small_palette), x, y);
}

// Popup text: white tiny letters with a dark rim, centred in a w x 8 box.
Canvas popup_text(const std::string& text, int w, Rgb ink) {
    Canvas c = make_canvas(w, 8, MAGENTA);
    int tw = int(text.size()) * 4 - 1;
    draw_tiny_text(c, (w - tw) / 2, 1, text, ink);
    add_outline(c, INK);
    return c;
}

void place_heroine(Canvas& sheet) {
    for (int look = 0; look < 3; look++)
        for (int k = 0; k < 9; k++) {
            Canvas f = draw_heroine(look, k);
            SheetRect right = run_frame(heroine_right_frames[look], k);
            SheetRect left = run_frame(heroine_left_frames[look], k);
            blit(sheet, f, right.x, right.y);
            blit(sheet, mirror_x(f), left.x, left.y);
        }
}

// Frames 0-3 walking right, 4 and 5 knocked out (upside down, facing left and right),
// 6-9 walking left; kind 7 has eight frames of its own and nothing at 8 and 9.
void place_enemies(Canvas& sheet) {
    for (int kind = 1; kind <= 12; kind++) {
        int row = enemy_sheet_rows[kind];
        if (kind == 7) {
            for (int k = 0; k < 8; k++) blit(sheet, draw_enemy(7, k), ENEMY_FRAME_W * k, row);
            continue;
        }
        Canvas walk[4];
        for (int k = 0; k < 4; k++) walk[k] = draw_enemy(kind, k);
        for (int k = 0; k < 4; k++) {
            blit(sheet, walk[k], ENEMY_FRAME_W * k, row);
            blit(sheet, mirror_x(walk[k]), ENEMY_FRAME_W * (6 + k), row);
        }
        blit(sheet, flip_y(mirror_x(walk[0])), ENEMY_FRAME_W * 4, row);
        blit(sheet, flip_y(walk[0]), ENEMY_FRAME_W * 5, row);
    }
}

void place_powerups(Canvas& sheet) {
    for (int kind = 0; kind < SHEET_POWERUP_KINDS; kind++)
        for (int k = 0; k < 4; k++) {
            SheetRect r = run_frame(powerup_frame_runs[kind], k);
            blit(sheet, draw_powerup(kind, k), r.x, r.y);
        }
}

// Sparkles are shown from frame 5 down to 0: a point of light that opens into a four-pointed
// star and fades to a few glints.
Canvas draw_sparkle(int frame) {
    const int sizes[6] = {2, 4, 6, 7, 5, 2};
    Canvas c = make_canvas(16, 16, MAGENTA);
    int r = sizes[frame];
    Rgb outer = frame == 0 ? rgb(200, 180, 90) : rgb(255, 220, 80);
    fill_polygon(c, star_points(8, 8, r + 1, r / 3 + 1, 4, 0), outer);
    fill_polygon(c, star_points(8, 8, r, r / 4 + 1, 4, 0), rgb(255, 250, 200));
    put_px(c, 8, 8, WHITE);
    if (frame <= 2) {
        Rgb glint = frame == 0 ? rgb(255, 230, 140) : WHITE;
        put_px(c, 2 + frame, 3, glint);
        put_px(c, 13 - frame, 12, glint);
        put_px(c, 12, 3 + frame, glint);
    }
    return c;
}

// Impacts run from frame 7 down to 0: a white flash, a yellow burst, then an orange ring
// that widens and breaks up.
Canvas draw_impact(int frame) {
    int age = 7 - frame;
    Canvas c = make_canvas(16, 16, MAGENTA);
    const Rgb colours[8] = {WHITE,
                            rgb(255, 250, 180),
                            rgb(255, 230, 100),
                            rgb(255, 200, 60),
                            rgb(255, 160, 40),
                            rgb(240, 120, 30),
                            rgb(220, 90, 30),
                            rgb(180, 70, 40)};
    if (age < 2) {
        fill_polygon(c, star_points(8, 8, 3 + 2 * age, 2, 8, 16), colours[age + 1]);
        fill_circle(c, 8, 8, 1 + age, WHITE);
    } else {
        int r = 1 + age;
        for (int a = 0; a < 512; a += 8) {
            if (age >= 5 && ((a / 32) & 1)) continue;  // the ring breaks up
            put_px(c, 8 + icos(a) * r / 1024, 8 + isin(a) * r / 1024, colours[age]);
        }
        if (age < 5) draw_circle(c, 8, 8, r - 1, colours[age - 1]);
    }
    return c;
}

// Jump dust, shown from frame 3 down to 0: a puff at the feet that splits, spreads and thins.
Canvas draw_dust(int frame) {
    const char* const puffs[4] = {
        R"(
........
........
........
........
........
.q....q.
........
........
)",
        R"(
........
........
........
........
.q....q.
qWq..qWq
.q....q.
........
)",
        R"(
........
........
........
..qq.qq.
.qWWqWWq
.qWWWWWq
..qqqqq.
........
)",
        R"(
........
........
........
...qq...
..qWWq..
.qWWWWq.
..qqqq..
........
)",
    };
    return parse_grid(puffs[frame], small_palette);
}

// The frame of a status-bar gauge: a dark rim round a sunken 40x6 well.
Canvas draw_hud_piece() {
    Canvas c = make_canvas(42, 8, INK);
    fill_rect(c, 1, 1, 40, 6, rgb(70, 64, 80));
    fill_rect(c, 1, 1, 40, 1, rgb(40, 36, 48));
    put_px(c, 0, 0, MAGENTA);
    put_px(c, 41, 0, MAGENTA);
    put_px(c, 0, 7, MAGENTA);
    put_px(c, 41, 7, MAGENTA);
    return c;
}

void place_row_144(Canvas& sheet) {
    place(sheet, ruby_grid, ruby_rect.x, ruby_rect.y);
    place(sheet, shot_grid, shot_rect.x, shot_rect.y);
    const char* const popups[6] = {"50", "100", "200", "400", "800", "1UP"};
    for (int k = 0; k < 6; k++)
        blit(sheet, popup_text(popups[k], popup_rects[k].w, k == 5 ? rgb(140, 255, 140) : WHITE),
             popup_rects[k].x, popup_rects[k].y);
    blit(sheet, popup_text("+TIME", popup_rects[6].w, rgb(160, 230, 255)), popup_rects[6].x,
         popup_rects[6].y);
    place(sheet, cursor_grid, wheel_cursor_rect.x, wheel_cursor_rect.y);
    for (int k = 0; k < dust_frame_run.count; k++) {
        SheetRect r = run_frame(dust_frame_run, k);
        blit(sheet, draw_dust(k), r.x, r.y);
    }
    for (int k = 0; k < hud_icon_frames.count; k++) {
        SheetRect r = run_frame(hud_icon_frames, k);
        place(sheet, hud_grids[k], r.x, r.y);
    }
}

// Weather: a snowflake, a raindrop, two slanting drops, and a tumbleweed for the desert storm.
void place_weather(Canvas& sheet) {
    place(sheet, snowflake_grid, weather_rects[0].x, weather_rects[0].y);
    const Rgb drop = rgb(150, 190, 255), drop_light = rgb(220, 236, 255);
    fill_rect(sheet, 226, 128, 1, 6, drop);
    put_px(sheet, 226, 133, drop_light);
    for (int i = 0; i < 6; i++) {
        put_px(sheet, 228 + 3 - i * 4 / 6, 128 + i,
               i == 5 ? drop_light : drop);  // falling to the left
        put_px(sheet, 232 + i * 4 / 6, 128 + i,
               i == 5 ? drop_light : drop);  // falling to the right
    }
    place(sheet, tumbleweed_grid, weather_rects[4].x, weather_rects[4].y);
}

// "+2" and "+5": 6x8 popups for brick points.
void place_small_popups(Canvas& sheet) {
    const char* const plus2 = R"(
......
...ww.
.w...w
www.w.
.w.w..
...www
......
)";
    const char* const plus5 = R"(
......
...www
.w.w..
www.ww
.w...w
...ww.
......
)";
    const Palette pale_gold = {{'w', rgb(255, 240, 150)}};
    blit(sheet, paint_grid(read_grid(plus2, 6, 7), pale_gold), popup_rects[7].x, popup_rects[7].y);
    blit(sheet, paint_grid(read_grid(plus5, 6, 7), pale_gold), popup_rects[8].x, popup_rects[8].y);
}

Canvas make_sprite_sheet() {
    Canvas sheet = make_canvas(SPRITE_SHEET_W, SPRITE_SHEET_H, MAGENTA);
    place_heroine(sheet);
    place_weather(sheet);
    place_small_popups(sheet);
    place_row_144(sheet);
    for (int k = 0; k < sparkle_frame_run.count; k++) {
        SheetRect r = run_frame(sparkle_frame_run, k);
        blit(sheet, draw_sparkle(k), r.x, r.y);
    }
    for (int k = 0; k < impact_frame_run.count; k++) {
        SheetRect r = run_frame(impact_frame_run, k);
        blit(sheet, draw_impact(k), r.x, r.y);
    }
    place_enemies(sheet);
    place_powerups(sheet);
    blit(sheet, draw_hud_piece(), hud_piece_rect.x, hud_piece_rect.y);
    return sheet;
}

// The power-up flash and boss target: four frames of a turning, pulsing star.
Canvas make_star() {
    Canvas c = make_canvas(128, 32, MAGENTA);
    for (int f = 0; f < 4; f++) {
        int cx = 32 * f + 16, cy = 16;
        int outer = 13 + (f & 1) * 2;
        fill_polygon(c, star_points(cx, cy, outer + 2, outer / 2 + 1, 5, f * 26),
                     rgb(200, 120, 20));
        fill_polygon(c, star_points(cx, cy, outer, outer / 2, 5, f * 26), rgb(255, 214, 40));
        fill_polygon(c, star_points(cx, cy, outer / 2, outer / 4, 5, f * 26), rgb(255, 250, 190));
        fill_circle(c, cx, cy, 2, WHITE);
    }
    return c;
}

// The checkpoint: a pole with a pink pennant bearing a white ruby.
Canvas make_checkpoint() {
    Canvas c = make_canvas(16, 32, MAGENTA);
    fill_rect(c, 2, 2, 2, 28, rgb(220, 220, 230));
    fill_rect(c, 3, 2, 1, 28, rgb(150, 150, 170));
    fill_circle(c, 3, 2, 2, rgb(252, 212, 40));
    fill_polygon(c, {{4, 4}, {15, 9}, {4, 14}}, rgb(244, 84, 152));
    fill_polygon(c, {{4, 10}, {15, 9}, {4, 14}}, rgb(200, 40, 110));
    Palette white_gem = small_palette;  // the ruby drawn in white
    for (PaletteEntry& e : white_gem)
        if (e.letter == 'r') e.colour = WHITE;
    Canvas gem = paint_grid(read_grid(ruby_grid, 8, 7), white_gem);
    blit(c, crop(gem, 1, 1, 6, 5), 5, 7);
    fill_rect(c, 0, 29, 7, 3, rgb(110, 100, 96));
    fill_rect(c, 1, 29, 5, 1, rgb(160, 150, 140));
    add_outline(c, INK);
    return c;
}

// A liquid texture: 64x64 and seamless, from noise that repeats every 64 pixels.
struct LiquidStyle {
    const char* name;
    uint32_t seed;
    Rgb deep, mid, light;
    int cell;
};

Canvas make_liquid(const LiquidStyle& s) {
    Canvas c = make_canvas(64, 64, BLACK);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            int n = noise_fbm(s.seed, x, y, s.cell, 3, 64);
            int ripple = value_noise(s.seed + 7, x * 2, y * 4, 16, 128);  // stretched streaks
            int v = (n * 3 + ripple) / 4;
            Rgb p = v < 128 ? mix(s.deep, s.mid, v * 2) : mix(s.mid, s.light, (v - 128) * 2);
            if (v > 200) p = mix(p, WHITE, (v - 200) * 3);
            put_px(c, x, y, p);
        }
    return c;
}

// Every liquid glows apart from the ground around its pools: quicksand darker than the dunes,
// the swamp's water a poisonous green.
const LiquidStyle liquids[5] = {
    {"water", 101, rgb(10, 40, 140), rgb(30, 100, 210), rgb(120, 190, 250), 16},
    {"cave", 202, rgb(40, 10, 90), rgb(100, 40, 180), rgb(180, 130, 240), 16},
    {"lava", 303, rgb(200, 40, 0), rgb(255, 120, 20), rgb(255, 236, 120), 32},
    {"sand", 404, rgb(96, 56, 24), rgb(150, 96, 40), rgb(206, 150, 80), 8},
    {"swamp", 505, rgb(40, 130, 40), rgb(120, 210, 60), rgb(210, 250, 120), 16},
};

// The 8x8 font: 16 glyphs a row, characters 32-126 in code order.
Canvas make_small_font() {
    std::vector<Canvas> glyphs = small_font_glyphs(rgb(244, 244, 255), rgb(36, 28, 56));
    Canvas sheet = make_canvas(128, 48, MAGENTA);
    for (size_t i = 0; i < glyphs.size(); i++)
        blit(sheet, glyphs[i], int(i % 16) * 8, int(i / 16) * 8);
    return sheet;
}

}  // namespace

std::vector<ZdaEntry> make_sprite_entries() {
    std::vector<ZdaEntry> entries;
    entries.push_back(picture_entry("sprites", make_sprite_sheet()));
    entries.push_back(picture_entry("font", make_small_font()));
    entries.push_back(picture_entry("star", make_star()));
    entries.push_back(picture_entry("cpoint", make_checkpoint()));
    for (const LiquidStyle& s : liquids) entries.push_back(picture_entry(s.name, make_liquid(s)));
    entries.push_back(picture_entry(wave_strip.name, draw_chase_wave_strip()));
    return entries;
}
