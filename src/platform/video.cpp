#include "platform/video.h"

#include <cstdlib>
#include <cstring>

#include "platform/archive.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

SDL_Surface* screen = nullptr;
SDL_Surface* zoom_screen = nullptr;
int zoom_antialias = 0;
int zoom_scale2x = 0;
uint32_t* antialias_buffer = nullptr;
int alt_graphics = 0;
SDL_Surface* black_surface = nullptr;
SDL_Surface* white_surface = nullptr;

// The presenters' frame loops are built twice on x86-64: for any processor of the family, and
// for AVX2 (32-byte vectors, byte shuffles for the 3-byte pixels); the processor picks one at
// start. Plain doubling at 16 bits, a vector copy either way, has one build.
#if defined(__x86_64__)
#define WIDE_CODE __attribute__((target("avx2")))
static int processor_has_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? 1 : 0;
}
int presenters_wide = processor_has_avx2();
#else
int presenters_wide = 0;
#endif

// The row loops are inlined into both builds of each frame loop.
#define ROW_CODE static inline __attribute__((always_inline))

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

// ---- Vector helpers of the AVX2 code -------------------------------------------------

#if defined(__x86_64__)
WIDE_CODE static inline __m256i load16(const uint16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Stores a0 b0 a1 b1 ... a15 b15 in 16-byte pieces.
WIDE_CODE static inline void put_interleaved16(uint16_t* d, __m256i a, __m256i b) {
    const __m256i low = _mm256_unpacklo_epi16(a, b);   // pairs 0-3 and 8-11
    const __m256i high = _mm256_unpackhi_epi16(a, b);  // pairs 4-7 and 12-15
    __m128i* to = reinterpret_cast<__m128i*>(d);
    _mm_storeu_si128(to, _mm256_castsi256_si128(low));
    _mm_storeu_si128(to + 1, _mm256_castsi256_si128(high));
    _mm_storeu_si128(to + 2, _mm256_extracti128_si256(low, 1));
    _mm_storeu_si128(to + 3, _mm256_extracti128_si256(high, 1));
}
#endif

// ---- Plain doubling -------------------------------------------------------------------

// The row loops below take restrict pointers and run a fixed number of times, so the
// compiler turns the 16-bit ones into vector code as wide as the build allows.

ROW_CODE void double_row16(const Pixel16* __restrict s, Pixel16* __restrict d) {
    for (int x = 0; x < SCREEN_W; x++) {
        d[2 * x] = s[x];
        d[2 * x + 1] = s[x];
    }
}

ROW_CODE void double_row24(const uint8_t* __restrict s, uint8_t* __restrict d) {
    for (int x = 0; x < SCREEN_W; x += 4) {
        uint32_t q[4];
        load_four24(s + 3 * x, q);
        store_four24(d + 6 * x, q[0], q[0], q[1], q[1]);
        store_four24(d + 6 * x + 12, q[2], q[2], q[3], q[3]);
    }
}

// Output row 2y pixel by pixel, then row 2y+1 as a copy of it.
ROW_CODE void double_frame16(const uint8_t* src, int src_pitch, uint8_t* dst, int dst_pitch) {
    for (int y = 0; y < SCREEN_H; y++) {
        uint8_t* d = dst + 2 * y * dst_pitch;
        double_row16(row16(src + y * src_pitch), row16(d));
        std::memcpy(d + dst_pitch, d, ZOOM_W * 2);
    }
}

static void double_frame24(const uint8_t* src, int src_pitch, uint8_t* dst, int dst_pitch) {
    for (int y = 0; y < SCREEN_H; y++) {
        uint8_t* d = dst + 2 * y * dst_pitch;
        double_row24(src + y * src_pitch, d);
        std::memcpy(d + dst_pitch, d, ZOOM_W * 3);
    }
}

#if defined(__x86_64__)
// Eight 3-byte pixels (24 bytes) become 48: each 16-byte piece of the output is a byte
// shuffle of one of three overlapping loads, the last of which ends at the eighth pixel.
WIDE_CODE static inline void double_row24_wide(const uint8_t* __restrict s, uint8_t* __restrict d) {
    const __m128i first = _mm_setr_epi8(0, 1, 2, 0, 1, 2, 3, 4, 5, 3, 4, 5, 6, 7, 8, 6);
    const __m128i second = _mm_setr_epi8(3, 4, 5, 6, 7, 5, 6, 7, 8, 9, 10, 8, 9, 10, 11, 12);
    const __m128i third = _mm_setr_epi8(9, 7, 8, 9, 10, 11, 12, 10, 11, 12, 13, 14, 15, 13, 14, 15);
    for (int x = 0; x < SCREEN_W; x += 8) {
        const uint8_t* from = s + 3 * x;
        __m128i* to = reinterpret_cast<__m128i*>(d + 6 * x);
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 8));
        _mm_storeu_si128(to, _mm_shuffle_epi8(a, first));
        _mm_storeu_si128(to + 1, _mm_shuffle_epi8(b, second));
        _mm_storeu_si128(to + 2, _mm_shuffle_epi8(c, third));
    }
}

WIDE_CODE static void double_frame24_wide(const uint8_t* src, int src_pitch, uint8_t* dst,
                                          int dst_pitch) {
    for (int y = 0; y < SCREEN_H; y++) {
        uint8_t* d = dst + 2 * y * dst_pitch;
        double_row24_wide(src + y * src_pitch, d);
        std::memcpy(d + dst_pitch, d, ZOOM_W * 3);
    }
}
#endif

void double_pixels(const uint8_t* src, int src_pitch, int bpp, uint8_t* dst, int dst_pitch) {
    // At 16 bits the row loop is a plain vector copy in any build and row 2y+1 is a block copy
    // by the C library, so there is one build of it.
    if (bpp == 2) {
        double_frame16(src, src_pitch, dst, dst_pitch);
        return;
    }
#if defined(__x86_64__)
    if (presenters_wide) {
        double_frame24_wide(src, src_pitch, dst, dst_pitch);
        return;
    }
#endif
    double_frame24(src, src_pitch, dst, dst_pitch);
}

// ---- Scale2X ---------------------------------------------------------------------------

// Pixel E with its neighbours above (B), left (D), right (F) and below (H) gives the block
// top-left, top-right (output row 2y) and bottom-left, bottom-right (row 2y+1). row[x + 1]
// is pixel x, and both ends of row repeat the edge pixel.
ROW_CODE void scale2x_row16(const Pixel16* __restrict above, const uint16_t* __restrict row,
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

ROW_CODE void scale2x_frame16(const uint8_t* src, int src_pitch, uint8_t* dst, int dst_pitch) {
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

static void scale2x_frame16_portable(const uint8_t* src, int src_pitch, uint8_t* dst,
                                     int dst_pitch) {
    scale2x_frame16(src, src_pitch, dst, dst_pitch);
}

#if defined(__x86_64__)
// Sixteen pixels E with their neighbours B, D, F, H. Where B = H or D = F in every one of
// them (most of a frame) the blocks are plain doubles of E.
WIDE_CODE static inline void scale2x_sixteen(__m256i b, __m256i d, __m256i e, __m256i f, __m256i h,
                                             uint16_t* top, uint16_t* bottom) {
    const __m256i plain = _mm256_or_si256(_mm256_cmpeq_epi16(b, h), _mm256_cmpeq_epi16(d, f));
    if (_mm256_movemask_epi8(plain) == -1) {
        put_interleaved16(top, e, e);
        put_interleaved16(bottom, e, e);
        return;
    }
    // Each corner takes its neighbour where the two neighbours agree and the pixel is no plain one.
    const __m256i bd = _mm256_andnot_si256(plain, _mm256_cmpeq_epi16(b, d));
    const __m256i bf = _mm256_andnot_si256(plain, _mm256_cmpeq_epi16(b, f));
    const __m256i dh = _mm256_andnot_si256(plain, _mm256_cmpeq_epi16(d, h));
    const __m256i fh = _mm256_andnot_si256(plain, _mm256_cmpeq_epi16(f, h));
    put_interleaved16(top, _mm256_blendv_epi8(e, d, bd), _mm256_blendv_epi8(e, f, bf));
    put_interleaved16(bottom, _mm256_blendv_epi8(e, d, dh), _mm256_blendv_epi8(e, h, fh));
}

// Reads the neighbours straight from the source rows; only the first and the last sixteen
// pixels, whose outer neighbour is the pixel itself, go through a small padded copy.
WIDE_CODE static void scale2x_frame16_wide(const uint8_t* src, int src_pitch, uint8_t* dst,
                                           int dst_pitch) {
    constexpr int LAST = SCREEN_W - 16;
    for (int y = 0; y < SCREEN_H; y++) {
        const uint16_t* s = row16(src + y * src_pitch);
        const uint16_t* above = y > 0 ? row16(src + (y - 1) * src_pitch) : s;
        const uint16_t* below = y < SCREEN_H - 1 ? row16(src + (y + 1) * src_pitch) : s;
        uint16_t* top = row16(dst + 2 * y * dst_pitch);
        uint16_t* bottom = row16(dst + (2 * y + 1) * dst_pitch);
        uint16_t first[18], last[18];
        first[0] = s[0];
        std::memcpy(first + 1, s, 17 * 2);
        std::memcpy(last, s + LAST - 1, 17 * 2);
        last[17] = s[SCREEN_W - 1];
        scale2x_sixteen(load16(above), load16(first), load16(first + 1), load16(first + 2),
                        load16(below), top, bottom);
        for (int x = 16; x < LAST; x += 16) {
            scale2x_sixteen(load16(above + x), load16(s + x - 1), load16(s + x), load16(s + x + 1),
                            load16(below + x), top + 2 * x, bottom + 2 * x);
        }
        scale2x_sixteen(load16(above + LAST), load16(last), load16(last + 1), load16(last + 2),
                        load16(below + LAST), top + 2 * LAST, bottom + 2 * LAST);
    }
}
#endif

void scale2x_pixels(const uint8_t* src, int src_pitch, int bpp, uint8_t* dst, int dst_pitch) {
    if (bpp != 2) {
        // Scale2X compares 16-bit pixels only; deeper frames are doubled plainly.
        double_pixels(src, src_pitch, bpp, dst, dst_pitch);
        return;
    }
#if defined(__x86_64__)
    if (presenters_wide) {
        scale2x_frame16_wide(src, src_pitch, dst, dst_pitch);
        return;
    }
#endif
    scale2x_frame16_portable(src, src_pitch, dst, dst_pitch);
}

// ---- Antialiased doubling --------------------------------------------------------------
//
// The portable code goes through a work buffer in two passes (the AVX2 code makes the frame
// in one). The work buffer keeps, for each source row, the row's pixel values p and then their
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

ROW_CODE void antialias_read_row16(const Pixel16* __restrict s, uint16_t mask,
                                   Pixel16* __restrict p, Pixel16* __restrict m) {
    for (int x = 0; x < SCREEN_W; x++) {
        p[x] = s[x];
        m[x] = s[x] & mask;
    }
    m[SCREEN_W] = m[SCREEN_W - 1];
}

ROW_CODE void antialias_read_row24(const uint8_t* __restrict s, uint32_t mask, Word32* __restrict p,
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

static void antialias_read_frame16(const uint8_t* src, int src_pitch, uint32_t mask,
                                   uint32_t* work) {
    for (int y = 0; y < SCREEN_H; y++) {
        Pixel16* p = reinterpret_cast<Pixel16*>(work + y * WORK_ROW_WORDS);
        antialias_read_row16(row16(src + y * src_pitch), static_cast<uint16_t>(mask), p,
                             p + SCREEN_W);
    }
}

static void antialias_read_frame24(const uint8_t* src, int src_pitch, uint32_t mask,
                                   uint32_t* work) {
    for (int y = 0; y < SCREEN_H; y++) {
        Word32* w = work + y * WORK_ROW_WORDS;
        antialias_read_row24(src + y * src_pitch, mask, w, w + SCREEN_W);
    }
}

// Output rows 2y and 2y+1 from source row y (p, m) and the masked row below it (u): the
// pixel itself top-left, then the halved sums of the masked values of it, its right
// neighbour and the one below.
ROW_CODE void antialias_write_row16(const Pixel16* __restrict p, const Pixel16* __restrict m,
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

ROW_CODE void antialias_write_row24(const Word32* __restrict p, const Word32* __restrict m,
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

// Source row y of the work buffer and the row below it; below the bottom edge the
// neighbour is the pixel itself.
static inline const Word32* work_row(const uint32_t* work, int y) {
    return work + y * WORK_ROW_WORDS;
}
static inline const Word32* work_row_below(const uint32_t* work, int y) {
    return work_row(work, y < SCREEN_H - 1 ? y + 1 : y);
}

static void antialias_write_frame16(const uint32_t* work, uint8_t* dst, int dst_pitch) {
    for (int y = 0; y < SCREEN_H; y++) {
        const Pixel16* p = reinterpret_cast<const Pixel16*>(work_row(work, y));
        const Pixel16* u = reinterpret_cast<const Pixel16*>(work_row_below(work, y)) + SCREEN_W;
        uint8_t* top = dst + 2 * y * dst_pitch;
        antialias_write_row16(p, p + SCREEN_W, u, row16(top), row16(top + dst_pitch));
    }
}

static void antialias_write_frame24(const uint32_t* work, uint8_t* dst, int dst_pitch) {
    for (int y = 0; y < SCREEN_H; y++) {
        const Word32* w = work_row(work, y);
        uint8_t* top = dst + 2 * y * dst_pitch;
        antialias_write_row24(w, w + SCREEN_W, work_row_below(work, y) + SCREEN_W, top,
                              top + dst_pitch);
    }
}

#if defined(__x86_64__)
// (a + b) >> 1 in each 16-bit lane, carry included. When the mask clears bit 0 both values
// are even and the processor's rounded average is exact; otherwise the bit that rounding
// added is taken off again.
WIDE_CODE static inline __m256i average_halves(__m256i a, __m256i b, bool even) {
    if (even) return _mm256_avg_epu16(a, b);
    const __m256i odd = _mm256_and_si256(_mm256_xor_si256(a, b), _mm256_set1_epi16(1));
    return _mm256_sub_epi16(_mm256_avg_epu16(a, b), odd);
}

// The 64-bit quarters of a vector in the order 0, 2, 1, 3: the pairs that the 16-bit
// unpacking makes of two such vectors then lie in order, 32 bytes at a time.
WIDE_CODE static inline __m256i spread_quarters(__m256i v) {
    return _mm256_permute4x64_epi64(v, 0xD8);
}

// Stores a0 b0 a1 b1 ... a15 b15 from two vectors in the order of spread_quarters.
WIDE_CODE static inline void put_spread_pairs16(uint16_t* d, __m256i a, __m256i b) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_unpacklo_epi16(a, b));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 16), _mm256_unpackhi_epi16(a, b));
}

// The right neighbours of the row's last sixteen pixels v, the last of which is its own:
// pixels 305 to 319, then 319 again.
WIDE_CODE static inline __m256i last_right16(__m256i v, uint16_t last) {
    const __m256i upper_then_last =
        _mm256_permute2x128_si256(v, _mm256_set1_epi16(static_cast<int16_t>(last)), 0x21);
    return _mm256_alignr_epi8(upper_then_last, v, 2);
}

// Output blocks of sixteen source pixels at 16 bits from the pixels, their right neighbours
// and the pixels below.
WIDE_CODE static inline void antialias_sixteen16(__m256i pixels, __m256i next, __m256i below,
                                                 __m256i masks, bool even, uint16_t* top,
                                                 uint16_t* bottom) {
    pixels = spread_quarters(pixels);
    const __m256i here = _mm256_and_si256(pixels, masks);
    const __m256i right = _mm256_and_si256(spread_quarters(next), masks);
    const __m256i down = _mm256_and_si256(spread_quarters(below), masks);
    put_spread_pairs16(top, pixels, average_halves(here, right, even));
    put_spread_pairs16(bottom, average_halves(here, down, even), average_halves(right, down, even));
}

// The whole antialiased frame in one pass at 16 bits: the masked values are made from the
// source rows as they are read, so nothing goes through the work buffer. The same pixels as
// the two passes. The output goes through the cache like any store: the frame is read again
// at once, by the copy to the window.
WIDE_CODE static void antialias_frame16_wide(const uint8_t* src, int src_pitch, uint32_t mask,
                                             uint8_t* dst, int dst_pitch) {
    static_assert(SCREEN_W % 16 == 0, "rows are made sixteen pixels at a time");
    constexpr int LAST = SCREEN_W - 16;
    const bool even = (mask & 1) == 0;
    const __m256i masks = _mm256_set1_epi16(static_cast<int16_t>(mask));
    for (int y = 0; y < SCREEN_H; y++) {
        const uint16_t* s = row16(src + y * src_pitch);
        const uint16_t* b = row16(src + (y < SCREEN_H - 1 ? y + 1 : y) * src_pitch);
        uint16_t* top = row16(dst + 2 * y * dst_pitch);
        uint16_t* bottom = row16(dst + (2 * y + 1) * dst_pitch);
        for (int x = 0; x < LAST; x += 16) {
            antialias_sixteen16(load16(s + x), load16(s + x + 1), load16(b + x), masks, even,
                                top + 2 * x, bottom + 2 * x);
        }
        const __m256i last = load16(s + LAST);
        antialias_sixteen16(last, last_right16(last, s[SCREEN_W - 1]), load16(b + LAST), masks,
                            even, top + 2 * LAST, bottom + 2 * LAST);
    }
}

// The whole antialiased frame in one pass at 24 bits, for the usual formats, whose mask
// clears the lowest bit of each of the three bytes (channels at shifts 0, 8 and 16). The
// averages are then byte averages and need no unpacking. Sixteen source pixels (48 bytes)
// give 96 bytes of each output row, three 32-byte stores. Each 16-byte half of a store is
// made from a window of 16 source bytes that holds the pixels it shows and their right
// neighbours: byte shuffles lay out, in the order of the output, each block's own pixel
// ("own": p in both of a block's output pixels) and its partner ("pair": p in the left output
// pixel, the right neighbour in the right one). Then
//   upper row: the average of own and pair, both masked only in the right pixels: the left
//              pixel is the average of p with itself, p unchanged;
//   lower row: the average of the masked pair and the masked own pixel of the row below.
constexpr uint32_t MASK24_BYTES = 0xFEFEFE;
constexpr int GROUP24 = 48;  // source bytes of sixteen pixels

struct Spread24 {
    // [0] for every group of sixteen pixels but the row's last, [1] for the last one, whose
    // windows end at the row's end and whose last pixel is its own right neighbour.
    int window[2][6];       // for each 16 bytes of the 96, the window's first source byte
    int8_t own[2][3][32];   // for each store, the window byte of each output byte's own pixel
    int8_t pair[2][3][32];  // the same with the right neighbour in each block's right pixel
    uint8_t keep[3][32];    // for each store, 0xFF in the left pixels, 0xFE in the right ones
    bool fits;              // every byte picked lies in its window, every window in the row
};

constexpr Spread24 make_spread24() {
    Spread24 s{};
    s.fits = true;
    for (int last = 0; last < 2; last++) {
        for (int piece = 0; piece < 6; piece++) {
            const int first = 3 * (16 * piece / 6);  // the piece's first pixel, as a byte
            s.window[last][piece] = last && first > GROUP24 - 16 ? GROUP24 - 16 : first;
        }
        for (int out = 0; out < 96; out++) {
            const int piece = out / 16, pixel = out / 3, channel = out % 3;
            const int x = pixel / 2;
            int partner = x + pixel % 2;
            if (last && partner > 15) partner = 15;
            const int own = 3 * x + channel - s.window[last][piece];
            const int pair = 3 * partner + channel - s.window[last][piece];
            if (own < 0 || own > 15 || pair < 0 || pair > 15) s.fits = false;
            s.own[last][out / 32][out % 32] = static_cast<int8_t>(own);
            s.pair[last][out / 32][out % 32] = static_cast<int8_t>(pair);
            s.keep[out / 32][out % 32] = pixel % 2 ? 0xFE : 0xFF;
        }
        for (int piece = 0; piece < 6; piece++) {
            if (s.window[last][piece] + 16 > (last ? GROUP24 : 2 * GROUP24)) s.fits = false;
        }
    }
    return s;
}

constexpr Spread24 SPREAD24 = make_spread24();
static_assert(SPREAD24.fits, "each piece of the output is made from one window");

// Two 16-byte windows, at s + low and s + high, as the halves of one vector.
WIDE_CODE static inline __m256i load_windows(const uint8_t* s, int low, int high) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + low));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + high));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
}

WIDE_CODE static inline __m256i load_table(const void* table) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(table));
}

// Output of sixteen source pixels at s (and b below them); last: 1 for the row's last group.
WIDE_CODE static inline void antialias_sixteen24(const uint8_t* s, const uint8_t* b, uint8_t* top,
                                                 uint8_t* bottom, int last) {
    const __m256i masks = _mm256_set1_epi8(static_cast<char>(0xFE));
    // Unrolled, so that the windows and tables are fixed offsets: as a loop it took twice as long.
#pragma GCC unroll 3
    for (int k = 0; k < 3; k++) {
        const int low = SPREAD24.window[last][2 * k], high = SPREAD24.window[last][2 * k + 1];
        const __m256i pixels = load_windows(s, low, high);
        const __m256i below = load_windows(b, low, high);
        const __m256i own_at = load_table(SPREAD24.own[last][k]);
        const __m256i own = _mm256_shuffle_epi8(pixels, own_at);
        const __m256i pair = _mm256_shuffle_epi8(pixels, load_table(SPREAD24.pair[last][k]));
        const __m256i keep = load_table(SPREAD24.keep[k]);
        const __m256i upper =
            _mm256_avg_epu8(_mm256_and_si256(own, keep), _mm256_and_si256(pair, keep));
        const __m256i lower =
            _mm256_avg_epu8(_mm256_and_si256(pair, masks),
                            _mm256_and_si256(_mm256_shuffle_epi8(below, own_at), masks));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(top + 32 * k), upper);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bottom + 32 * k), lower);
    }
}

WIDE_CODE static void antialias_frame24_wide(const uint8_t* src, int src_pitch, uint8_t* dst,
                                             int dst_pitch) {
    static_assert(SCREEN_W % 16 == 0, "rows are made sixteen pixels at a time");
    constexpr int LAST = 3 * SCREEN_W - GROUP24;
    for (int y = 0; y < SCREEN_H; y++) {
        const uint8_t* s = src + y * src_pitch;
        const uint8_t* b = src + (y < SCREEN_H - 1 ? y + 1 : y) * src_pitch;
        uint8_t* top = dst + 2 * y * dst_pitch;
        uint8_t* bottom = top + dst_pitch;
        for (int at = 0; at < LAST; at += GROUP24) {  // a byte offset into the source rows
            antialias_sixteen24(s + at, b + at, top + 2 * at, bottom + 2 * at, 0);
        }
        antialias_sixteen24(s + LAST, b + LAST, top + 2 * LAST, bottom + 2 * LAST, 1);
    }
}
#endif

static void antialias_read_pass(const uint8_t* src, int src_pitch, int bpp, uint32_t mask,
                                uint32_t* work) {
    if (bpp == 2) {
        antialias_read_frame16(src, src_pitch, mask, work);
    } else {
        antialias_read_frame24(src, src_pitch, mask, work);
    }
}

static void antialias_write_pass(const uint32_t* work, int bpp, uint8_t* dst, int dst_pitch) {
    if (bpp == 2) {
        antialias_write_frame16(work, dst, dst_pitch);
    } else {
        antialias_write_frame24(work, dst, dst_pitch);
    }
}

void antialias_pixels(const uint8_t* src, int src_pitch, int bpp, uint32_t mask, uint32_t* work,
                      uint8_t* dst, int dst_pitch) {
#if defined(__x86_64__)
    if (presenters_wide) {
        if (bpp == 2) {
            antialias_frame16_wide(src, src_pitch, mask, dst, dst_pitch);
            return;
        }
        if ((mask & 0xFFFFFF) == MASK24_BYTES) {
            antialias_frame24_wide(src, src_pitch, dst, dst_pitch);
            return;
        }
    }
#endif
    // Any other processor, and 24-bit formats whose channels do not fill whole bytes.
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
    SDL_LockSurface(zoom_screen);
    antialias_pixels(surface_pixels(screen), screen->pitch, bpp, mask, antialias_buffer,
                     surface_pixels(zoom_screen), zoom_screen->pitch);
    SDL_UnlockSurface(zoom_screen);
    SDL_UnlockSurface(screen);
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
