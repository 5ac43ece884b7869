// Text drawn glyph by glyph from the small 8x8 and the big 16x16 bitmap fonts.
#pragma once
#include <SDL/SDL.h>

constexpr int FONT_SET_COUNT = 4;
constexpr int SMALL_GLYPH_ADVANCE = 8;
constexpr int BIG_GLYPH_ADVANCE = 15;

// [0] small opaque, [1] small half-transparent, [2] big (scrolling line), [3] big.
// Each is a nullptr-terminated frame array.
extern SDL_Surface** font_glyphs[FONT_SET_COUNT];

// Cuts "font" (sets 0 and 1) and "font243" (sets 2 and 3); a missing picture is fatal.
void load_small_font();
void load_big_font();
void free_fonts();

// Centre of a sliding text for the caller's running value cx.
int slide_centre(int cx);
// Glyph of the big font for a character, or -1 when it has none.
int big_glyph_index(unsigned char c);

void draw_small_text(const char* text, int x, int y, int set);
void draw_small_text_n(const char* text, int n, int x, int y, int set);
void draw_small_text_centered(const char* text, int y, int set);
void draw_small_text_centered_at(const char* text, int y, int cx, int set);
void draw_small_number(int value, int x, int y, int width, int pad, int set);
void draw_big_text(const char* text, int length, int x, int y, int set);
void draw_big_text_centered(const char* text, int y, int set);
void draw_big_text_centered_at(const char* text, int y, int cx, int set);
void draw_big_number(int value, int x, int y, int width, int set);
void draw_hud_icon(int n, int x, int y);
