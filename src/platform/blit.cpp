/*
 * Copies pixels between SDL surfaces of one 16 or 24-bit format with plain row moves, and hands
 * every other case to SDL_UpperBlit or SDL_FillRect. plain_copy_possible decides which road a call
 * takes. blit_surface then clips through clip_blit and clip_axis into a Copy, and copies whole
 * rows, or pixel by pixel against the colour key. blit_tile8, blit_row_runs and draw_stamp are
 * quicker roads for fixed shapes: an 8x8 tile wholly inside the clip rectangle, a picture listed
 * beforehand as runs by list_row_runs, and a picture of at most 16x16 prepared by ready_stamp for
 * one destination. Each of them falls back to blit_surface when its listing does not match or the
 * picture would need clipping.
 */
#include "platform/blit.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Whether the pixels may be copied as they are: same 16 or 24-bit format, no per-pixel or
// surface alpha, direct access to both pixel buffers (no locking needed, none held). The
// tests are gathered into one word so that a tile pays for few branches.
inline __attribute__((always_inline)) bool plain_copy_possible(const SDL_Surface* src,
                                                               const SDL_Surface* dst) {
    // With a nonzero offset, these are the flags SDL_MUSTLOCK tests: a surface carrying any of
    // them needs SDL_LockSurface before its pixels are touched, so it is refused here.
    constexpr Uint32 LOCKING = SDL_HWSURFACE | SDL_ASYNCBLIT | SDL_RLEACCEL;
    const SDL_PixelFormat* a = src->format;
    const SDL_PixelFormat* b = dst->format;
    // The four masks lie side by side: two 8-byte words compare them all.
    static_assert(offsetof(SDL_PixelFormat, Amask) == offsetof(SDL_PixelFormat, Rmask) + 12);
    // memcpy into words reads the masks without aliasing the struct's Uint32 fields; a_masks[0]
    // holds Rmask and Gmask, a_masks[1] holds Bmask and Amask.
    uint64_t a_masks[2], b_masks[2];
    std::memcpy(a_masks, &a->Rmask, 16);
    std::memcpy(b_masks, &b->Rmask, 16);
    // Every test is ORed into one word, and the pair is refused when any bit is set: a source flag
    // for locking, surface alpha or hardware acceleration, a destination locking flag, either
    // offset or lock count, any mask that differs between the formats, a source alpha mask, or
    // unequal pixel sizes. Example: RGB565 on both sides with no flags gives 0.
    const uint64_t refused = (src->flags & (LOCKING | SDL_SRCALPHA | SDL_HWACCEL)) |
                             (dst->flags & LOCKING) | Uint32(src->offset) | Uint32(dst->offset) |
                             src->locked | dst->locked | (a_masks[0] ^ b_masks[0]) |
                             (a_masks[1] ^ b_masks[1]) | a->Amask |
                             Uint32(a->BytesPerPixel ^ b->BytesPerPixel);
    // A surface blitted onto itself is refused, since memcpy is not meant for overlapping bytes; 8
    // and 32-bit formats also go to SDL.
    return refused == 0 && src != dst && src->pixels && dst->pixels &&
           (a->BytesPerPixel == 2 || a->BytesPerPixel == 3);
}

// One clipped copy: from and to point at the window's first pixel in each surface, and the pitches
// are row lengths in bytes.
struct Copy {
    const uint8_t* from;
    uint8_t* to;
    int from_pitch, to_pitch;
    int w, h;  // pixels
};

// Rows of a fixed byte count (an 8-pixel tile) let the compiler copy each in a few moves.
template <int ROW_BYTES>
void copy_fixed_rows(const Copy& c) {
    const uint8_t* s = c.from;
    uint8_t* d = c.to;
    // Rows are a pitch apart, so each row is moved on its own; with ROW_BYTES fixed, each memcpy
    // has a known length.
    for (int y = 0; y < c.h; y++, s += c.from_pitch, d += c.to_pitch) std::memcpy(d, s, ROW_BYTES);
}

void copy_rows(const Copy& c, int bpp) {
    // An 8-pixel row is 16 bytes at 2 bytes a pixel, or 24 at 3, the two widths the fixed copies
    // serve; any other width takes the general loop below.
    const int row_bytes = c.w * bpp;
    if (row_bytes == 16) return copy_fixed_rows<16>(c);
    if (row_bytes == 24) return copy_fixed_rows<24>(c);
    const uint8_t* s = c.from;
    uint8_t* d = c.to;
    for (int y = 0; y < c.h; y++, s += c.from_pitch, d += c.to_pitch) std::memcpy(d, s, row_bytes);
}

typedef uint16_t Pixels16 __attribute__((vector_size(16)));

// Eight 16-bit pixels at a time: the destination keeps its pixel where the source has the key.
void copy_keyed_16(const Copy& c, uint32_t key) {
    // Every 16-bit pixel is at most 0xFFFF, so a key above it matches nothing and the rows are
    // copied as they are.
    if (key > 0xFFFF) {  // no pixel can match: a plain copy
        copy_rows(c, 2);
        return;
    }
    const uint16_t k = uint16_t(key);
    const Pixels16 keys = {k, k, k, k, k, k, k, k};
    const uint8_t* s = c.from;
    uint8_t* d = c.to;
    for (int y = 0; y < c.h; y++, s += c.from_pitch, d += c.to_pitch) {
        int x = 0;
        for (; x + 8 <= c.w; x += 8) {
            Pixels16 from, to;
            std::memcpy(&from, s + 2 * x, 16);
            std::memcpy(&to, d + 2 * x, 16);
            // A vector == gives all-ones lanes where a source pixel equals the key and zero lanes
            // elsewhere. The select below therefore takes the old destination pixel in keyed lanes
            // and the source pixel in the rest, without a branch.
            const Pixels16 keyed = Pixels16(from == keys);
            to = (to & keyed) | (from & ~keyed);
            std::memcpy(d + 2 * x, &to, 16);
        }
        // The pixels left over after whole groups of eight are done one at a time: a width of 13
        // does one group of 8, then 5 here.
        for (; x < c.w; x++) {
            uint16_t v;
            std::memcpy(&v, s + 2 * x, 2);
            if (v != k) std::memcpy(d + 2 * x, &v, 2);
        }
    }
}

// Assembles the three bytes in the surface's byte order so the value can be compared with the
// 24-bit colour key; on a little-endian machine, bytes 0x10, 0x20, 0x30 give 0x302010.
uint32_t read_pixel_24(const uint8_t* p) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    return p[0] | (p[1] << 8) | (uint32_t(p[2]) << 16);
#else
    return (uint32_t(p[0]) << 16) | (p[1] << 8) | p[2];
#endif
}

void copy_keyed_24(const Copy& c, uint32_t key) {
    const uint8_t* s = c.from;
    uint8_t* d = c.to;
    for (int y = 0; y < c.h; y++, s += c.from_pitch, d += c.to_pitch) {
        // x counts bytes, three to a pixel; a key wider than 24 bits never equals the value read,
        // so then every pixel is copied.
        for (int x = 0; x < 3 * c.w; x += 3) {
            if (read_pixel_24(s + x) == key) continue;
            d[x] = s[x];
            d[x + 1] = s[x + 1];
            d[x + 2] = s[x + 2];
        }
    }
}

// The 8x8 tile copies: one row of eight pixels at a time.
void copy_tile_16(const uint8_t* s, int s_pitch, uint8_t* d, int d_pitch, bool keyed,
                  uint32_t key) {
    // Unkeyed, or keyed with a value no 16-bit pixel can hold: all 8 rows are copied in four steps
    // of two.
    if (!keyed || key > 0xFFFF) {
        // Two rows a step, each addressed from the pair's first: few registers, no stack.
#pragma GCC unroll 4
        for (int y = 0; y < 8; y += 2, s += 2 * s_pitch, d += 2 * d_pitch) {
            std::memcpy(d, s, 16);
            std::memcpy(d + d_pitch, s + s_pitch, 16);
        }
        return;
    }
    const uint16_t k = uint16_t(key);
    const Pixels16 keys = {k, k, k, k, k, k, k, k};
#pragma GCC unroll 8
    // Keyed: each row of eight pixels is one vector, merged with the same select as copy_keyed_16.
    for (int y = 0; y < 8; y++, s += s_pitch, d += d_pitch) {
        Pixels16 from, to;
        std::memcpy(&from, s, 16);
        std::memcpy(&to, d, 16);
        const Pixels16 keep = Pixels16(from == keys);
        to = (to & keep) | (from & ~keep);
        std::memcpy(d, &to, 16);
    }
}

__attribute__((noinline)) void copy_tile_24(const uint8_t* s, int s_pitch, uint8_t* d, int d_pitch,
                                            bool keyed, uint32_t key) {
    if (!keyed) {
#pragma GCC unroll 8
        for (int y = 0; y < 8; y++, s += s_pitch, d += d_pitch) std::memcpy(d, s, 24);
        return;
    }
    // The keyed tile goes through the general 24-bit loop with an 8x8 window.
    const Copy c = {s, d, s_pitch, d_pitch, 8, 8};
    copy_keyed_24(c, key);
}

// Kept out of the tile copy's straight road, which then needs no stack frame of its own.
__attribute__((noinline)) void blit_tile8_by_rectangles(SDL_Surface* tile, SDL_Surface* dst, int x,
                                                        int y) {
    // The tile's own top-left 8x8 window is placed at (x, y), so blit_surface clips it and sends
    // any surface pair it cannot copy to SDL_UpperBlit.
    SDL_Rect window = {0, 0, 8, 8};
    SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
    blit_surface(tile, &window, dst, &to);
}

}  // namespace

void blit_tile8(SDL_Surface* tile, SDL_Surface* dst, int x, int y) {
    const SDL_Rect& clip = dst->clip_rect;
    // The quick road needs the whole 8x8 target inside the clip rectangle, because no clipping is
    // done on it: with a clip of {0, 0, 320, 240}, x = 316 gives 324 > 320, and the tile goes by
    // rectangles.
    if (tile->w < 8 || tile->h < 8 || x < clip.x || y < clip.y || x + 8 > clip.x + clip.w ||
        y + 8 > clip.y + clip.h || !plain_copy_possible(tile, dst)) {
        blit_tile8_by_rectangles(tile, dst, x, y);
        return;
    }
    // plain_copy_possible has made the two pixel sizes equal, so dst's size serves for both; the
    // source starts at the tile's first pixel, the destination at (x, y).
    const int bpp = dst->format->BytesPerPixel;
    const auto* s = static_cast<const uint8_t*>(tile->pixels);
    auto* d = static_cast<uint8_t*>(dst->pixels) + y * dst->pitch + x * bpp;
    const bool keyed = (tile->flags & SDL_SRCCOLORKEY) != 0;
    if (bpp == 2) {
        copy_tile_16(s, tile->pitch, d, dst->pitch, keyed, tile->format->colorkey);
    } else {
        copy_tile_24(s, tile->pitch, d, dst->pitch, keyed, tile->format->colorkey);
    }
}

// One axis of the clipping, in SDL's order: the source window (start, length) to the source
// surface's size, then the target at dest to the destination's clip span.
static void clip_axis(int& start, int& length, Sint16& dest, int size, int clip_start,
                      int clip_size) {
    // A window starting left of the surface loses its outside part and moves its target right by
    // as much: start -3, length 10, dest 5 become 0, 7, 8.
    if (start < 0) {
        length += start;
        dest = Sint16(dest - start);
        start = 0;
    }
    // The window is then cut at the surface's far edge; a start beyond that edge leaves a negative
    // length, which the caller treats as nothing to draw.
    if (size - start < length) length = size - start;
    // A target starting before the clip span is cut at the span's start, and the source window
    // moves with it: dest -4 and clip_start 0 give over 4, so dest becomes 0, start grows by 4 and
    // length shrinks by 4.
    int over = clip_start - dest;
    if (over > 0) {
        length -= over;
        dest = Sint16(dest + over);
        start += over;
    }
    // Finally, the part past the clip span's end is dropped; only the length changes, as the start
    // stays.
    over = dest + length - clip_start - clip_size;
    if (over > 0) length -= over;
}

// The clipping of blit_surface: false when nothing is left to draw (dest_rect then gets a
// null size); else the copy, and the clipped source window's top-left corner.
static bool clip_blit(SDL_Surface* src, SDL_Rect* src_rect, SDL_Surface* dst, SDL_Rect* dest_rect,
                      Copy& c, int& sx, int& sy) {
    // A null src_rect means the whole source; dest_rect's incoming w and h are never read, only
    // its x and y.
    int w = src_rect ? src_rect->w : src->w, h = src_rect ? src_rect->h : src->h;
    sx = src_rect ? src_rect->x : 0;
    sy = src_rect ? src_rect->y : 0;
    const SDL_Rect& clip = dst->clip_rect;
    // Both axes are clipped before anything is written, and dest_rect->x and dest_rect->y are
    // moved in place to the clipped target.
    clip_axis(sx, w, dest_rect->x, src->w, clip.x, clip.w);
    clip_axis(sy, h, dest_rect->y, src->h, clip.y, clip.h);
    // Either length at zero or below means the window misses the source surface or the clip
    // rectangle.
    if (w <= 0 || h <= 0) {
        dest_rect->w = dest_rect->h = 0;
        return false;
    }
    dest_rect->w = Uint16(w);
    dest_rect->h = Uint16(h);
    // The pointers go to the first clipped pixel: row sy and column sx of the source, and the
    // clipped target of the destination. The pixel size is the source's, which plain_copy_possible
    // has made equal to the destination's.
    const int bpp = src->format->BytesPerPixel;
    c = {static_cast<const uint8_t*>(src->pixels) + sy * src->pitch + sx * bpp,
         static_cast<uint8_t*>(dst->pixels) + dest_rect->y * dst->pitch + dest_rect->x * bpp,
         src->pitch,
         dst->pitch,
         w,
         h};
    return true;
}

int blit_surface(SDL_Surface* src, SDL_Rect* src_rect, SDL_Surface* dst, SDL_Rect* dest_rect) {
    // Null surfaces, and every pair the row copies cannot serve, are left to SDL_UpperBlit, whose
    // result is returned as it is.
    if (!src || !dst || !plain_copy_possible(src, dst))
        return SDL_UpperBlit(src, src_rect, dst, dest_rect);
    // With no dest_rect, the target is (0, 0), and the clipped area is written to this local
    // rectangle instead.
    SDL_Rect whole = {0, 0, 0, 0};
    if (!dest_rect) dest_rect = &whole;
    Copy c;
    int sx, sy;
    // An empty result after clipping still returns 0, with nothing drawn.
    if (!clip_blit(src, src_rect, dst, dest_rect, c, sx, sy)) return 0;
    const int bpp = src->format->BytesPerPixel;
    // Without SDL_SRCCOLORKEY, every pixel is copied, whole rows at a time.
    if (!(src->flags & SDL_SRCCOLORKEY)) {
        copy_rows(c, bpp);
        return 0;
    }
    const uint32_t key = src->format->colorkey;
    if (bpp == 2) {
        copy_keyed_16(c, key);
    } else {
        copy_keyed_24(c, key);
    }
    return 0;
}

// Whether blit_surface copies the pixel at p of a picture of bpp bytes a pixel.
static inline bool shown_pixel(const uint8_t* p, int bpp, bool keyed, uint32_t key) {
    // These are the same tests as the keyed copies: at 2 bytes, the 16-bit value is compared with
    // the 32-bit key, so a key above 0xFFFF hides no pixel, as in copy_keyed_16.
    if (!keyed) return true;
    if (bpp == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v != key;
    }
    return read_pixel_24(p) != key;
}

void list_row_runs(RowRuns& runs, SDL_Surface* image) {
    // The listing is emptied first, so an image refused below leaves runs.image null, and
    // blit_row_runs then hands every call to blit_surface.
    runs.image = nullptr;
    runs.row_first.clear();
    runs.start.clear();
    runs.width.clear();
    // start and width are 16-bit, hence the width limit; run-length encoded surfaces are not
    // listed, and neither are pixel sizes other than 2 or 3.
    if (!image || !image->pixels || image->w > 0xFFFF || (image->flags & SDL_RLEACCEL)) return;
    const int bpp = image->format->BytesPerPixel;
    if (bpp != 2 && bpp != 3) return;
    const bool keyed = (image->flags & SDL_SRCCOLORKEY) != 0;
    const uint32_t key = image->format->colorkey;
    for (int y = 0; y < image->h; y++) {
        // row_first[y] is the index of row y's first run, and one more entry after the loop closes
        // the last row. Row y's runs are therefore [row_first[y], row_first[y + 1]), and the
        // vector holds h + 1 entries.
        runs.row_first.push_back(uint32_t(runs.start.size()));
        const auto* row = static_cast<const uint8_t*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < image->w;) {
            // Hidden pixels are skipped, and each run is a longest stretch of shown pixels, listed
            // left to right. Example: the row key, A, B, key, C gives runs (1, 2) and (4, 1); an
            // image without a key gives one full-width run per row.
            if (!shown_pixel(row + x * bpp, bpp, keyed, key)) {
                x++;
                continue;
            }
            const int first = x;
            while (x < image->w && shown_pixel(row + x * bpp, bpp, keyed, key)) x++;
            runs.start.push_back(uint16_t(first));
            runs.width.push_back(uint16_t(x - first));
        }
    }
    runs.row_first.push_back(uint32_t(runs.start.size()));
    runs.image = image;
}

int blit_row_runs(const RowRuns& runs, SDL_Surface* src, SDL_Rect* src_rect, SDL_Surface* dst,
                  SDL_Rect* dest_rect) {
    // Runs are used only when they were listed from this very surface and its height still matches
    // the listing. Otherwise, and for any pair the plain copies refuse, blit_surface draws it.
    if (!src || src != runs.image || !dst || !plain_copy_possible(src, dst) ||
        runs.row_first.size() != size_t(src->h) + 1)
        return blit_surface(src, src_rect, dst, dest_rect);
    SDL_Rect whole = {0, 0, 0, 0};
    if (!dest_rect) dest_rect = &whole;
    Copy c;
    int sx, sy;
    if (!clip_blit(src, src_rect, dst, dest_rect, c, sx, sy)) return 0;
    const int bpp = src->format->BytesPerPixel;
    // The window covers source columns [sx, window_end); runs lie in each row in rising order of
    // start, which lets the loop below stop at the first run past the window.
    const int window_end = sx + c.w;
    for (int y = 0; y < c.h; y++) {
        const uint8_t* s = c.from + y * c.from_pitch;  // pixel sx of the row
        uint8_t* d = c.to + y * c.to_pitch;
        // Source row sy + y feeds this output row; its runs end where the next row's runs begin.
        const uint32_t last = runs.row_first[sy + y + 1];
        for (uint32_t i = runs.row_first[sy + y]; i < last; i++) {
            int from = runs.start[i], to = from + runs.width[i];
            // Each run is cut to the window: with sx 10 and width 20 (window_end 30), a run at 5
            // of width 10 becomes [10, 15), copied from offset 0 of both s and d.
            if (to <= sx) continue;
            if (from >= window_end) break;
            if (from < sx) from = sx;
            if (to > window_end) to = window_end;
            std::memcpy(d + (from - sx) * bpp, s + (from - sx) * bpp, size_t(to - from) * bpp);
        }
    }
    return 0;
}

// Copies n bytes, 2 to 48 (a stamp row of at most 16 pixels of 3 bytes), in a few overlapping
// moves.
static inline void copy_short(uint8_t* d, const uint8_t* s, unsigned n) {
    // Each size class loads a move of the class's width from each end before storing; together the
    // two moves cover n bytes with overlap. For example, n = 24 moves bytes 0-15 and 8-23, and n =
    // 6 moves bytes 0-3 and 2-5.
    if (n >= 16) {
        uint64_t a[2], b[2], m[2];
        std::memcpy(a, s, 16);
        std::memcpy(b, s + n - 16, 16);
        // Above 32 bytes, the two end moves leave a gap, which the middle move fills with bytes
        // 16-31; with n at most 48, the end move from n - 16 covers the rest.
        if (n > 32) {
            std::memcpy(m, s + 16, 16);
            std::memcpy(d + 16, m, 16);
        }
        std::memcpy(d, a, 16);
        std::memcpy(d + n - 16, b, 16);
    } else if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        std::memcpy(d, &a, 8);
        std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(d, &a, 4);
        std::memcpy(d + n - 4, &b, 4);
    } else {
        uint16_t a, b;
        std::memcpy(&a, s, 2);
        std::memcpy(&b, s + n - 2, 2);
        std::memcpy(d, &a, 2);
        std::memcpy(d + n - 2, &b, 2);
    }
}

// Rough costs in instructions of a stored pixel and of a copied run.
constexpr int STAMP_PIXEL_COST = 4;
// list_stamp chooses runs when runs x 14 < pixels x 4. A fully shown 16x16 picture (16 runs, 256
// pixels) gives 224 < 1024 and is drawn as runs; five scattered pixels give 70 > 20 and are stored
// one by one.
constexpr int STAMP_RUN_COST = 14;

// Whether the stamp was listed from image as it is now, for a destination like dst.
static bool stamp_fits(const PixelStamp& stamp, const SDL_Surface* image, const SDL_Surface* dst) {
    // Every field that shaped the listing is compared, including dst_pitch, since the stored
    // offsets were computed with it. Then every row of pixels is compared with the packed copy, so
    // a picture drawn over in place is listed again.
    if (stamp.image != image || stamp.dst != dst || stamp.flags != image->flags ||
        stamp.colorkey != image->format->colorkey || stamp.w != image->w || stamp.h != image->h ||
        stamp.bpp != image->format->BytesPerPixel || stamp.dst_pitch != dst->pitch)
        return false;
    // picture packs its rows at w x bpp bytes each, without the surface's pitch.
    const int row_bytes = stamp.w * stamp.bpp;
    for (int y = 0; y < stamp.h; y++)
        if (std::memcmp(stamp.picture.data() + y * row_bytes,
                        static_cast<const uint8_t*>(image->pixels) + y * image->pitch,
                        row_bytes) != 0)
            return false;
    return true;
}

static void list_stamp(PixelStamp& stamp, SDL_Surface* image, SDL_Surface* dst) {
    stamp.image = image;
    stamp.dst = dst;
    stamp.flags = image->flags;
    stamp.colorkey = image->format->colorkey;
    stamp.w = image->w;
    stamp.h = image->h;
    stamp.bpp = image->format->BytesPerPixel;
    stamp.dst_pitch = dst->pitch;
    // The picture is copied first, packed; runs are later drawn from this copy, so a change to the
    // surface shows only after stamp_fits sees it and the stamp is listed again.
    const int bpp = stamp.bpp, row_bytes = stamp.w * bpp;
    for (int y = 0; y < stamp.h; y++)
        std::memcpy(stamp.picture.data() + y * row_bytes,
                    static_cast<const uint8_t*>(image->pixels) + y * image->pitch, row_bytes);
    const bool keyed = (stamp.flags & SDL_SRCCOLORKEY) != 0;
    std::array<uint8_t, STAMP_CAPACITY> shown;
    int pixels = 0, runs = 0;
    // A first pass marks the shown pixels and counts them and their runs (a shown pixel at a row's
    // start or after a hidden one begins a run), to choose between runs and pixels.
    for (int y = 0; y < stamp.h; y++) {
        bool in_run = false;
        for (int x = 0; x < stamp.w; x++) {
            const int i = y * stamp.w + x;
            shown[i] = shown_pixel(stamp.picture.data() + i * bpp, bpp, keyed, stamp.colorkey);
            pixels += shown[i];
            runs += shown[i] && !in_run;
            in_run = shown[i];
        }
    }
    stamp.as_runs = runs * STAMP_RUN_COST < pixels * STAMP_PIXEL_COST;
    int n = 0;
    for (int y = 0; y < stamp.h; y++) {
        for (int x = 0; x < stamp.w;) {
            const int i = y * stamp.w + x;
            if (!shown[i]) {
                x++;
                continue;
            }
            // Each destination offset is the byte offset of (x, y) from the stamp's top-left in a
            // surface of dst's pitch.
            stamp.to[n] = uint32_t(y * dst->pitch + x * bpp);
            if (stamp.as_runs) {
                int end = x;
                while (end < stamp.w && shown[y * stamp.w + end]) end++;
                // A run stays within one row: from is its byte offset in picture, and bytes is its
                // length, at most 16 x 3 = 48, which fits the uint8_t and copy_short's range.
                stamp.from[n] = uint32_t(i * bpp);
                stamp.bytes[n] = uint8_t((end - x) * bpp);
                x = end;
            } else {
                // from is zeroed so the bytes past the pixel stay 0; the pixel's bytes keep their
                // memory order, so draw_stamp copies them out unchanged on either byte order.
                stamp.from[n] = 0;
                std::memcpy(&stamp.from[n], stamp.picture.data() + i * bpp, bpp);
                x++;
            }
            n++;
        }
    }
    // Pixels are padded to whole fours by storing the last one again.
    while (!stamp.as_runs && n > 0 && n % 4 != 0) {
        // Example: 6 pixels become 8 by storing entry 5 twice more, which only writes that pixel
        // again. At most 256 pixels exist, and 256 is a multiple of four, so padding never runs
        // past the arrays.
        stamp.to[n] = stamp.to[n - 1];
        stamp.from[n] = stamp.from[n - 1];
        n++;
    }
    stamp.count = n;
}

void ready_stamp(PixelStamp& stamp, SDL_Surface* image, SDL_Surface* dst) {
    if (!image || !dst || !plain_copy_possible(image, dst) || image->w > STAMP_SIDE ||
        image->h > STAMP_SIDE) {
        // A refused pair is marked with count -1, and draw_stamp then blits image through
        // blit_surface; dst is cleared so that a later usable call fails stamp_fits and lists the
        // stamp again.
        stamp.image = image;
        stamp.dst = nullptr;
        stamp.count = -1;
        return;
    }
    if (!stamp_fits(stamp, image, dst)) list_stamp(stamp, image, dst);
}

void draw_stamp(const PixelStamp& stamp, SDL_Surface* dst, int x, int y) {
    const SDL_Rect& clip = dst->clip_rect;
    // The stamp holds no clipping, so it is used only when the whole w x h picture lies inside the
    // clip rectangle. Otherwise, and for a refused stamp, blit_surface clips and draws the
    // picture.
    if (stamp.count < 0 || x < clip.x || y < clip.y || x + stamp.w > clip.x + clip.w ||
        y + stamp.h > clip.y + clip.h) {
        SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
        blit_surface(stamp.image, nullptr, dst, &to);
        return;
    }
    const int bpp = dst->format->BytesPerPixel;
    auto* d = static_cast<uint8_t*>(dst->pixels) + y * dst->pitch + x * bpp;
    if (stamp.as_runs) {
        // Runs are copied from the packed picture with copy_short's overlapping moves.
        const uint8_t* s = stamp.picture.data();
        for (int i = 0; i < stamp.count; i++)
            copy_short(d + stamp.to[i], s + stamp.from[i], stamp.bytes[i]);
    } else if (bpp == 2) {
        // The list is padded to whole fours (see list_stamp).
        for (int i = 0; i < stamp.count; i += 4) {
            // The first two bytes of each from entry are the pixel's bytes as they lay in the
            // picture.
            std::memcpy(d + stamp.to[i], &stamp.from[i], 2);
            std::memcpy(d + stamp.to[i + 1], &stamp.from[i + 1], 2);
            std::memcpy(d + stamp.to[i + 2], &stamp.from[i + 2], 2);
            std::memcpy(d + stamp.to[i + 3], &stamp.from[i + 3], 2);
        }
    } else {
        // 3-byte pixels are copied one entry at a time; any padded entries only write their pixel
        // again.
        for (int i = 0; i < stamp.count; i++) std::memcpy(d + stamp.to[i], &stamp.from[i], 3);
    }
}

void fill_rect(SDL_Surface* dst, SDL_Rect* rect, Uint32 pixel) {
    constexpr Uint32 LOCKING = SDL_HWSURFACE | SDL_ASYNCBLIT | SDL_RLEACCEL;
    // Only 16-bit surfaces that need no locking are filled here; any other surface, and a null
    // one, goes to SDL_FillRect.
    if (!dst || !dst->pixels || dst->format->BytesPerPixel != 2 || (dst->flags & LOCKING) ||
        dst->offset != 0) {
        SDL_FillRect(dst, rect, pixel);
        return;
    }
    SDL_Rect area = dst->clip_rect;
    if (rect) {
        // SDL_FillRect's clipping: the rectangle becomes its part inside the clip rectangle.
        const int x0 = rect->x > area.x ? rect->x : area.x;
        const int y0 = rect->y > area.y ? rect->y : area.y;
        const int x1 = rect->x + rect->w < area.x + area.w ? rect->x + rect->w : area.x + area.w;
        const int y1 = rect->y + rect->h < area.y + area.h ? rect->y + rect->h : area.y + area.h;
        // An empty intersection gets zero width or height, so the loops below write nothing.
        // Example: rect {-5, 10, 20, 4} in a clip of {0, 0, 320, 240} becomes {0, 10, 15, 4}.
        area = {Sint16(x0), Sint16(y0), Uint16(x1 > x0 ? x1 - x0 : 0),
                Uint16(y1 > y0 ? y1 - y0 : 0)};
        *rect = area;
    }
    // The pixel value is cut to its low 16 bits; with no rect, the whole clip rectangle is filled.
    const auto v = uint16_t(pixel);
    const Pixels16 eight = {v, v, v, v, v, v, v, v};
    auto* row = static_cast<uint8_t*>(dst->pixels) + area.y * dst->pitch + area.x * 2;
    for (int y = 0; y < area.h; y++, row += dst->pitch) {
        int x = 0;
        // Eight pixels (16 bytes) are stored per move, then the remainder one pixel at a time.
        for (; x + 8 <= area.w; x += 8) std::memcpy(row + 2 * x, &eight, 16);
        for (; x < area.w; x++) std::memcpy(row + 2 * x, &v, 2);
    }
}
