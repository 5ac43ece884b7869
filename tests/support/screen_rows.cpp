/*
 * Copies the screen's rows into a flat vector, screen->w pixels per row, each read by get_pixel at
 * the surface's depth while the surface is locked.
 */
#include "support/screen_rows.h"

#include <SDL/SDL.h>

#include "platform/image.h"
#include "platform/video.h"

std::vector<uint32_t> screen_rows(int y, int height) {
    std::vector<uint32_t> pixels;
    SDL_LockSurface(screen);
    const int bpp = screen->format->BytesPerPixel;
    for (int row = y; row < y + height; row++)
        for (int x = 0; x < screen->w; x++)
            pixels.push_back(get_pixel(
                static_cast<const uint8_t*>(screen->pixels) + row * screen->pitch + x * bpp, bpp));
    SDL_UnlockSurface(screen);
    return pixels;
}
