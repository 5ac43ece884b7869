// The "title" archive: the big font, the result banners, the scroll strip, the title
// picture, the publisher's logo and mascot, and the language flags.
#include <cstdio>
#include <cstdlib>

#include "art.h"
#include "dataset.h"
#include "title_layout.h"

namespace {

const Rgb RIM = rgb(40, 20, 30);

int big_glyph_index(char ch) {
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 32);
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    if (ch >= '0' && ch <= '9') return 26 + ch - '0';
    const char* extra = ":.,()-!?'";
    for (int i = 0; extra[i]; i++)
        if (extra[i] == ch) return 36 + i;
    return -1;
}

// Text in the big font at `scale`, 15 pixels (times scale) a character.
void draw_big_text(Canvas& c, const std::vector<Canvas>& glyphs, const std::string& text, int x,
                   int y, int scale) {
    for (size_t i = 0; i < text.size(); i++) {
        int g = big_glyph_index(text[i]);
        if (g >= 0)
            blit(c, scale > 1 ? scale_up(glyphs[g], scale) : glyphs[g], x + int(i) * 15 * scale, y);
    }
}

int big_text_width(const std::string& text, int scale) {
    return int(text.size()) * 15 * scale;
}

// Text in the 8x8 font.
void draw_small_text(Canvas& c, const std::vector<Canvas>& glyphs, const std::string& text, int x,
                     int y) {
    for (size_t i = 0; i < text.size(); i++)
        if (text[i] >= 32 && text[i] <= 126) blit(c, glyphs[text[i] - 32], x + 8 * int(i), y);
}

// Recolours the gold of big-font glyphs along a vertical gradient from `top` to `bottom`,
// keeping the rim and the shadow.
void recolour_ink(Canvas& c, Rgb top, Rgb bottom) {
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            Rgb p = get_px(c, x, y);
            if (p == MAGENTA || p == RIM) continue;
            int light = (p.r + p.g + p.b) / 3;
            Rgb base = mix(top, bottom, y * 256 / std::max(c.h - 1, 1));
            put_px(c, x, y, mix(base, WHITE, std::max(0, light - 170)));
        }
}

// The 16x16 font: 16 glyphs a row, A-Z, 0-9, then : . , ( ) - ! ? '
Canvas make_big_font(const std::vector<Canvas>& glyphs) {
    Canvas sheet = make_canvas(256, 48, MAGENTA);
    for (size_t i = 0; i < glyphs.size(); i++)
        blit(sheet, glyphs[i], int(i % 16) * 16, int(i / 16) * 16);
    return sheet;
}

// "GAME OVER" in doubled letters, cold red to purple, over a torn ribbon.
Canvas make_game_over(const std::vector<Canvas>& glyphs) {
    const std::string text = "GAME OVER";
    int w = big_text_width(text, 2) + 8;
    Canvas c = make_canvas(w, 56, MAGENTA);
    fill_polygon(c, {{0, 20}, {w - 1, 14}, {w - 1, 40}, {0, 46}}, rgb(60, 20, 50));
    fill_polygon(c, {{0, 22}, {w - 1, 16}, {w - 1, 18}, {0, 24}}, rgb(110, 40, 90));
    for (int x = 0; x < w; x += 12)
        fill_polygon(c, {{x, 46 - x * 6 / w}, {x + 6, 52 - x * 6 / w}, {x + 12, 46 - x * 6 / w}},
                     rgb(60, 20, 50));
    Canvas letters = make_canvas(w, 36, MAGENTA);
    draw_big_text(letters, glyphs, text, 4, 2, 2);
    recolour_ink(letters, rgb(255, 120, 110), rgb(130, 30, 120));
    blit(c, letters, 0, 8);
    return c;
}

// A golden cup with laurels and stars, for the stage's end ("WELL DONE!" is printed below).
Canvas make_well_done() {
    Canvas c = make_canvas(160, 110, MAGENTA);
    const Rgb gold = rgb(252, 200, 40), gold_dark = rgb(200, 120, 20),
              gold_light = rgb(255, 244, 170);
    const Rgb leaf = rgb(60, 170, 70), leaf_dark = rgb(30, 100, 40);
    // laurels: two arcs of leaves along a stem, each leaf turned along the arc
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 9; i++) {
            int a = 136 + i * 20;
            int x = 80 + side * (icos(a) * 58 / 1024), y = 62 + isin(a) * 44 / 1024;
            int tx = -side * isin(a) / 160, ty = icos(a) / 160;  // tangent, about 6 pixels
            int nx = ty * 3 / 5, ny = -tx * 3 / 5;               // normal, about 4 pixels
            fill_polygon(c,
                         {{x - tx, y - ty}, {x + nx, y + ny}, {x + tx, y + ty}, {x - nx, y - ny}},
                         leaf_dark);
            fill_polygon(c, {{x - tx + 1, y - ty}, {x + nx / 2, y + ny / 2}, {x + tx, y + ty}},
                         leaf);
        }
    // the handles, then the bowl over their inner ends
    for (int side = 0; side < 2; side++) {
        int hx = side ? 110 : 50;
        fill_circle(c, hx, 30, 11, gold_dark);
        fill_circle(c, hx, 30, 9, gold);
        fill_circle(c, hx, 30, 6, gold_dark);
        fill_circle(c, hx, 30, 5, MAGENTA);
    }
    fill_polygon(c, {{50, 16}, {110, 16}, {104, 50}, {90, 62}, {70, 62}, {56, 50}}, gold_dark);
    fill_polygon(c, {{53, 18}, {107, 18}, {101, 48}, {88, 59}, {72, 59}, {59, 48}}, gold);
    fill_polygon(c, {{60, 20}, {68, 20}, {66, 48}, {62, 46}}, gold_light);
    fill_rect(c, 50, 12, 60, 6, gold_dark);
    fill_rect(c, 52, 13, 56, 3, gold_light);
    fill_rect(c, 74, 62, 12, 14, gold_dark);
    fill_rect(c, 77, 62, 4, 14, gold);
    fill_polygon(c, {{60, 86}, {100, 86}, {94, 76}, {66, 76}}, gold_dark);
    fill_rect(c, 56, 86, 48, 8, rgb(120, 70, 40));
    fill_rect(c, 58, 88, 44, 4, rgb(170, 110, 60));
    // a ruby on the cup
    fill_polygon(c, star_points(80, 34, 8, 8, 3, 0), rgb(140, 0, 40));
    fill_polygon(c, star_points(80, 34, 6, 6, 3, 0), rgb(232, 24, 64));
    put_px(c, 78, 31, WHITE);
    // stars around it
    const Point stars[5] = {{20, 20}, {140, 18}, {12, 70}, {148, 72}, {80, 102}};
    for (int i = 0; i < 5; i++) {
        fill_polygon(c, star_points(stars[i].x, stars[i].y, 7, 3, 5, i * 20), gold_dark);
        fill_polygon(c, star_points(stars[i].x, stars[i].y, 5, 2, 5, i * 20), gold_light);
    }
    add_outline(c, RIM);
    return c;
}

// The band under the scrolling text: a 16x20 tile of deep blue with bright edges.
Canvas make_scroll_back() {
    Canvas c = make_canvas(16, 20, BLACK);
    fill_gradient_v(c, 0, 0, 16, 20, rgb(30, 30, 90), rgb(10, 10, 40));
    fill_rect(c, 0, 0, 16, 1, rgb(140, 150, 255));
    fill_rect(c, 0, 1, 16, 1, rgb(70, 70, 170));
    fill_rect(c, 0, 19, 16, 1, rgb(140, 150, 255));
    put_px(c, 4, 9, rgb(60, 60, 140));
    put_px(c, 12, 12, rgb(60, 60, 140));
    return c;
}

// A ridge line of mountains across the picture, filled down to the bottom.
void fill_ridge(Canvas& c, uint32_t seed, int base, int amplitude, int cell, Rgb colour) {
    for (int x = 0; x < c.w; x++) {
        int n = noise_fbm(seed, x, 0, cell, 3, 0);
        int top = base - n * amplitude / 255;
        fill_rect(c, x, top, 1, c.h - top, colour);
    }
}

// A figure standing on the foot of its box, centred across it; a figure that does not fit its
// box would cover a title line.
void place_figure(Canvas& c, const Canvas& figure, const TitleBox& box) {
    if (figure.w > box.w || figure.h > box.h) {
        std::fprintf(stderr, "datagen: title figure %dx%d does not fit its box\n", figure.w,
                     figure.h);
        std::abort();
    }
    blit(c, figure, box.x + (box.w - figure.w) / 2, box.y + box.h - figure.h);
}

// The title picture: a dawn sky over mountain ridges with the game's name and a ruby on
// top; the lower part (rows 100 to 232) stays dark and calm for the menu texts.
Canvas make_title_picture(const std::vector<Canvas>& glyphs) {
    Canvas c = make_canvas(320, 240, BLACK);
    fill_gradient_v(c, 0, 0, 320, 70, rgb(20, 24, 70), rgb(120, 70, 140));
    fill_gradient_v(c, 0, 70, 320, 30, rgb(120, 70, 140), rgb(240, 150, 110));
    Prng rng{4242};
    for (int i = 0; i < 60; i++) {
        int x = prng_range(rng, 0, 319), y = prng_range(rng, 0, 60);
        put_px(c, x, y, mix(rgb(160, 160, 220), WHITE, prng_range(rng, 0, 256)));
    }
    fill_circle(c, 250, 96, 14, rgb(255, 220, 150));
    fill_ridge(c, 11, 100, 40, 64, rgb(90, 60, 120));
    fill_ridge(c, 12, 108, 30, 32, rgb(56, 40, 90));
    fill_ridge(c, 13, 116, 18, 16, rgb(30, 24, 60));
    // the menu area: a calm night gradient with faint hills
    fill_gradient_v(c, 0, 118, 320, 122, rgb(24, 20, 52), rgb(8, 6, 20));
    for (int y = 118; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            int n = noise_fbm(21, x, y, 32, 2, 0);
            if (n > 150) put_px(c, x, y, mix(get_px(c, x, y), rgb(50, 40, 90), (n - 150) * 2));
        }
    // Vessa on a ledge at the left, looking across to a beetle on the right, both over the
    // band where the title screens print their lines
    fill_polygon(c, {{0, 88}, {54, 88}, {60, 94}, {56, 118}, {0, 118}}, rgb(40, 30, 60));
    fill_polygon(c, {{0, 88}, {54, 88}, {56, 90}, {0, 90}}, rgb(70, 56, 96));
    place_figure(c, scale_up(draw_heroine(0, 0), 2), title_figure_boxes[0]);
    fill_polygon(c, {{262, 89}, {320, 87}, {320, 118}, {266, 118}}, rgb(40, 30, 60));
    fill_polygon(c, {{262, 89}, {320, 87}, {320, 90}, {264, 91}}, rgb(70, 56, 96));
    place_figure(c, mirror_x(draw_enemy(1, 0)), title_figure_boxes[1]);
    // the name: doubled big letters in ruby red with a gold rim line
    const std::string name = "KESTRUNE";
    Canvas letters = make_canvas(320, 40, MAGENTA);
    draw_big_text(letters, glyphs, name, (320 - big_text_width(name, 2)) / 2, 4, 2);
    recolour_ink(letters, rgb(255, 110, 120), rgb(150, 0, 50));
    Canvas rimmed = letters;
    add_outline(rimmed, rgb(255, 210, 80));
    blit(rimmed, letters, 0, 0);
    blit(c, rimmed, 0, 14);
    // a ruby over the middle
    fill_polygon(c, {{160, 60}, {170, 68}, {160, 82}, {150, 68}}, rgb(140, 0, 40));
    fill_polygon(c, {{160, 62}, {167, 68}, {160, 79}, {153, 68}}, rgb(232, 24, 64));
    fill_polygon(c, {{160, 62}, {163, 68}, {157, 68}}, rgb(255, 150, 176));
    put_px(c, 158, 66, WHITE);
    return c;
}

// The publisher's logo: a teal badge with the monogram "ZT" and the name under it.
Canvas make_publisher_logo(const std::vector<Canvas>& big, const std::vector<Canvas>& small) {
    Canvas c = make_canvas(208, 52, MAGENTA);
    fill_ellipse(c, 104, 26, 100, 25, rgb(10, 60, 70));
    fill_ellipse(c, 104, 25, 97, 23, rgb(20, 130, 140));
    fill_ellipse(c, 104, 22, 90, 17, rgb(40, 170, 170));
    Canvas mono = make_canvas(208, 40, MAGENTA);
    draw_big_text(mono, big, "ZT", 104 - 30, 0, 2);
    recolour_ink(mono, rgb(255, 255, 230), rgb(250, 200, 80));
    blit(c, mono, 0, 0);
    Canvas words = make_canvas(208, 10, MAGENTA);
    draw_small_text(words, small, "ZEPHYR TALES", 104 - 48, 1);
    blit(c, words, 0, 35);
    add_outline(c, rgb(6, 30, 36));
    return c;
}

// The publisher's mascot: a cheerful kelp sprout with two fronds, waving.
Canvas make_mascot() {
    Canvas c = make_canvas(64, 78, MAGENTA);
    const Rgb dark = rgb(20, 90, 40), mid = rgb(50, 160, 70), light = rgb(140, 220, 110);
    // fronds
    fill_polygon(c, {{30, 30}, {6, 10}, {2, 18}, {26, 40}}, dark);
    fill_polygon(c, {{29, 31}, {8, 13}, {5, 17}, {26, 37}}, mid);
    fill_polygon(c, {{34, 30}, {58, 6}, {62, 14}, {38, 40}}, dark);
    fill_polygon(c, {{35, 31}, {57, 9}, {59, 13}, {38, 37}}, mid);
    // body: a rounded stalk
    fill_ellipse(c, 32, 48, 16, 24, dark);
    fill_ellipse(c, 31, 47, 14, 22, mid);
    fill_ellipse(c, 27, 40, 5, 12, light);
    // face
    fill_ellipse(c, 26, 42, 4, 5, WHITE);
    fill_ellipse(c, 38, 42, 4, 5, WHITE);
    fill_ellipse(c, 27, 43, 2, 3, rgb(20, 20, 30));
    fill_ellipse(c, 39, 43, 2, 3, rgb(20, 20, 30));
    put_px(c, 26, 41, WHITE);
    put_px(c, 38, 41, WHITE);
    for (int x = 27; x <= 37; x++) put_px(c, x, 56 - (x - 32) * (x - 32) / 10, rgb(20, 60, 30));
    fill_ellipse(c, 22, 51, 2, 1, rgb(240, 140, 140));
    fill_ellipse(c, 42, 51, 2, 1, rgb(240, 140, 140));
    // holdfast roots
    for (int i = 0; i < 5; i++) draw_line(c, 32, 70, 20 + i * 6, 76, dark);
    add_outline(c, rgb(10, 40, 20));
    return c;
}

Canvas make_flag_uk() {
    Canvas c = make_canvas(96, 64, rgb(20, 40, 120));
    const Rgb red = rgb(200, 16, 46);
    for (int t = -6; t <= 6; t++) {
        draw_line(c, 0, t, 95, 63 + t, WHITE);
        draw_line(c, 0, 63 + t, 95, t, WHITE);
    }
    for (int t = -2; t <= 1; t++) {
        draw_line(c, 0, t + 2, 47, 32 + t + 2, red);
        draw_line(c, 48, 32 + t - 2, 95, 63 + t - 2, red);
        draw_line(c, 0, 63 + t - 2, 47, 32 + t - 2, red);
        draw_line(c, 48, 31 + t + 2, 95, t + 2, red);
    }
    fill_rect(c, 0, 22, 96, 20, WHITE);
    fill_rect(c, 38, 0, 20, 64, WHITE);
    fill_rect(c, 0, 26, 96, 12, red);
    fill_rect(c, 42, 0, 12, 64, red);
    return c;
}

Canvas make_flag_stripes(Rgb a, Rgb b, Rgb c3, bool vertical) {
    Canvas c = make_canvas(96, 64, a);
    if (vertical) {
        fill_rect(c, 32, 0, 32, 64, b);
        fill_rect(c, 64, 0, 32, 64, c3);
    } else {
        fill_rect(c, 0, 21, 96, 22, b);
        fill_rect(c, 0, 43, 96, 21, c3);
    }
    return c;
}

// Red, a double-height yellow band, red; a simple shield on the hoist side.
Canvas make_flag_es() {
    const Rgb red = rgb(198, 11, 30), yellow = rgb(255, 196, 0);
    Canvas c = make_canvas(96, 64, red);
    fill_rect(c, 0, 16, 96, 32, yellow);
    fill_rect(c, 22, 22, 14, 14, red);
    fill_rect(c, 23, 23, 6, 6, rgb(230, 230, 230));
    fill_rect(c, 29, 29, 6, 6, rgb(230, 230, 230));
    fill_ellipse(c, 29, 38, 7, 4, red);
    fill_rect(c, 20, 24, 2, 14, rgb(170, 150, 120));
    fill_rect(c, 37, 24, 2, 14, rgb(170, 150, 120));
    fill_rect(c, 22, 19, 14, 3, rgb(200, 140, 20));
    return c;
}

// Flags get a thin dark frame so they stand out on any background.
Canvas framed(Canvas c) {
    draw_rect(c, 0, 0, c.w, c.h, rgb(20, 20, 30));
    return c;
}

}  // namespace

std::vector<ZdaEntry> make_title_entries() {
    std::vector<Canvas> big = big_font_glyphs();
    std::vector<Canvas> small = small_font_glyphs(rgb(244, 244, 255), rgb(36, 28, 56));
    std::vector<ZdaEntry> entries;
    entries.push_back(picture_entry("font243", make_big_font(big)));
    entries.push_back(picture_entry("goverimg", make_game_over(big)));
    entries.push_back(picture_entry("welldone", make_well_done()));
    entries.push_back(picture_entry("scrollback", make_scroll_back()));
    entries.push_back(picture_entry("title", make_title_picture(big)));
    entries.push_back(picture_entry("zt-logo", make_publisher_logo(big, small)));
    entries.push_back(picture_entry("zt-kelp", make_mascot()));
    entries.push_back(picture_entry("flag_uk", framed(make_flag_uk())));
    entries.push_back(picture_entry(
        "flag_de",
        framed(make_flag_stripes(rgb(10, 10, 10), rgb(221, 0, 0), rgb(255, 206, 0), false))));
    entries.push_back(picture_entry(
        "flag_fr", framed(make_flag_stripes(rgb(0, 85, 164), WHITE, rgb(239, 65, 53), true))));
    entries.push_back(picture_entry("flag_es", framed(make_flag_es())));
    return entries;
}
