#include "platform/sprites.h"

#include <cstring>

#include "platform/archive.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/video.h"

const int powerup_sheet_x[POWERUP_KIND_COUNT] = {0, 96, 0, 96, 0, 96};
const int powerup_sheet_y[POWERUP_KIND_COUNT] = {278, 278, 294, 294, 310, 310};

// Kind 7 has only its eight walking frames on the sheet.
constexpr int ENEMY_KIND_WITHOUT_EXTRA_FRAMES = 7;

SDL_Surface* weather_images[WEATHER_IMAGE_COUNT] = {};
SDL_Surface* player_frames[PLAYER_FRAME_SETS][2][PLAYER_FRAMES] = {};
SDL_Surface* wheel_cursor_image = nullptr;
SDL_Surface* enemy_frames[ENEMY_KIND_COUNT][ENEMY_FRAMES] = {};
SDL_Surface* powerup_frames[POWERUP_KIND_COUNT][POWERUP_FRAMES] = {};
SDL_Surface* ruby_image = nullptr;
SDL_Surface* shot_image = nullptr;
SDL_Surface* hud_icons[HUD_ICON_COUNT] = {};
SDL_Surface* dust_frames[DUST_FRAME_COUNT] = {};
SDL_Surface* sparkle_frames[SPARKLE_FRAME_COUNT] = {};
SDL_Surface* impact_frames[IMPACT_FRAME_COUNT] = {};
SDL_Surface* popup_images[POPUP_IMAGE_COUNT] = {};
SDL_Surface* hud_piece_image = nullptr;

uint8_t colour_key_pixel[4] = {0, 0, 0, 0};

char loading_text[LOADING_TEXT_SIZE] = "";
int loading_len = 0;

struct SheetRect {
    int x, y, w, h;
};

static constexpr SheetRect weather_rects[WEATHER_IMAGE_COUNT] = {
    {216, 128, 9, 9}, {225, 128, 3, 6}, {228, 128, 4, 6}, {232, 128, 4, 6}, {216, 112, 16, 16},
};
static constexpr SheetRect popup_rects[POPUP_IMAGE_COUNT] = {
    {24, 144, 16, 8},  {40, 144, 16, 8},  {56, 144, 16, 8}, {72, 144, 16, 8}, {88, 144, 16, 8},
    {104, 144, 16, 8}, {120, 144, 32, 8}, {236, 128, 6, 8}, {236, 136, 6, 8},
};

static SDL_Surface* cut(SDL_Surface* sheet, int x, int y, int w, int h) {
    return extract_subimage(sheet, w, h, x, y, 1);
}

SDL_Surface* load_sprite_sheet() {
    open_archive(nullptr, SLOT_SPRITES);
    return load_bitmap(SLOT_SPRITES, "sprites", 1);
}

static void cut_player(SDL_Surface* sheet) {
    for (int s = 0; s < PLAYER_FRAME_SETS; s++) {
        for (int k = 0; k < PLAYER_FRAMES; k++)
            player_frames[s][0][k] = cut(sheet, 24 * k, 48 * s, 24, 24);
        for (int k = 0; k < PLAYER_FRAMES; k++)
            player_frames[s][1][k] = cut(sheet, 192 - 24 * k, 48 * s + 24, 24, 24);
    }
}

static void cut_enemies_and_items(SDL_Surface* sheet) {
    wheel_cursor_image = cut(sheet, 152, 144, 16, 8);
    for (int kind = 1; kind < ENEMY_KIND_COUNT; kind++) {
        int row = enemy_sheet_rows[kind], h = enemy_heights[kind];
        for (int k = 0; k < 8; k++) enemy_frames[kind][k] = cut(sheet, 24 * k, row, 24, h);
        if (kind == ENEMY_KIND_WITHOUT_EXTRA_FRAMES) continue;
        enemy_frames[kind][8] = cut(sheet, 192, row, 24, h);
        enemy_frames[kind][9] = cut(sheet, 216, row, 24, h);
    }
    for (int i = 0; i < POWERUP_KIND_COUNT; i++)
        for (int k = 0; k < POWERUP_FRAMES; k++)
            powerup_frames[i][k] =
                cut(sheet, powerup_sheet_x[i] + 24 * k, powerup_sheet_y[i], 18, 16);
}

void slice_sprite_sheet(SDL_Surface* sheet) {
    int bpp = screen->format->BytesPerPixel;
    put_pixel(colour_key, colour_key_pixel, bpp);

    for (int i = 0; i < WEATHER_IMAGE_COUNT; i++) {
        const SheetRect& r = weather_rects[i];
        weather_images[i] = cut(sheet, r.x, r.y, r.w, r.h);
    }
    show_loading_progress();

    cut_player(sheet);
    show_loading_progress();

    cut_enemies_and_items(sheet);
    show_loading_progress();

    ruby_image = cut(sheet, 0, 144, 8, 8);
    shot_image = cut(sheet, 12, 144, 8, 8);
    for (int k = 0; k < HUD_ICON_COUNT; k++) hud_icons[k] = cut(sheet, 200 + 8 * k, 144, 8, 8);
    for (int k = 0; k < DUST_FRAME_COUNT; k++) dust_frames[k] = cut(sheet, 192 - 8 * k, 144, 8, 8);
    show_loading_progress();

    for (int k = 0; k < SPARKLE_FRAME_COUNT; k++)
        sparkle_frames[k] = cut(sheet, 248, 80 - 16 * k, 16, 16);
    for (int k = 0; k < IMPACT_FRAME_COUNT; k++)
        impact_frames[k] = cut(sheet, 248, 208 - 16 * k, 16, 16);
    for (int i = 0; i < POPUP_IMAGE_COUNT; i++) {
        const SheetRect& r = popup_rects[i];
        popup_images[i] = cut(sheet, r.x, r.y, r.w, r.h);
    }
    hud_piece_image = cut(sheet, 192, 264, 42, 8);

    if (sheet) SDL_FreeSurface(sheet);
}

void free_sprite_frames() {
    for (auto& set : player_frames)
        for (auto& facing : set)
            for (auto& frame : facing) free_surface(frame);
    free_surface(wheel_cursor_image);
    for (auto& kind : enemy_frames)
        for (auto& frame : kind) free_surface(frame);
    for (auto& kind : powerup_frames)
        for (auto& frame : kind) free_surface(frame);
    free_surface(ruby_image);
    free_surface(shot_image);
    free_surface(hud_piece_image);
    for (auto& icon : hud_icons) free_surface(icon);
    for (auto& frame : dust_frames) free_surface(frame);
    for (auto& frame : sparkle_frames) free_surface(frame);
    for (auto& frame : impact_frames) free_surface(frame);
    for (auto& image : popup_images) free_surface(image);
}

void free_weather_images() {
    for (auto& image : weather_images) free_surface(image);
}

void show_loading_progress() {
    if (loading_len == 0) {
        std::strcpy(loading_text, "Loading");
        loading_len = int(std::strlen(loading_text));
    } else if (loading_len < LOADING_TEXT_SIZE - 1) {
        loading_text[loading_len++] = '.';
        loading_text[loading_len] = '\0';
    }
    if (black_surface) SDL_UpperBlit(black_surface, nullptr, screen, nullptr);
    draw_small_text_centered(loading_text, 110, 0);
    present_frame();
}
