/*
 * Builds pictures with make_canvas, put_px, the shape fillers and the text-grid parser, then
 * checks them pixel by pixel, often after a round trip through an encoder and an independent
 * reader: SDL for BMP, zlib for the PNG image data, decode_bmp for both. numbered_canvas gives
 * every pixel a distinct colour, so a misplaced row, a missing pad or swapped channels show up as
 * mismatches. The noise generator is checked for range, periodicity and dependence on its seed.
 * picture_entry is checked for how it treats colours close to the magenta key.
 */
#include "canvas.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// A canvas whose every pixel differs, so a row or byte-order slip shows.
Canvas numbered_canvas(int w, int h) {
    Canvas c = make_canvas(w, h, BLACK);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) put_px(c, x, y, rgb(x * 20, y * 30, (x + y) * 7));
    return c;
}

TEST(CanvasBmp, SdlReadsOddWidthsPixelForPixel) {
    // At 3 bytes per pixel these widths give rows of 3, 6, 9, 15 and 21 bytes, none a multiple of
    // 4, so every BMP row needs padding.
    for (int w : {1, 2, 3, 5, 7}) {
        Canvas c = numbered_canvas(w, 3);
        std::vector<uint8_t> bytes = encode_bmp(c);
        // The stream reads the vector's storage in place; passing 1 to SDL_LoadBMP_RW closes the
        // stream whatever the outcome.
        SDL_RWops* rw = SDL_RWFromMem(bytes.data(), int(bytes.size()));
        SDL_Surface* s = SDL_LoadBMP_RW(rw, 1);
        ASSERT_NE(s, nullptr) << "width " << w;
        ASSERT_EQ(s->w, w);
        ASSERT_EQ(s->h, 3);
        ASSERT_EQ(s->format->BitsPerPixel, 24);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < w; x++) {
                // pitch includes the row padding, so a row starts at y * pitch and not at y * w *
                // 3.
                const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 3;
                // The three bytes are assembled little-endian into one value so SDL_GetRGB can
                // split it with the surface's own masks instead of this test assuming a channel
                // order.
                Uint32 v = p[0] | p[1] << 8 | p[2] << 16;
                Uint8 r, g, b;
                SDL_GetRGB(v, s->format, &r, &g, &b);
                EXPECT_EQ(rgb(r, g, b), get_px(c, x, y))
                    << "width " << w << " at " << x << "," << y;
            }
        SDL_FreeSurface(s);
        Canvas back;
        ASSERT_TRUE(decode_bmp(bytes, &back));
        // Comparing the whole pixel vector also checks that decode_bmp restores the row order.
        EXPECT_EQ(back.px, c.px);
    }
}

TEST(CanvasPng, ImageDataInflatesToFilteredRows) {
    Canvas c = numbered_canvas(5, 4);
    std::vector<uint8_t> png = encode_png(c);
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(0, memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8));
    // IHDR follows the signature; IDAT follows IHDR (13 bytes of data + 12 of frame).
    size_t at = 8 + 25;
    // at is 8 signature bytes plus the 25-byte IHDR chunk; the chunk length is big-endian and
    // counts only the data bytes.
    uint32_t len = uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    ASSERT_EQ(0, memcmp(png.data() + at + 4, "IDAT", 4));
    // 4 rows, each one filter byte plus 5 pixels of 3 bytes: 4 * 16 = 64 bytes once inflated.
    std::vector<uint8_t> raw(4 * (5 * 3 + 1));
    uLongf raw_size = raw.size();
    ASSERT_EQ(Z_OK, uncompress(raw.data(), &raw_size, png.data() + at + 8, len));
    ASSERT_EQ(raw_size, raw.size());
    EXPECT_EQ(raw[16], 0);  // filter byte of row 1
    // Row 1's pixel bytes start at 17, so pixel 2's red byte is at 17 + 6 = 23.
    EXPECT_EQ(raw[16 + 1 + 3 * 2], get_px(c, 2, 1).r);
    // A PNG chunk CRC covers the type and the data (len + 4 bytes starting at the type) and is
    // stored big-endian right after the data.
    EXPECT_EQ(uint32_t(crc32(0, png.data() + at + 4, len + 4)),
              uint32_t(png[at + 8 + len] << 24 | png[at + 9 + len] << 16 | png[at + 10 + len] << 8 |
                       png[at + 11 + len]));
}

TEST(CanvasNoise, RepeatsExactlyAtItsPeriodAndDependsOnTheSeed) {
    int differ = 0;
    for (int y = -70; y < 70; y += 3)
        for (int x = -70; x < 70; x += 5) {
            // Shifting x by 64 or y by 128 must give the same value, and since the grid crosses
            // zero, negative coordinates must wrap the same way.
            int v = noise_fbm(7, x, y, 16, 3, 64);
            ASSERT_GE(v, 0);
            ASSERT_LE(v, 255);
            EXPECT_EQ(v, noise_fbm(7, x + 64, y, 16, 3, 64));
            EXPECT_EQ(v, noise_fbm(7, x, y - 128, 16, 3, 64));
            differ += v != noise_fbm(8, x, y, 16, 3, 64);
        }
    // The grid has 47 rows by 28 columns, 1316 samples, so only a small share of them has to
    // change with the seed.
    EXPECT_GT(differ, 100);
}

TEST(CanvasShapes, FillsCoverTheirAreaAndClipAtTheEdges) {
    Canvas c = make_canvas(10, 10, MAGENTA);
    fill_polygon(c, {{2, 2}, {8, 2}, {8, 8}, {2, 8}}, WHITE);  // a 6x6 square
    int inside = 0;
    for (const Rgb& p : c.px) inside += p == WHITE;
    // 36 = 6 * 6, so the fill covers x and y from 2 to 7: the first corner is inside and the far
    // corner (8, 8) is outside, as the next two checks confirm.
    EXPECT_EQ(inside, 36);
    EXPECT_EQ(get_px(c, 2, 2), WHITE);
    EXPECT_EQ(get_px(c, 8, 8), MAGENTA);

    Canvas d = make_canvas(8, 8, MAGENTA);
    fill_circle(d, 0, 0, 20, WHITE);  // far bigger than the canvas: clipped, no stray writes
    fill_rect(d, -5, 6, 100, 100, BLACK);
    // Row 5 keeps the circle's white; from row 6 down the rectangle has painted black.
    EXPECT_EQ(get_px(d, 7, 5), WHITE);
    EXPECT_EQ(get_px(d, 7, 7), BLACK);
}

TEST(CanvasGrid, LettersMapToThePalette) {
    Palette pal = {{'r', rgb(200, 0, 0)}, {'k', BLACK}};
    // The leading blank line and the indentation are ignored; '.' is not in the palette and comes
    // out as MAGENTA.
    Canvas c = parse_grid(R"(
        .rr
        k..
        r.k
    )",
                          pal);
    ASSERT_EQ(c.w, 3);
    ASSERT_EQ(c.h, 3);
    EXPECT_EQ(get_px(c, 0, 0), MAGENTA);
    EXPECT_EQ(get_px(c, 1, 0), rgb(200, 0, 0));
    EXPECT_EQ(get_px(c, 0, 1), BLACK);
    EXPECT_EQ(get_px(c, 2, 1), MAGENTA);
    EXPECT_EQ(get_px(c, 2, 2), BLACK);

    // A "--" line separates grids, so the second grid is one pixel wide and two rows tall.
    std::vector<Canvas> list = parse_grid_list("rr\n--\nk\nk\n", pal);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].h, 2);
}

TEST(CanvasGridDeathTest, RaggedRowsStopTheGenerator) {
    Palette pal = {{'r', rgb(200, 0, 0)}};
    // EXPECT_EXIT runs the call in a child process; row numbers in the message count from 0, so
    // "row 1" is the second row.
    EXPECT_EXIT(parse_grid("rrr\nr\nrrr\n", pal), ::testing::ExitedWithCode(1),
                "row 1 is 1 wide, the first 3");
    EXPECT_EXIT(parse_grid("rr\nrrrr\n", pal), ::testing::ExitedWithCode(1),
                "row 1 is 4 wide, the first 2");
}

TEST(CanvasEntry, NearMagentaIsMovedOffTheKeyButMagentaStays) {
    Canvas c = make_canvas(3, 1, MAGENTA);
    put_px(c, 1, 0, rgb(250, 2, 252));
    put_px(c, 2, 0, rgb(247, 2, 252));
    // picture_entry appends ".bmp" to the name and stores the encoded picture in bytes.
    ZdaEntry e = picture_entry("x", c);
    EXPECT_EQ(e.name, "x.bmp");
    Canvas back;
    ASSERT_TRUE(decode_bmp(e.bytes, &back));
    EXPECT_EQ(get_px(back, 0, 0), MAGENTA);
    EXPECT_FALSE(is_near_magenta(get_px(back, 1, 0)));
    // Only the first of the two nearby colours counts as near magenta; the second is kept
    // unchanged.
    EXPECT_EQ(get_px(back, 2, 0), rgb(247, 2, 252));
}

}  // namespace
