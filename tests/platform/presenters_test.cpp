// The three 2x presenters on plain pixel memory, checked against a direct reading of their rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/video.h"

namespace {

constexpr uint32_t MASK16 = 0xF7DE;      // 5-6-5, shifts 11, 5, 0
constexpr uint32_t MASK24 = 0xFFFEFEFE;  // shifts 16, 8, 0
constexpr uint8_t GUARD = 0xA5;          // fills the output before a presenter runs

// A 320x240 source or 640x480 output with padding at the end of every row, so that a
// presenter that ignores the pitch or writes past a row shows it.
struct Frame {
    int bpp;
    int width;
    int height;
    int pitch;
    std::vector<uint8_t> bytes;

    Frame(int bpp_, int width_, int height_, int padding)
        : bpp(bpp_),
          width(width_),
          height(height_),
          pitch(width_ * bpp_ + padding),
          bytes(static_cast<size_t>(pitch) * height_, GUARD) {}

    uint8_t* at(int x, int y) { return bytes.data() + y * pitch + x * bpp; }
    const uint8_t* at(int x, int y) const { return bytes.data() + y * pitch + x * bpp; }

    uint32_t get(int x, int y) const {
        const uint8_t* p = at(x, y);
        if (bpp == 2) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        return p[0] | p[1] << 8 | p[2] << 16;
    }

    void put(int x, int y, uint32_t v) {
        uint8_t* p = at(x, y);
        if (bpp == 2) {
            const uint16_t w = static_cast<uint16_t>(v);
            std::memcpy(p, &w, 2);
        } else {
            p[0] = v & 0xFF;
            p[1] = (v >> 8) & 0xFF;
            p[2] = (v >> 16) & 0xFF;
        }
    }

    void fill(uint32_t v) {
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) put(x, y, v);
    }
};

Frame make_source(int bpp) {
    return Frame(bpp, SCREEN_W, SCREEN_H, 6);
}
Frame make_output(int bpp) {
    return Frame(bpp, ZOOM_W, ZOOM_H, 10);
}

uint32_t pixel_limit(int bpp) {
    return bpp == 2 ? 0xFFFFu : 0xFFFFFFu;
}

// Any value of the depth, or (with a small palette) runs of equal neighbours so that every
// branch of Scale2X is taken.
Frame random_source(int bpp, uint32_t seed, int palette_size) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> palette;
    for (int i = 0; i < palette_size; i++) palette.push_back(rng() & pixel_limit(bpp));
    Frame f = make_source(bpp);
    for (int y = 0; y < SCREEN_H; y++) {
        for (int x = 0; x < SCREEN_W; x++) {
            const uint32_t v = palette.empty() ? rng() : palette[rng() % palette.size()];
            f.put(x, y, v & pixel_limit(bpp));
        }
    }
    return f;
}

// ---- References: each output pixel straight from the rules ------------------------------

Frame reference_doubled(const Frame& s) {
    Frame out = make_output(s.bpp);
    for (int y = 0; y < ZOOM_H; y++)
        for (int x = 0; x < ZOOM_W; x++) out.put(x, y, s.get(x / 2, y / 2));
    return out;
}

Frame reference_scale2x(const Frame& s) {
    Frame out = make_output(s.bpp);
    for (int y = 0; y < SCREEN_H; y++) {
        for (int x = 0; x < SCREEN_W; x++) {
            const uint32_t e = s.get(x, y);
            const uint32_t b = y > 0 ? s.get(x, y - 1) : e;
            const uint32_t h = y < SCREEN_H - 1 ? s.get(x, y + 1) : e;
            const uint32_t d = x > 0 ? s.get(x - 1, y) : e;
            const uint32_t f = x < SCREEN_W - 1 ? s.get(x + 1, y) : e;
            uint32_t e0 = e, e1 = e, e2 = e, e3 = e;
            if (!(b == h || d == f)) {
                if (b == d) e0 = d;
                if (b == f) e1 = f;
                if (d == h) e2 = d;
                if (f == h) e3 = h;
            }
            out.put(2 * x, 2 * y, e0);
            out.put(2 * x + 1, 2 * y, e1);
            out.put(2 * x, 2 * y + 1, e2);
            out.put(2 * x + 1, 2 * y + 1, e3);
        }
    }
    return out;
}

Frame reference_antialiased(const Frame& s, uint32_t mask) {
    Frame out = make_output(s.bpp);
    const uint32_t keep = pixel_limit(s.bpp);
    for (int y = 0; y < SCREEN_H; y++) {
        for (int x = 0; x < SCREEN_W; x++) {
            const uint32_t p = s.get(x, y);
            const uint32_t m = p & mask;
            const uint32_t r = (x < SCREEN_W - 1 ? s.get(x + 1, y) : p) & mask;
            const uint32_t u = (y < SCREEN_H - 1 ? s.get(x, y + 1) : p) & mask;
            out.put(2 * x, 2 * y, p);
            out.put(2 * x + 1, 2 * y, ((m + r) >> 1) & keep);
            out.put(2 * x, 2 * y + 1, ((m + u) >> 1) & keep);
            out.put(2 * x + 1, 2 * y + 1, ((r + u) >> 1) & keep);
        }
    }
    return out;
}

// ---- Running the presenters -------------------------------------------------------------

enum Presenter { DOUBLED, SCALE2X, ANTIALIASED };

uint32_t mask_for(int bpp) {
    return bpp == 2 ? MASK16 : MASK24;
}

Frame present(Presenter which, const Frame& s) {
    Frame out = make_output(s.bpp);
    std::vector<uint32_t> work(ANTIALIAS_BUFFER_WORDS, 0xDEADBEEF);
    switch (which) {
        case DOUBLED:
            double_pixels(s.bytes.data(), s.pitch, s.bpp, out.bytes.data(), out.pitch);
            break;
        case SCALE2X:
            scale2x_pixels(s.bytes.data(), s.pitch, s.bpp, out.bytes.data(), out.pitch);
            break;
        case ANTIALIASED:
            antialias_pixels(s.bytes.data(), s.pitch, s.bpp, mask_for(s.bpp), work.data(),
                             out.bytes.data(), out.pitch);
            break;
    }
    return out;
}

// Compares the visible 640x480 pixels; reports the first difference.
void expect_same_image(const Frame& got, const Frame& want) {
    for (int y = 0; y < ZOOM_H; y++) {
        for (int x = 0; x < ZOOM_W; x++) {
            if (got.get(x, y) != want.get(x, y)) {
                ADD_FAILURE() << "first difference at (" << x << ", " << y << "): got 0x"
                              << std::hex << got.get(x, y) << ", want 0x" << want.get(x, y);
                return;
            }
        }
    }
}

// Nothing outside the 640x480 pixels of each row was written.
void expect_padding_untouched(const Frame& out) {
    for (int y = 0; y < ZOOM_H; y++) {
        const uint8_t* row = out.bytes.data() + y * out.pitch;
        for (int i = ZOOM_W * out.bpp; i < out.pitch; i++) {
            if (row[i] != GUARD) {
                ADD_FAILURE() << "row " << y << " written past its pixels at byte " << i;
                return;
            }
        }
    }
}

struct PresenterCase {
    const char* name;
    Presenter which;
    int bpp;
    int palette_size;  // 0: any value
};

void PrintTo(const PresenterCase& c, std::ostream* os) {
    *os << c.name;
}

class PresenterMatchesReference : public testing::TestWithParam<PresenterCase> {};

TEST_P(PresenterMatchesReference, OnRandomFrames) {
    const PresenterCase& c = GetParam();
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const Frame source = random_source(c.bpp, seed, c.palette_size);
        Frame want = c.which == DOUBLED ? reference_doubled(source)
                     : c.which == SCALE2X
                         ? (c.bpp == 2 ? reference_scale2x(source) : reference_doubled(source))
                         : reference_antialiased(source, mask_for(c.bpp));
        const Frame got = present(c.which, source);
        expect_same_image(got, want);
        expect_padding_untouched(got);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllPaths, PresenterMatchesReference,
    testing::Values(PresenterCase{"doubled16", DOUBLED, 2, 0},
                    PresenterCase{"doubled24", DOUBLED, 3, 0},
                    PresenterCase{"scale2x16_any", SCALE2X, 2, 0},
                    PresenterCase{"scale2x16_three_colours", SCALE2X, 2, 3},
                    PresenterCase{"scale2x16_two_colours", SCALE2X, 2, 2},
                    PresenterCase{"scale2x24", SCALE2X, 3, 3},
                    PresenterCase{"antialiased16", ANTIALIASED, 2, 0},
                    PresenterCase{"antialiased16_three_colours", ANTIALIASED, 2, 3},
                    PresenterCase{"antialiased24", ANTIALIASED, 3, 0}),
    [](const testing::TestParamInfo<PresenterCase>& info) { return info.param.name; });

bool processor_has_avx2() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// Both builds of the presenters (the portable one and, where the processor has it, the AVX2
// one) against the references, on frames whose rows end exactly at the pitch (a read or write
// past a row shows under the sanitizers) and on 16-byte aligned output rows as well as unaligned
// ones (the wide antialiased code stores 32-byte runs, which need not be aligned). The masks other
// than the usual ones take the averaging that does not rely on even channels (at 24 bits, the
// portable code).
struct PathCase {
    const char* name;
    Presenter which;
    int bpp;
    int palette_size;
    int wide;
    int source_padding;
    int output_padding;
    uint32_t mask;  // the antialiased presenter's
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PresenterPathMatchesReference : public testing::TestWithParam<PathCase> {};

TEST_P(PresenterPathMatchesReference, OnRandomFrames) {
    const PathCase& c = GetParam();
    if (c.wide && !processor_has_avx2()) GTEST_SKIP() << "no AVX2 on this processor";
    const int saved = presenters_wide;
    presenters_wide = c.wide;
    for (uint32_t seed : {11u, 12u}) {
        SCOPED_TRACE(seed);
        const Frame palette_source = random_source(c.bpp, seed, c.palette_size);
        Frame source(c.bpp, SCREEN_W, SCREEN_H, c.source_padding);
        for (int y = 0; y < SCREEN_H; y++)
            for (int x = 0; x < SCREEN_W; x++) source.put(x, y, palette_source.get(x, y));
        Frame out(c.bpp, ZOOM_W, ZOOM_H, c.output_padding);
        if (c.output_padding % 16 == 0) {
            ASSERT_EQ(reinterpret_cast<uintptr_t>(out.bytes.data()) % 16, 0u);
        }
        std::vector<uint32_t> work(ANTIALIAS_BUFFER_WORDS, 0xDEADBEEF);
        Frame want = reference_doubled(source);
        switch (c.which) {
            case DOUBLED:
                double_pixels(source.bytes.data(), source.pitch, c.bpp, out.bytes.data(),
                              out.pitch);
                break;
            case SCALE2X:
                scale2x_pixels(source.bytes.data(), source.pitch, c.bpp, out.bytes.data(),
                               out.pitch);
                if (c.bpp == 2) want = reference_scale2x(source);
                break;
            case ANTIALIASED:
                antialias_pixels(source.bytes.data(), source.pitch, c.bpp, c.mask, work.data(),
                                 out.bytes.data(), out.pitch);
                want = reference_antialiased(source, c.mask);
                break;
        }
        expect_same_image(out, want);
        expect_padding_untouched(out);
    }
    presenters_wide = saved;
}

constexpr uint32_t ODD_MASK16 = 0xF7DF;      // bit 0 kept: no channel at shift 0
constexpr uint32_t ODD_MASK24 = 0xFFFDFDFD;  // channels at shifts 17, 9 and 1

INSTANTIATE_TEST_SUITE_P(
    BothBuilds, PresenterPathMatchesReference,
    testing::Values(
        PathCase{"portable_doubled16", DOUBLED, 2, 0, 0, 0, 0, 0},
        PathCase{"portable_doubled24", DOUBLED, 3, 0, 0, 0, 0, 0},
        PathCase{"portable_scale2x16", SCALE2X, 2, 3, 0, 0, 0, 0},
        PathCase{"portable_antialiased16", ANTIALIASED, 2, 0, 0, 0, 16, MASK16},
        PathCase{"portable_antialiased16_odd_mask", ANTIALIASED, 2, 0, 0, 6, 10, ODD_MASK16},
        PathCase{"portable_antialiased24", ANTIALIASED, 3, 0, 0, 0, 16, MASK24},
        PathCase{"wide_doubled16", DOUBLED, 2, 0, 1, 0, 0, 0},
        PathCase{"wide_doubled24", DOUBLED, 3, 0, 1, 0, 0, 0},
        PathCase{"wide_scale2x16_any", SCALE2X, 2, 0, 1, 0, 0, 0},
        PathCase{"wide_scale2x16_two_colours", SCALE2X, 2, 2, 1, 6, 10, 0},
        PathCase{"wide_scale2x16_three_colours", SCALE2X, 2, 3, 1, 0, 0, 0},
        PathCase{"wide_scale2x24", SCALE2X, 3, 3, 1, 0, 0, 0},
        PathCase{"wide_antialiased16_aligned", ANTIALIASED, 2, 0, 1, 0, 16, MASK16},
        PathCase{"wide_antialiased16_unaligned", ANTIALIASED, 2, 3, 1, 6, 10, MASK16},
        PathCase{"wide_antialiased16_odd_mask", ANTIALIASED, 2, 0, 1, 0, 0, ODD_MASK16},
        PathCase{"wide_antialiased24_aligned", ANTIALIASED, 3, 0, 1, 0, 16, MASK24},
        PathCase{"wide_antialiased24_unaligned", ANTIALIASED, 3, 3, 1, 6, 10, MASK24},
        PathCase{"wide_antialiased24_odd_mask", ANTIALIASED, 3, 0, 1, 0, 16, ODD_MASK24}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// A frame of long plain stretches with a few lone pixels and edges, so that Scale2X meets
// runs of sixteen pixels with no edge beside runs with one, on both row ends.
TEST(Presenters, Scale2xMixesPlainAndEdgeStretches) {
    for (int wide : {0, 1}) {
        if (wide && !processor_has_avx2()) continue;
        SCOPED_TRACE(wide);
        const int saved = presenters_wide;
        presenters_wide = wide;
        Frame source = make_source(2);
        source.fill(0x1111);
        const int spots[][2] = {{0, 0},   {15, 3},    {16, 3},    {319, 0}, {304, 7}, {303, 7},
                                {0, 239}, {319, 239}, {160, 120}, {31, 64}, {32, 65}, {318, 1}};
        for (const auto& spot : spots) source.put(spot[0], spot[1], 0xF800);
        for (int x = 40; x < 90; x++) source.put(x, 200 - (x - 40) / 3, 0x07E0);
        expect_same_image(present(SCALE2X, source), reference_scale2x(source));
        presenters_wide = saved;
    }
}

TEST(Presenters, UniformFrameStaysUniform) {
    struct Case {
        int bpp;
        uint32_t colour;
        uint32_t averaged;  // the colour with the lowest bit of each channel cleared
    };
    const Case cases[] = {{2, 0xFFFF, 0xF7DE},
                          {2, 0x1234, 0x1234 & MASK16},
                          {3, 0xFFFFFF, 0xFEFEFE},
                          {3, 0x816243, 0x806242}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        Frame source = make_source(c.bpp);
        source.fill(c.colour);
        for (Presenter p : {DOUBLED, SCALE2X}) {
            Frame want = make_output(c.bpp);
            want.fill(c.colour);
            expect_same_image(present(p, source), want);
        }
        const Frame aa = present(ANTIALIASED, source);
        Frame want = make_output(c.bpp);
        for (int y = 0; y < ZOOM_H; y++)
            for (int x = 0; x < ZOOM_W; x++)
                want.put(x, y, x % 2 == 0 && y % 2 == 0 ? c.colour : c.averaged);
        expect_same_image(aa, want);
    }
}

uint32_t out_block(const Frame& out, int sx, int sy, int corner) {
    return out.get(2 * sx + corner % 2, 2 * sy + corner / 2);
}

TEST(Presenters, Scale2xSinglePixelBecomesFullBlock) {
    // Inside the frame and on its edges, where the missing neighbour is the pixel itself.
    const int spots[][2] = {{100, 50}, {0, 100}, {319, 100}, {100, 0}, {100, 239}};
    for (const auto& spot : spots) {
        Frame source = make_source(2);
        source.fill(0x0000);
        source.put(spot[0], spot[1], 0xF800);
        const Frame out = present(SCALE2X, source);
        for (int corner = 0; corner < 4; corner++)
            EXPECT_EQ(out_block(out, spot[0], spot[1], corner), 0xF800u)
                << spot[0] << "," << spot[1] << " corner " << corner;
        // Its neighbours stay plain background blocks.
        if (spot[0] == 100) {
            for (int corner = 0; corner < 4; corner++) {
                EXPECT_EQ(out_block(out, 101, 50, corner), 0u);
                EXPECT_EQ(out_block(out, 100, 51, corner), 0u);
            }
        }
    }
}

TEST(Presenters, Scale2xDiagonalEdgeTakesTheNeighbour) {
    // Everything above the anti-diagonal x + y = 200 is colour A, the rest B: along the edge,
    // a B pixel has B = D = A above and to its left, so its top-left output pixel is A.
    constexpr uint32_t A = 0x07E0, B = 0x001F;
    Frame source = make_source(2);
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++) source.put(x, y, x + y < 200 ? A : B);
    const Frame out = present(SCALE2X, source);
    // E = (100, 100): B (100, 99) = A, D (99, 100) = A, F (101, 100) = B, H (100, 101) = B.
    EXPECT_EQ(out_block(out, 100, 100, 0), A);
    EXPECT_EQ(out_block(out, 100, 100, 1), B);
    EXPECT_EQ(out_block(out, 100, 100, 2), B);
    EXPECT_EQ(out_block(out, 100, 100, 3), B);
    // Plain doubling would have kept B top-left.
    EXPECT_EQ(out_block(present(DOUBLED, source), 100, 100, 0), B);
}

TEST(Presenters, AntialiasedWritesTheLastColumnAndRow) {
    for (int bpp : {2, 3}) {
        SCOPED_TRACE(bpp);
        const uint32_t p = bpp == 2 ? 0xFFFF : 0xFFFFFF;
        Frame source = make_source(bpp);
        source.fill(0);
        source.put(319, 239, p);
        source.put(319, 100, p);  // on the right edge only
        source.put(100, 239, p);  // on the bottom edge only
        const Frame out = present(ANTIALIASED, source);
        const uint32_t m = p & mask_for(bpp);
        for (int corner = 0; corner < 4; corner++)
            EXPECT_EQ(out_block(out, 319, 239, corner), corner == 0 ? p : m) << corner;
        // Right edge: right neighbour is itself, below is black.
        EXPECT_EQ(out_block(out, 319, 100, 1), m);
        EXPECT_EQ(out_block(out, 319, 100, 2), m >> 1);
        EXPECT_EQ(out_block(out, 319, 100, 3), m >> 1);
        // Bottom edge: below is itself, right is black.
        EXPECT_EQ(out_block(out, 100, 239, 1), m >> 1);
        EXPECT_EQ(out_block(out, 100, 239, 2), m);
        EXPECT_EQ(out_block(out, 100, 239, 3), m >> 1);
    }
}

TEST(Presenters, Scale2xAt24BitsIsPlainDoubling) {
    const Frame source = random_source(3, 7, 2);
    expect_same_image(present(SCALE2X, source), present(DOUBLED, source));
}

TEST(Presenters, ThreeBytePixelsAreLittleEndian) {
    // Source pixel (0, 0) = 0x332211 stored as 11 22 33; its right neighbour 0x557799.
    Frame source = make_source(3);
    source.fill(0);
    uint8_t* p = source.at(0, 0);
    p[0] = 0x11, p[1] = 0x22, p[2] = 0x33;
    uint8_t* q = source.at(1, 0);
    q[0] = 0x99, q[1] = 0x77, q[2] = 0x55;
    for (Presenter which : {DOUBLED, SCALE2X, ANTIALIASED}) {
        const Frame out = present(which, source);
        const uint8_t* o = out.at(0, 0);
        EXPECT_EQ((std::vector<uint8_t>(o, o + 3)), (std::vector<uint8_t>{0x11, 0x22, 0x33}));
        if (which != ANTIALIASED) {
            EXPECT_EQ((std::vector<uint8_t>(o + 3, o + 6)),
                      (std::vector<uint8_t>{0x11, 0x22, 0x33}));
        } else {
            // Channel by channel: (0x10 + 0x98) / 2, (0x22 + 0x76) / 2, (0x32 + 0x54) / 2.
            EXPECT_EQ((std::vector<uint8_t>(o + 3, o + 6)),
                      (std::vector<uint8_t>{0x54, 0x4C, 0x43}));
        }
    }
}

TEST(Presenters, AntialiasMaskClearsTheLowestBitOfEachChannel) {
    EXPECT_EQ(antialias_mask(2, 11, 5, 0), 0xF7DEu);
    EXPECT_EQ(antialias_mask(2, 10, 5, 0), 0xFBDEu);  // 5-5-5
    EXPECT_EQ(antialias_mask(3, 16, 8, 0), 0xFFFEFEFEu);
    EXPECT_EQ(antialias_mask(3, 0, 8, 16), 0xFFFEFEFEu);
}

}  // namespace
