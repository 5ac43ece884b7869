/*
 * Cuts the "sprites" sheet into the global frame surfaces that gameplay draws, using the
 * rectangles and frame runs of the sprite tables, and draws the start-up loading line. The caller
 * loads the sheet with load_sprite_sheet and hands it to slice_sprite_sheet, which fills
 * colour_key_pixel first, cuts each group, shows progress between groups and frees the sheet. The
 * weather images are freed apart from the other frames, so either group can be released on its
 * own.
 */
#include "platform/sprites.h"

#include <cstring>

#include "platform/archive.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/video.h"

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

// slice_sprite_sheet writes only the screen's bytes per pixel here; four bytes hold the widest
// pixel.
uint8_t colour_key_pixel[4] = {0, 0, 0, 0};

char loading_text[LOADING_TEXT_SIZE] = "";
int loading_len = 0;

// The surface arrays are sized by sprites.h, and the cut loops run to those counts while indexing
// the sheet tables, so the two sets of counts must match.
static_assert(WEATHER_IMAGE_COUNT == SHEET_WEATHER_IMAGES && POPUP_IMAGE_COUNT == SHEET_POPUPS &&
              POWERUP_KIND_COUNT == SHEET_POWERUP_KINDS && PLAYER_FRAME_SETS == HEROINE_LOOKS);

static SDL_Surface* cut(SDL_Surface* sheet, const SheetRect& r) {
    return extract_subimage(sheet, r.w, r.h, r.x, r.y, 1);
}

SDL_Surface* load_sprite_sheet() {
    open_archive(nullptr, SLOT_SPRITES);
    return load_bitmap(SLOT_SPRITES, "sprites", 1);
}

static void cut_player(SDL_Surface* sheet) {
    for (int s = 0; s < PLAYER_FRAME_SETS; s++) {
        for (int k = 0; k < PLAYER_FRAMES; k++)
            player_frames[s][0][k] = cut(sheet, run_frame(heroine_right_frames[s], k));
        for (int k = 0; k < PLAYER_FRAMES; k++)
            player_frames[s][1][k] = cut(sheet, run_frame(heroine_left_frames[s], k));
    }
}

static void cut_enemies_and_items(SDL_Surface* sheet) {
    wheel_cursor_image = cut(sheet, wheel_cursor_rect);
    for (int kind = 1; kind < ENEMY_KIND_COUNT; kind++) {
        // Kind 7 gets frames 0 to 7 only; its entries 8 and 9 stay null, as does every entry of
        // kind 0, which this loop skips.
        int last = kind == ENEMY_KIND_WITHOUT_EXTRA_FRAMES ? 8 : ENEMY_FRAMES;
        for (int k = 0; k < last; k++)
            enemy_frames[kind][k] = cut(sheet, {ENEMY_FRAME_W * k, enemy_sheet_rows[kind],
                                                ENEMY_FRAME_W, enemy_heights[kind]});
    }
    for (int i = 0; i < POWERUP_KIND_COUNT; i++)
        for (int k = 0; k < POWERUP_FRAMES; k++)
            powerup_frames[i][k] = cut(sheet, run_frame(powerup_frame_runs[i], k));
}

void slice_sprite_sheet(SDL_Surface* sheet) {
    int bpp = screen->format->BytesPerPixel;
    // Set before any cutting; the tileset rotations and the liquid strips copy these bytes as
    // their transparent pixel.
    put_pixel(colour_key, colour_key_pixel, bpp);

    for (int i = 0; i < WEATHER_IMAGE_COUNT; i++) weather_images[i] = cut(sheet, weather_rects[i]);
    show_loading_progress();

    cut_player(sheet);
    show_loading_progress();

    cut_enemies_and_items(sheet);
    show_loading_progress();

    ruby_image = cut(sheet, ruby_rect);
    shot_image = cut(sheet, shot_rect);
    for (int k = 0; k < HUD_ICON_COUNT; k++)
        hud_icons[k] = cut(sheet, run_frame(hud_icon_frames, k));
    for (int k = 0; k < DUST_FRAME_COUNT; k++)
        dust_frames[k] = cut(sheet, run_frame(dust_frame_run, k));
    show_loading_progress();

    for (int k = 0; k < SPARKLE_FRAME_COUNT; k++)
        sparkle_frames[k] = cut(sheet, run_frame(sparkle_frame_run, k));
    for (int k = 0; k < IMPACT_FRAME_COUNT; k++)
        impact_frames[k] = cut(sheet, run_frame(impact_frame_run, k));
    for (int i = 0; i < POPUP_IMAGE_COUNT; i++) popup_images[i] = cut(sheet, popup_rects[i]);
    hud_piece_image = cut(sheet, hud_piece_rect);

    // The sheet is freed here, so the caller must not use it after this call.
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

// The first call (loading_len 0) writes "Loading" and each later call adds one dot, stopping at
// 255 characters so the terminator still fits: the third call shows "Loading..". The screen is
// cleared with black_surface, when it exists, before the line is drawn at y 110.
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
