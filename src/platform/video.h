// Video mode, the 320x240 drawing surface and the three 2x presenters.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>

constexpr int SCREEN_W = 320;
constexpr int SCREEN_H = 240;

extern SDL_Surface* screen;       // every drawing goes here
extern SDL_Surface* zoom_screen;  // the 640x480 video surface, or nullptr
extern int zoom_antialias;
extern int zoom_scale2x;
extern uint32_t* antialias_buffer;

// Sets the mode (fatal on failure) from the command-line choices.
void set_video_mode(int zoom, int fullscreen, int video_bpp);
void present_frame();
void zoom_frame_doubled();
void zoom_frame_scale2x();
void zoom_frame_antialiased();

// The presenters as plain functions over pixel memory, so they run without a display.
// src is 320x240 with the given pitch and bytes per pixel (2, or 3 for 24 bits).
void double_pixels(const uint8_t* src, int src_pitch, int bpp, uint8_t* dst, int dst_pitch);
void scale2x_pixels(const uint8_t* src, int src_pitch, int bpp, uint8_t* dst, int dst_pitch);
// mask: every bit but the lowest of each colour channel; work: 2 words per source pixel.
void antialias_pixels(const uint8_t* src, int src_pitch, int bpp, uint32_t mask, uint32_t* work,
                      uint8_t* dst, int dst_pitch);
