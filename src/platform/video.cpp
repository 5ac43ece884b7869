#include "platform/video.h"

#include <cstdlib>
#include <cstring>

#include "platform/archive.h"

SDL_Surface* screen = nullptr;
SDL_Surface* zoom_screen = nullptr;
int zoom_antialias = 0;
int zoom_scale2x = 0;
uint32_t* antialias_buffer = nullptr;
int alt_graphics = 0;
SDL_Surface* black_surface = nullptr;
SDL_Surface* white_surface = nullptr;

// The presenters address 16-bit pixels and the work buffer through these: SDL keeps pixel
// rows aligned to their pixel size, and the types may alias whatever the memory holds.
typedef uint16_t __attribute__((may_alias)) Pixel16;
typedef uint32_t __attribute__((may_alias)) Word32;

static const Pixel16* row16(const uint8_t* p) {
    return reinterpret_cast<const Pixel16*>(p);
}
static Pixel16* row16(uint8_t* p) {
    return reinterpret_cast<Pixel16*>(p);
}

// 24-bit pixels are three bytes, least significant first: four of them fill three
// little-endian 32-bit words, so rows are read and written a word at a time.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "24-bit pixels are read as words");

static inline uint32_t load_le32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

static inline void store_le32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

static inline void load_four24(const uint8_t* s, uint32_t q[4]) {
    const uint32_t a = load_le32(s), b = load_le32(s + 4), c = load_le32(s + 8);
    q[0] = a & 0xFFFFFF;
    q[1] = a >> 24 | (b & 0xFFFF) << 8;
    q[2] = b >> 16 | (c & 0xFF) << 16;
    q[3] = c >> 8;
}

// Stores the low three bytes of each value.
static inline void store_four24(uint8_t* d, uint32_t q0, uint32_t q1, uint32_t q2, uint32_t q3) {
    store_le32(d, (q0 & 0xFFFFFF) | q1 << 24);
    store_le32(d + 4, (q1 >> 8 & 0xFFFF) | q2 << 16);
    store_le32(d + 8, (q2 >> 16 & 0xFF) | q3 << 8);
}

// The row loops below take restrict pointers and run a fixed number of times, so the
// compiler turns the 16-bit ones into vector code.

// ---- Plain doubling -------------------------------------------------------------------

static void double_row16(const Pixel16* __restrict s, Pixel16* __restrict d) {
    for (int x = 0; x < SCREEN_W; x++) {
        d[2 * x] = s[x];
        d[2 * x + 1] = s[x];
    }
}

static void double_row24(const uint8_t* __restrict s, uint8_t* __restrict d) {
    for (int x = 0; x < SCREEN_W; x += 4) {
        uint32_t q[4];
        load_four24(s + 3 * x, q);
        store_four24(d + 6 * x, q[0], q[0], q[1], q[1]);
        store_four24(d + 6 * x + 12, q[2], q[2], q[3], q[3]);
    }
}

void double_pixels(const uint8_t* src, int src_pitch, int bpp, uint8_t* dst, int dst_pitch) {
    for (int y = 0; y < SCREEN_H; y++) {
        const uint8_t* s = src + y * src_pitch;
        uint8_t* d = dst + 2 * y * dst_pitch;
        // Output row 2y pixel by pixel, then row 2y+1 as a copy of it.
        if (bpp == 2) {
            double_row16(row16(s), row16(d));
            std::memcpy(d + dst_pitch, d, ZOOM_W * 2);
        } else {
            double_row24(s, d);
            std::memcpy(d + dst_pitch, d, ZOOM_W * 3);
        }
    }
}

// ---- Scale2X ---------------------------------------------------------------------------

// Pixel E with its neighbours above (B), left (D), right (F) and below (H) gives the block
// top-left, top-right (output row 2y) and bottom-left, bottom-right (row 2y+1). row[x + 1]
// is pixel x, and both ends of row repeat the edge pixel.
static void scale2x_row16(const Pixel16* __restrict above, const uint16_t* __restrict row,
                          const Pixel16* __restrict below, Pixel16* __restrict top,
                          Pixel16* __restrict bottom) {
    for (int x = 0; x < SCREEN_W; x++) {
        const uint16_t b = above[x], d = row[x], e = row[x + 1], f = row[x + 2], h = below[x];
        const bool edge = b != h && d != f;
        top[2 * x] = edge && b == d ? d : e;
        top[2 * x + 1] = edge && b == f ? f : e;
        bottom[2 * x] = edge && d == h ? d : e;
        bottom[2 * x + 1] = edge && f == h ? h : e;
    }
}

void scale2x_pixels(const uint8_t* src, int src_pitch, int bpp, uint8_t* dst, int dst_pitch) {
    if (bpp != 2) {
        // Scale2X compares 16-bit pixels only; deeper frames are doubled plainly.
        double_pixels(src, src_pitch, bpp, dst, dst_pitch);
        return;
    }
    uint16_t row[SCREEN_W + 2];
    for (int y = 0; y < SCREEN_H; y++) {
        const uint8_t* s = src + y * src_pitch;
        // Outside the frame the missing neighbour is the pixel itself.
        const uint8_t* above = y > 0 ? s - src_pitch : s;
        const uint8_t* below = y < SCREEN_H - 1 ? s + src_pitch : s;
        std::memcpy(row + 1, s, 2 * SCREEN_W);
        row[0] = row[1];
        row[SCREEN_W + 1] = row[SCREEN_W];
        uint8_t* top = dst + 2 * y * dst_pitch;
        scale2x_row16(row16(above), row, row16(below), row16(top), row16(top + dst_pitch));
    }
}

// ---- Antialiased doubling --------------------------------------------------------------
//
// The work buffer keeps, for each source row, the row's pixel values p and then their
// masked values m (the pixel with the lowest bit of each channel cleared), 2,560 bytes per
// row. At 16 bits the values are 16-bit and m has one more entry past the row's end, a copy
// of the last, so that the right-edge pixel is its own right neighbour.

constexpr int WORK_ROW_WORDS = 2 * SCREEN_W;  // 32-bit words per source row

uint32_t antialias_mask(int bpp, int red_shift, int green_shift, int blue_shift) {
    const uint32_t low_bits = 1u << red_shift | 1u << green_shift | 1u << blue_shift;
    return bpp == 2 ? 0xFFFFu & ~low_bits : ~low_bits;
}

// (a + b) >> 1 without the carry out of 16 bits.
static inline uint16_t average16(uint16_t a, uint16_t b) {
    return static_cast<uint16_t>((a & b) + ((a ^ b) >> 1));
}

static void antialias_read_row16(const Pixel16* __restrict s, uint16_t mask, Pixel16* __restrict p,
                                 Pixel16* __restrict m) {
    for (int x = 0; x < SCREEN_W; x++) {
        p[x] = s[x];
        m[x] = s[x] & mask;
    }
    m[SCREEN_W] = m[SCREEN_W - 1];
}

static void antialias_read_row24(const uint8_t* __restrict s, uint32_t mask, Word32* __restrict p,
                                 Word32* __restrict m) {
    for (int x = 0; x < SCREEN_W; x += 4) {
        uint32_t q[4];
        load_four24(s + 3 * x, q);
        for (int i = 0; i < 4; i++) {
            p[x + i] = q[i];
            m[x + i] = q[i] & mask;
        }
    }
}

void antialias_read_pass(const uint8_t* src, int src_pitch, int bpp, uint32_t mask,
                         uint32_t* work) {
    for (int y = 0; y < SCREEN_H; y++) {
        const uint8_t* s = src + y * src_pitch;
        Word32* w = work + y * WORK_ROW_WORDS;
        if (bpp == 2) {
            Pixel16* p = reinterpret_cast<Pixel16*>(w);
            antialias_read_row16(row16(s), static_cast<uint16_t>(mask), p, p + SCREEN_W);
        } else {
            antialias_read_row24(s, mask, w, w + SCREEN_W);
        }
    }
}

// Output rows 2y and 2y+1 from source row y (p, m) and the masked row below it (u): the
// pixel itself top-left, then the halved sums of the masked values of it, its right
// neighbour and the one below.
static void antialias_write_row16(const Pixel16* __restrict p, const Pixel16* __restrict m,
                                  const Pixel16* __restrict u, Pixel16* __restrict top,
                                  Pixel16* __restrict bottom) {
    for (int x = 0; x < SCREEN_W; x++) {
        const uint16_t here = m[x], right = m[x + 1], down = u[x];
        top[2 * x] = p[x];
        top[2 * x + 1] = average16(here, right);
        bottom[2 * x] = average16(here, down);
        bottom[2 * x + 1] = average16(right, down);
    }
}

static void antialias_write_row24(const Word32* __restrict p, const Word32* __restrict m,
                                  const Word32* __restrict u, uint8_t* __restrict top,
                                  uint8_t* __restrict bottom) {
    for (int x = 0; x < SCREEN_W; x += 2) {
        const uint32_t m0 = m[x], m1 = m[x + 1], u0 = u[x], u1 = u[x + 1];
        // Past the right edge the neighbour is the pixel itself.
        const uint32_t m2 = x + 2 < SCREEN_W ? m[x + 2] : m1;
        store_four24(top + 3 * 2 * x, p[x], (m0 + m1) >> 1, p[x + 1], (m1 + m2) >> 1);
        store_four24(bottom + 3 * 2 * x, (m0 + u0) >> 1, (m1 + u0) >> 1, (m1 + u1) >> 1,
                     (m2 + u1) >> 1);
    }
}

void antialias_write_pass(const uint32_t* work, int bpp, uint8_t* dst, int dst_pitch) {
    for (int y = 0; y < SCREEN_H; y++) {
        const Word32* w = work + y * WORK_ROW_WORDS;
        // Below the bottom edge the neighbour is the pixel itself.
        const Word32* below = y < SCREEN_H - 1 ? w + WORK_ROW_WORDS : w;
        uint8_t* top = dst + 2 * y * dst_pitch;
        if (bpp == 2) {
            const Pixel16* p = reinterpret_cast<const Pixel16*>(w);
            const Pixel16* u = reinterpret_cast<const Pixel16*>(below) + SCREEN_W;
            antialias_write_row16(p, p + SCREEN_W, u, row16(top), row16(top + dst_pitch));
        } else {
            antialias_write_row24(w, w + SCREEN_W, below + SCREEN_W, top, top + dst_pitch);
        }
    }
}

void antialias_pixels(const uint8_t* src, int src_pitch, int bpp, uint32_t mask, uint32_t* work,
                      uint8_t* dst, int dst_pitch) {
    antialias_read_pass(src, src_pitch, bpp, mask, work);
    antialias_write_pass(work, bpp, dst, dst_pitch);
}

// ---- The presenters on the surfaces ----------------------------------------------------

static uint8_t* surface_pixels(SDL_Surface* surface) {
    return static_cast<uint8_t*>(surface->pixels);
}

void zoom_frame_doubled() {
    SDL_LockSurface(zoom_screen);
    SDL_LockSurface(screen);
    double_pixels(surface_pixels(screen), screen->pitch, screen->format->BytesPerPixel,
                  surface_pixels(zoom_screen), zoom_screen->pitch);
    SDL_UnlockSurface(screen);
    SDL_UnlockSurface(zoom_screen);
}

void zoom_frame_scale2x() {
    SDL_LockSurface(zoom_screen);
    SDL_LockSurface(screen);
    scale2x_pixels(surface_pixels(screen), screen->pitch, screen->format->BytesPerPixel,
                   surface_pixels(zoom_screen), zoom_screen->pitch);
    SDL_UnlockSurface(screen);
    SDL_UnlockSurface(zoom_screen);
}

void zoom_frame_antialiased() {
    if (antialias_buffer == nullptr) {
        // Never averages without its work buffer: the frame is doubled plainly instead.
        zoom_frame_doubled();
        return;
    }
    const SDL_PixelFormat* format = screen->format;
    const int bpp = format->BytesPerPixel;
    const uint32_t mask = antialias_mask(bpp, format->Rshift, format->Gshift, format->Bshift);
    SDL_LockSurface(screen);
    antialias_read_pass(surface_pixels(screen), screen->pitch, bpp, mask, antialias_buffer);
    SDL_UnlockSurface(screen);
    SDL_LockSurface(zoom_screen);
    antialias_write_pass(antialias_buffer, bpp, surface_pixels(zoom_screen), zoom_screen->pitch);
    SDL_UnlockSurface(zoom_screen);
}

void present_frame() {
    if (zoom_screen == nullptr) {
        SDL_Flip(screen);
        return;
    }
    if (zoom_antialias) {
        zoom_frame_antialiased();
    } else if (zoom_scale2x) {
        zoom_frame_scale2x();
    } else {
        zoom_frame_doubled();
    }
    SDL_Flip(zoom_screen);
}

// ---- Mode set-up -----------------------------------------------------------------------

void set_video_mode(int zoom, int fullscreen, int video_bpp) {
    const Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
    if (!zoom) {
        zoom_screen = nullptr;
        screen = SDL_SetVideoMode(SCREEN_W, SCREEN_H, video_bpp, flags);
    } else {
        zoom_screen =
            SDL_SetVideoMode(ZOOM_W, ZOOM_H, video_bpp, flags | (fullscreen ? SDL_FULLSCREEN : 0));
        if (zoom_screen == nullptr)
            exit_with_error("Unable to set 640x480 video", sdl_error_text());
        const SDL_PixelFormat* f = zoom_screen->format;
        screen = SDL_CreateRGBSurface(SDL_HWSURFACE, SCREEN_W, SCREEN_H, f->BitsPerPixel, f->Rmask,
                                      f->Gmask, f->Bmask, f->Amask);
        if (zoom_antialias) {
            antialias_buffer =
                static_cast<uint32_t*>(std::malloc(ANTIALIAS_BUFFER_WORDS * sizeof(uint32_t)));
            if (antialias_buffer == nullptr) zoom_antialias = 0;
        }
    }
    if (screen == nullptr) exit_with_error("Unable to set video mode", sdl_error_text());
}

static SDL_Surface* make_screen_sized_surface(Uint32 pixel) {
    const SDL_PixelFormat* f = screen->format;
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_HWSURFACE, SCREEN_W, SCREEN_H, f->BitsPerPixel,
                                                f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (surface != nullptr) SDL_FillRect(surface, nullptr, pixel);
    return surface;
}

void make_overlay_surfaces() {
    black_surface = make_screen_sized_surface(0);
    white_surface = make_screen_sized_surface(SDL_MapRGB(screen->format, 255, 255, 255));
}
