// Copies between surfaces of the screen's format without SDL's general blitter: the game
// draws hundreds of small opaque or colour-keyed tiles each frame and one screen-wide
// background window, and a plain row copy does that at a fraction of the cost.
#pragma once
#include <SDL/SDL.h>

#include <array>
#include <cstdint>
#include <vector>

// Draws like SDL_UpperBlit: the same clipping of the source rectangle to the source surface
// and of the target to the destination's clip rectangle (dest_rect gets the drawn area, or a
// null size), the same colour key, the same pixels. Surfaces of equal 16 or 24-bit formats
// without alpha that need no locking are copied row by row; everything else (alpha,
// palettes, run-length encoding, hardware surfaces, locked surfaces) goes to SDL_UpperBlit.
int blit_surface(SDL_Surface* src, SDL_Rect* src_rect, SDL_Surface* dst, SDL_Rect* dest_rect);
// The top-left 8x8 pixels of tile at (x, y) of dst: blit_surface with the source window
// {0, 0, 8, 8}, quicker for a tile wholly inside the destination's clip rectangle. Both
// surfaces must exist.
void blit_tile8(SDL_Surface* tile, SDL_Surface* dst, int x, int y);

// The shown pixels (all but the colour key) of a keyed picture, row by row as runs: a wide
// picture that is mostly key, like the sky's cloud bands, is drawn by copying its runs.
struct RowRuns {
    SDL_Surface* image;                  // the picture listed; none when empty
    std::vector<uint32_t> row_first;     // index of each row's first run, and the end
    std::vector<uint16_t> start, width;  // pixels
};
void list_row_runs(RowRuns& runs, SDL_Surface* image);
// blit_surface, copying only the listed runs when runs were listed from src.
int blit_row_runs(const RowRuns& runs, SDL_Surface* src, SDL_Rect* src_rect, SDL_Surface* dst,
                  SDL_Rect* dest_rect);

// A small picture (at most 16x16) listed for one destination surface, so that each copy of it
// costs a few moves: as its shown pixels, one store each, when they are few, else as the runs
// of its rows. The weather draws up to 80 copies of its picture a frame this way. A picture
// wider or taller than 16 pixels is not listed: its copies go to blit_surface.
constexpr int STAMP_SIDE = 16;
constexpr int STAMP_CAPACITY = STAMP_SIDE * STAMP_SIDE;
struct PixelStamp {
    // What it was listed from: the picture, its flags, key, size and pixels (rows packed),
    // and the destination with its row length.
    SDL_Surface* image;
    SDL_Surface* dst;
    Uint32 flags, colorkey;
    int w, h, bpp, dst_pitch;
    std::array<uint8_t, STAMP_CAPACITY * 3> picture;
    int count;  // pixels or runs; -1 when the picture is drawn by blit_surface instead
    bool as_runs;
    std::array<uint32_t, STAMP_CAPACITY> to;    // byte offset in the destination
    std::array<uint32_t, STAMP_CAPACITY> from;  // pixels: the pixel's bytes as they lie in
                                                // memory; runs: byte offset in picture
    std::array<uint8_t, STAMP_CAPACITY> bytes;  // runs: their length in bytes
};
// Makes the stamp fit image and dst: lists it again unless it was listed from the same
// picture, with the same pixels, flags and key, for the same destination.
void ready_stamp(PixelStamp& stamp, SDL_Surface* image, SDL_Surface* dst);
// blit_surface(stamp.image, nullptr, dst, {x, y}), from the stamp when the whole picture lies
// inside dst's clip rectangle.
void draw_stamp(const PixelStamp& stamp, SDL_Surface* dst, int x, int y);

// SDL_FillRect (the same clipping, the rectangle narrowed to the part filled), without SDL's
// general code for a 16-bit surface that needs no locking.
void fill_rect(SDL_Surface* dst, SDL_Rect* rect, Uint32 pixel);
