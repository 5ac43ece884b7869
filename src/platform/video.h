// Video mode, the 320x240 drawing surface and the three 2x presenters.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>

constexpr int SCREEN_W = 320;
constexpr int SCREEN_H = 240;
constexpr int SCREEN_CENTRE_X = SCREEN_W / 2;
constexpr int ZOOM_W = 2 * SCREEN_W;
constexpr int ZOOM_H = 2 * SCREEN_H;
// The antialiased presenter's work buffer (614,400 bytes): room for a pixel value and its
// masked value per source pixel, source row after source row.
constexpr int ANTIALIAS_BUFFER_WORDS = 2 * SCREEN_W * SCREEN_H;

extern SDL_Surface* screen;       // every drawing goes here
extern SDL_Surface* zoom_screen;  // the 640x480 video surface, or nullptr
extern int zoom_antialias;
extern int zoom_scale2x;
extern uint32_t* antialias_buffer;
// 1 when the presenters run their AVX2 code (set at start from the processor; 0 runs the code
// built for any processor, which other architectures always do).
extern int presenters_wide;
extern int alt_graphics;  // "-mgfx": the simpler map, weather and liquid drawing
// Full-screen overlays in the screen's format for fades and flashes (nullptr until made).
extern SDL_Surface* black_surface;
extern SDL_Surface* white_surface;

// Sets the mode (fatal on failure) from the command-line choices. When the antialiasing
// buffer cannot be had, zoom_antialias is cleared and frames are doubled plainly.
void set_video_mode(int zoom, int fullscreen, int video_bpp);
// Makes black_surface and white_surface in the format of screen; nullptr when SDL refuses.
void make_overlay_surfaces();
void present_frame();
void zoom_frame_doubled();
void zoom_frame_scale2x();
void zoom_frame_antialiased();

// The presenters as plain functions over pixel memory, so they run without a display.
// src is 320x240 with the given pitch and bytes per pixel (2, or 3 for 24 bits).
void double_pixels(const uint8_t* src, int src_pitch, int bpp, uint8_t* dst, int dst_pitch);
void scale2x_pixels(const uint8_t* src, int src_pitch, int bpp, uint8_t* dst, int dst_pitch);
// mask: every bit but the lowest of each colour channel; work: ANTIALIAS_BUFFER_WORDS words.
void antialias_pixels(const uint8_t* src, int src_pitch, int bpp, uint32_t mask, uint32_t* work,
                      uint8_t* dst, int dst_pitch);
// The antialiasing mask for a depth and the red, green and blue shifts of its format.
uint32_t antialias_mask(int bpp, int red_shift, int green_shift, int blue_shift);
