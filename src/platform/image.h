// Pictures: BMP loading into the screen format, sheet cutting, raw pixels and the small
// full-screen drawing helpers the screens share.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>

#include "platform/blit.h"

constexpr int BACKDROP_COUNT = 6;
// Largest width or height a BMP header may give; bigger means a damaged file.
constexpr int BITMAP_MAX_SIDE = 4096;
// Most frames split_sheet cuts from one sheet: a whole 4096 x 4096 picture of 16 x 16 tiles.
constexpr int SHEET_MAX_FRAMES = (BITMAP_MAX_SIDE / 16) * (BITMAP_MAX_SIDE / 16);

extern uint32_t colour_key;              // magenta mapped into the screen format
extern SDL_Surface* result_images[2];    // [0] "goverimg", [1] "welldone"
extern SDL_Surface* scroll_strip_image;  // "scrollback", alpha 192
extern SDL_Surface* star_image;          // "star", alpha 128
extern SDL_Surface* checkpoint_image;    // "cpoint"
extern SDL_Surface* sky_backdrop;
extern RowRuns sky_runs;  // the sky's cloud runs, listed when it is loaded
extern int sky_backdrop_index;
extern const char* const backdrop_names[BACKDROP_COUNT];

// Reads "<name>.bmp" from an archive slot (slot >= 0) or the plain file name (slot < 0).
// Missing bytes give nullptr; bytes that do not decode end the program.
SDL_Surface* load_bitmap(int slot, const char* name, int keyed);
// Keyed tiles of tile_w x tile_h, row-major, in a nullptr-terminated heap array; nullptr for a
// sheet that would give more than SHEET_MAX_FRAMES tiles.
SDL_Surface** split_sheet(SDL_Surface* sheet, int tile_w, int tile_h, int alpha);
SDL_Surface* extract_subimage(SDL_Surface* sheet, int w, int h, int x, int y, int force_key);
void set_magenta_key(SDL_Surface* surface);
// Frees the surface when there is one and leaves the pointer none.
void free_surface(SDL_Surface*& surface);
// Frees every surface of a nullptr-terminated frame array, then the array.
void free_frame_array(SDL_Surface** frames);
int count_frames(SDL_Surface* const* frames);

uint32_t get_pixel(const uint8_t* p, int bytes_per_pixel);
void put_pixel(uint32_t value, uint8_t* p, int bytes_per_pixel);

// Surfaces of the screen's size and format; nullptr without a screen.
SDL_Surface* create_screen_surface(int w, int h, int keyed);
void load_result_images();   // "goverimg", "welldone"
void free_result_images();   // and the sky picture
void load_scene_pictures();  // "scrollback", "star", "cpoint"
void free_scene_pictures();

void show_image_centered(SDL_Surface* image, int centre_vertically);
void draw_faded_image(int fade, SDL_Surface* image, int raw);
void draw_result_image(int n, int fade, int x, int y, int faded);
void draw_wrapping_strip(SDL_Surface* image, int dest_y, int height, int scroll, int source_y);
void select_sky_backdrop(int index);
