// Copies between surfaces of the screen's format without SDL's general blitter: the game
// draws hundreds of small opaque or colour-keyed tiles each frame and one screen-wide
// background window, and a plain row copy does that at a fraction of the cost.
#pragma once
#include <SDL/SDL.h>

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
