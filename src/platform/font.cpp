/*
 * Loads the font sheets into four glyph sets held in font_glyphs and draws strings onto screen
 * from them. Sets 0 and 1 are cut from the 8-pixel sheet, sets 2 and 3 from the 16-pixel one. The
 * load functions must run before text is drawn; a set not loaded makes the draw calls return
 * without drawing. Each character is mapped to a glyph index, placed at a fixed advance and drawn
 * by blit_glyph, which uses blit_tile8 for 8x8 glyphs and blit_surface otherwise.
 */
#include "platform/font.h"

#include <cstdio>
#include <cstring>

#include "platform/archive.h"
#include "platform/blit.h"
#include "platform/image.h"
#include "platform/sprites.h"
#include "platform/video.h"

// One frame array per set, null until loaded and null again after free_fonts.
SDL_Surface** font_glyphs[FONT_SET_COUNT] = {nullptr, nullptr, nullptr, nullptr};

static SDL_Surface* load_font_picture(int slot, const char* name) {
    SDL_Surface* sheet = load_bitmap(slot, name, 0);
    if (!sheet) exit_with_error("Unable to load bitmap", name);
    return sheet;
}

// Cuts a font sheet into glyphs; a sheet that gives none leaves the game without text.
static SDL_Surface** cut_glyphs(SDL_Surface* sheet, const char* name, int side, int alpha) {
    // A sheet that yields no frames of this side frees what was made and ends the program through
    // exit_with_error.
    SDL_Surface** glyphs = split_sheet(sheet, side, side, alpha);
    if (count_frames(glyphs) == 0) {
        free_frame_array(glyphs);
        SDL_FreeSurface(sheet);
        exit_with_error("Unable to load bitmap", name);
    }
    return glyphs;
}

void load_small_font() {
    SDL_Surface* sheet = load_font_picture(SLOT_SPRITES, "font");
    font_glyphs[0] = cut_glyphs(sheet, "font", 8, 255);
    // The second small set is cut from the same sheet with alpha 128 instead of 255; the sheet is
    // freed once both sets are cut.
    font_glyphs[1] = cut_glyphs(sheet, "font", 8, 128);
    SDL_FreeSurface(sheet);
}

void load_big_font() {
    SDL_Surface* sheet = load_font_picture(SLOT_TITLE, "font243");
    font_glyphs[2] = cut_glyphs(sheet, "font243", 16, 255);
    // Sets 2 and 3 are cut with the same side and alpha.
    font_glyphs[3] = cut_glyphs(sheet, "font243", 16, 255);
    SDL_FreeSurface(sheet);
}

void free_fonts() {
    for (auto& glyphs : font_glyphs) {
        free_frame_array(glyphs);
        glyphs = nullptr;
    }
}

// Gives the centre for text sliding in and out: up to -241 it follows cx + 400, from -240 to 160
// it holds at 160, and above 160 it follows cx, so the centre never jumps. For example, cx -300
// gives 100, 0 gives 160, and 200 gives 200.
int slide_centre(int cx) {
    if (cx > 160) return cx;
    if (cx >= -240) return 160;
    return cx + 400;
}

int big_glyph_index(unsigned char c) {
    // Big glyph indexes: letters in either case map to 0-25, digits to 26-35, and the punctuation
    // to 36-44 in the order listed; anything else gives -1 and leaves a gap.
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= '0' && c <= '9') return 26 + (c - '0');
    static const char punctuation[] = ":.,()-!?'";
    // A zero byte is tested first because strchr also finds the string's own terminator and would
    // give index 45.
    const char* at = c ? std::strchr(punctuation, c) : nullptr;
    return at ? 36 + int(at - punctuation) : -1;
}

static SDL_Surface** glyph_set(int set) {
    // An out-of-range set number yields null, on which every draw call returns.
    return (set >= 0 && set < FONT_SET_COUNT) ? font_glyphs[set] : nullptr;
}

static void blit_glyph(SDL_Surface* glyph, int w, int h, int x, int y) {
    // blit_tile8 needs both surfaces present and an 8x8 glyph; other sizes, or a missing surface,
    // go through blit_surface with a window the size of the set's first glyph.
    if (glyph && screen && w == 8 && h == 8) {
        blit_tile8(glyph, screen, x, y);
        return;
    }
    SDL_Rect from = {0, 0, Uint16(w), Uint16(h)};
    SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
    blit_surface(glyph, &from, screen, &to);
}

void draw_small_text_n(const char* text, int n, int x, int y, int set) {
    SDL_Surface** glyphs = glyph_set(set);
    if (!text || !glyphs || !glyphs[0]) return;
    int count = count_frames(glyphs);
    int w = glyphs[0]->w, h = glyphs[0]->h;
    // Drawing stops at n characters or at a NUL byte, whichever comes first; glyphs are placed at
    // x plus SMALL_GLYPH_ADVANCE per character.
    for (int i = 0; i < n && text[i]; i++) {
        int gx = x + SMALL_GLYPH_ADVANCE * i;
        // Past the screen's right edge nothing further can show, so the loop ends; a glyph whose 8
        // columns all lie left of 0 is skipped.
        if (gx > SCREEN_W - 1) break;
        if (gx + 7 < 0) continue;
        // Glyph 0 is byte 32, the space character.
        int glyph = static_cast<unsigned char>(text[i]) - 32;
        // Text read from files may hold any byte: those without a glyph only advance.
        if (glyph >= 0 && glyph < count) blit_glyph(glyphs[glyph], w, h, gx, y);
    }
}

void draw_small_text(const char* text, int x, int y, int set) {
    if (text) draw_small_text_n(text, int(std::strlen(text)), x, y, set);
}

void draw_small_text_centered(const char* text, int y, int set) {
    if (!text) return;
    int len = int(std::strlen(text));
    // Centred on x = 160, with 4 pixels per character to its left.
    draw_small_text_n(text, len, 160 - 4 * len, y, set);
}

void draw_small_text_centered_at(const char* text, int y, int cx, int set) {
    if (!text) return;
    int len = int(std::strlen(text));
    draw_small_text_n(text, len, slide_centre(cx) - 4 * len, y, set);
}

void draw_small_number(int value, int x, int y, int width, int pad, int set) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    int len = int(std::strlen(digits));
    // With pad set, the missing leading digits are drawn as zeros from x, at most 8 of them, and
    // the digits end where a full-width number would. For example, 42 at width 5 puts three zeros
    // at x and the digits 3 advances later; a number longer than width starts left of x.
    if (pad && len < width) {
        int zeros = width - len;
        draw_small_text_n("00000000", zeros > 8 ? 8 : zeros, x, y, set);
    }
    int start = width >= 1 ? x + SMALL_GLYPH_ADVANCE * (width - len) : x;
    draw_small_text_n(digits, len, start, y, set);
}

void draw_big_text(const char* text, int length, int x, int y, int set) {
    SDL_Surface** glyphs = glyph_set(set);
    if (!text || !glyphs || !glyphs[0]) return;
    int count = count_frames(glyphs);
    int w = glyphs[0]->w, h = glyphs[0]->h;
    // A length of 0 means the whole string.
    if (length == 0) length = int(std::strlen(text));
    for (int i = 0; i < length && text[i]; i++) {
        int glyph = big_glyph_index(static_cast<unsigned char>(text[i]));
        if (glyph >= 0 && glyph < count)
            blit_glyph(glyphs[glyph], w, h, x + BIG_GLYPH_ADVANCE * i, y);
    }
}

void draw_big_text_centered(const char* text, int y, int set) {
    if (!text) return;
    int len = int(std::strlen(text));
    // Centred on x = 160, with half the string's advance width to its left.
    draw_big_text(text, len, 160 - (BIG_GLYPH_ADVANCE * len) / 2, y, set);
}

void draw_big_text_centered_at(const char* text, int y, int cx, int set) {
    if (!text) return;
    int len = int(std::strlen(text));
    draw_big_text(text, len, slide_centre(cx) - (BIG_GLYPH_ADVANCE * len) / 2, y, set);
}

void draw_big_number(int value, int x, int y, int width, int set) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    int len = int(std::strlen(digits));
    // Length 0 draws the digits up to their NUL; with a width set, the digits shift right by 8
    // pixels per missing digit.
    draw_big_text(digits, 0, width >= 1 ? x + 8 * (width - len) : x, y, set);
}

void draw_hud_icon(int n, int x, int y) {
    // Icons out of range or not loaded are skipped; the whole icon is drawn at (x, y) with
    // blit_surface's clipping.
    if (n < 0 || n >= HUD_ICON_COUNT || !hud_icons[n]) return;
    SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
    blit_surface(hud_icons[n], nullptr, screen, &to);
}
