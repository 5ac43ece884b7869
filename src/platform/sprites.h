// Frames cut from the "sprites" sheet and the start-up "Loading" line.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>

#include "platform/sprite_tables.h"

constexpr int WEATHER_IMAGE_COUNT = 5;
constexpr int PLAYER_FRAME_SETS = 3;  // plain, powered, shielded
constexpr int PLAYER_FRAMES = 9;
constexpr int ENEMY_FRAMES = 10;
constexpr int POWERUP_KIND_COUNT = 6;
constexpr int POWERUP_FRAMES = 4;
constexpr int HUD_ICON_COUNT = 6;
constexpr int DUST_FRAME_COUNT = 4;
constexpr int SPARKLE_FRAME_COUNT = 6;
constexpr int IMPACT_FRAME_COUNT = 8;
constexpr int POPUP_IMAGE_COUNT = 9;
constexpr int LOADING_TEXT_SIZE = 256;

extern SDL_Surface* weather_images[WEATHER_IMAGE_COUNT];
// [frame set][facing: 0 right, 1 left][frame]
extern SDL_Surface* player_frames[PLAYER_FRAME_SETS][2][PLAYER_FRAMES];
extern SDL_Surface* wheel_cursor_image;
extern SDL_Surface* enemy_frames[ENEMY_KIND_COUNT][ENEMY_FRAMES];
extern SDL_Surface* powerup_frames[POWERUP_KIND_COUNT][POWERUP_FRAMES];
extern SDL_Surface* ruby_image;
extern SDL_Surface* shot_image;
extern SDL_Surface* hud_icons[HUD_ICON_COUNT];
extern SDL_Surface* dust_frames[DUST_FRAME_COUNT];
extern SDL_Surface* sparkle_frames[SPARKLE_FRAME_COUNT];
extern SDL_Surface* impact_frames[IMPACT_FRAME_COUNT];
extern SDL_Surface* popup_images[POPUP_IMAGE_COUNT];
extern SDL_Surface* hud_piece_image;

// colour_key as the raw bytes of one screen pixel, for per-pixel builders.
extern uint8_t colour_key_pixel[4];

extern char loading_text[LOADING_TEXT_SIZE];
extern int loading_len;

// Loads the keyed "sprites" sheet from its archive; nullptr when it is missing.
SDL_Surface* load_sprite_sheet();
// Cuts every frame, draws four steps of the loading line on the way and frees the sheet.
void slice_sprite_sheet(SDL_Surface* sheet);
void free_sprite_frames();  // every frame but the weather images
void free_weather_images();
// Draws and presents the "Loading" line, one dot longer than the last time.
void show_loading_progress();
