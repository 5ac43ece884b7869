/*
 * Tests the picture code: loading BMP files or archive entries, keying magenta as transparent,
 * exiting on malformed or cut files, cutting sheets and sub-images, raw pixel access, and the
 * faded, centred, wrapping, banner and backdrop drawing. Each TEST_P builds its picture bytes with
 * the fixture's BMP helpers, writes them to a file or installs them in an archive slot, loads them
 * with load_bitmap and checks the surface or what a blit left on the fixture's screen. Loads that
 * must fail run as death tests with stdout joined to stderr, so the printed message can be
 * matched.
 */
#include "platform/image.h"

#include <unistd.h>

#include "platform/archive.h"
#include "platform/picture_fixture.h"
#include "platform/video.h"

using namespace pictest;

using ImageTest = PictureTest;
// Instantiates the TEST_P cases below over the parameters this fixture macro supplies.
PICTURE_DEPTHS(ImageTest);

namespace {

// The colour set_magenta_key looks for and, in keyed pictures, the one that comes out transparent.
const Rgb magenta = {255, 0, 255};

// A w x h picture whose pixel (x, y) has colour unique_colour(y * w + x).
std::vector<uint8_t> numbered_bmp(int w, int h) {
    // Each pixel gets a distinct colour, so a pixel read back names its source: in a 3-wide
    // picture, (2, 1) is unique_colour(1 * 3 + 2) = unique_colour(5).
    return make_bmp24(w, h, [w](int x, int y) { return unique_colour(y * w + x); });
}

// Writes the bytes to the file, then loads it with slot -1, which makes load_bitmap read a plain
// file path instead of an archive entry; keyed is passed through unchanged.
SDL_Surface* load_plain(const std::string& file, const std::vector<uint8_t>& bytes, int keyed) {
    write_bytes(file, bytes);
    return load_bitmap(-1, file.c_str(), keyed);
}

}  // namespace

TEST_P(ImageTest, PaletteKeyIsTheFirstMagentaEntryElseEntryZero) {
    struct Case {
        const char* what;
        std::vector<Rgb> palette;
        uint32_t key;
    };
    // With two magenta entries the first, index 7, wins; with none the key falls back to 0;
    // magenta at 0 also gives 0, and has_key is still expected in every case.
    std::vector<Rgb> twice(16, Rgb{10, 20, 30});
    twice[7] = twice[12] = magenta;
    std::vector<Rgb> none(16, Rgb{10, 20, 30});
    std::vector<Rgb> first(4, Rgb{1, 2, 3});
    first[0] = magenta;
    const Case cases[] = {
        {"magenta at 7 and 12", twice, 7},
        {"no magenta", none, 0},
        {"magenta first", first, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 8, 0, 0, 0, 0);
        std::vector<SDL_Color> colours;
        for (const Rgb& rgb : c.palette) colours.push_back({rgb.r, rgb.g, rgb.b, 0});
        SDL_SetColors(picture, colours.data(), 0, int(colours.size()));
        // Sets the palette length to the case's entry count, so the palette holds exactly the
        // listed colours.
        picture->format->palette->ncolors = int(colours.size());
        set_magenta_key(picture);
        EXPECT_TRUE(has_key(picture));
        EXPECT_EQ(picture->format->colorkey, c.key);
        SDL_FreeSurface(picture);
    }
    // A surface with no palette gets the mapped magenta pixel value as its key instead of a
    // palette index.
    SDL_Surface* truecolour =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    set_magenta_key(truecolour);
    EXPECT_EQ(truecolour->format->colorkey, SDL_MapRGB(truecolour->format, 255, 0, 255));
    SDL_FreeSurface(truecolour);
}

TEST_P(ImageTest, KeyedPalettedPictureWithoutMagentaLosesPaletteColourZero) {
    // Palette 0 is a dark red, 1 a blue; the left column uses colour 0.
    std::vector<Rgb> palette = {{128, 0, 0}, {0, 0, 248}};
    std::vector<uint8_t> indexes = {0, 1, 0, 1};
    // Keyed load of an 8-bit picture with no magenta: palette entry 0, the dark red, becomes the
    // key.
    SDL_Surface* picture = load_plain("pal.bmp", make_bmp8(2, 2, palette, indexes), 1);
    ASSERT_NE(picture, nullptr);
    // The loaded picture has been converted to the screen's depth, yet the key from entry 0 must
    // still hide the dark red pixels.
    EXPECT_EQ(picture->format->BitsPerPixel, screen->format->BitsPerPixel);
    ASSERT_TRUE(has_key(picture));
    clear_screen();
    SDL_Rect at = {10, 10, 0, 0};
    SDL_BlitSurface(picture, nullptr, screen, &at);
    // Column 0 used colour 0, so the blit leaves the background showing there.
    EXPECT_EQ(pixel_at(screen, 10, 10), map_rgb(background()));
    EXPECT_EQ(pixel_at(screen, 11, 10), map_rgb((Rgb{0, 0, 248})));
    SDL_FreeSurface(picture);
}

TEST_P(ImageTest, MagentaIsTransparentOnlyInKeyedPictures) {
    auto bytes = make_bmp24(2, 1, [](int x, int) { return x == 0 ? magenta : Rgb{0, 248, 0}; });
    for (int keyed : {0, 1}) {
        SCOPED_TRACE(keyed);
        SDL_Surface* picture = load_plain("key.bmp", bytes, keyed);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->format->BitsPerPixel, screen->format->BitsPerPixel);
        EXPECT_EQ(has_key(picture), keyed == 1);
        clear_screen();
        SDL_Rect at = {0, 0, 0, 0};
        SDL_BlitSurface(picture, nullptr, screen, &at);
        // With keyed 0 the magenta pixel is drawn and covers the background; with keyed 1 it is
        // skipped.
        EXPECT_EQ(pixel_at(screen, 0, 0) == map_rgb(background()), keyed == 1);
        EXPECT_EQ(pixel_at(screen, 1, 0), map_rgb((Rgb{0, 248, 0})));
        SDL_FreeSurface(picture);
    }
}

TEST_P(ImageTest, PicturesComeFromArchiveSlotsAndMissingOnesAreNone) {
    install_archive(SLOT_SPRITES, {picture_entry("star", numbered_bmp(3, 2))});
    SDL_Surface* star = load_bitmap(SLOT_SPRITES, "star", 1);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->w, 3);
    EXPECT_EQ(star->h, 2);
    // Index 1 * 3 + 2 = 5 checks that the row order and width came through the archive load
    // intact.
    EXPECT_EQ(pixel_at(star, 2, 1), map_rgb(unique_colour(5)));
    SDL_FreeSurface(star);
    EXPECT_EQ(load_bitmap(SLOT_SPRITES, "moon", 1), nullptr);
    // The entry exists only in SLOT_SPRITES; an uninstalled slot yields null rather than an exit.
    EXPECT_EQ(load_bitmap(SLOT_TITLE, "star", 1), nullptr);  // slot not open
    EXPECT_EQ(load_bitmap(-1, "no-such-file.bmp", 0), nullptr);
}

TEST_P(ImageTest, UndecodableOrOversizedPicturesAreFatal) {
    auto oversized = numbered_bmp(2, 2);
    // Bytes 18 and 19 are the little-endian width field: 0x1388 = 5000.
    oversized[18] = 0x88;  // width 5000
    oversized[19] = 0x13;
    auto whole = numbered_bmp(8, 8);
    auto huge_palette = make_bmp8(2, 2, {{1, 2, 3}}, {0, 0, 0, 0});
    // Bytes 46 and 47 are the colours-used count: 0x0101 = 257, more than 8 bits can index.
    huge_palette[46] = 0x01;  // 257 colours for 8 bits
    huge_palette[47] = 0x01;
    auto deep = make_bmp8(2, 2, {{1, 2, 3}}, {0, 0, 0, 0});
    // Byte 29 is the high byte of the bit count: 8 + 8 * 256 = 2056.
    deep[29] = 0x08;  // 2056 bits per pixel
    auto odd_header = deep;
    // Byte 14 is the info block size.
    odd_header[14] = 32;  // an info block size no format has, read as the usual one
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"not a picture", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"width 5000", oversized},
        {"palette bigger than the bits allow", huge_palette},
        {"no real bit count", deep},
        {"no real bit count behind an odd header size", odd_header},
        {"truncated pixels", std::vector<uint8_t>(whole.begin(), whole.begin() + 70)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes("bad.bmp", c.bytes);
        // dup2 sends stdout to stderr, which EXPECT_EXIT matches against the message; the loader
        // must exit with code 1.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                load_bitmap(-1, "bad.bmp", 1);
            },
            ::testing::ExitedWithCode(1), "Unable to load bitmap: ");
    }
}

namespace {

// A 1-bit picture with the old 12-byte info block: 3-byte palette entries.
std::vector<uint8_t> core_header_bmp1() {
    // Totals 40 bytes: 14 file header, 12 info, two 3-byte palette entries, then two rows of 3
    // pixels, each padded to 4 bytes; the pixels start at offset 14 + 12 + 6 = 32.
    std::vector<uint8_t> b = {'B',  'M', 40, 0,   0,    0,   0, 0, 0, 0, 32, 0,
                              0,    0,                                           // file header
                              12,   0,   0,  0,   3,    0,   2, 0, 1, 0, 1,  0,  // 3 x 2, 1 bit
                              0,    0,   0,  255, 255,  255,                     // palette
                              0xA0, 0,   0,  0,   0x40, 0,   0, 0};              // two rows
    return b;
}

// 16 bits with colour masks after a 40-byte info block.
std::vector<uint8_t> masked_bmp16() {
    // Keeps only the 54-byte header of a 24-bit picture and rewrites it for 16 bits.
    std::vector<uint8_t> b = numbered_bmp(2, 2);  // 24-bit: 54 + 2 rows of 8 bytes
    b.resize(54);
    // Byte 10 is the pixel offset: 54 header bytes plus the 12 mask bytes = 66.
    b[10] = 66;  // the pixels follow the three masks
    b[28] = 16;
    // Byte 28 sets 16 bits per pixel and byte 30 compression 3, which tells the decoder three
    // 32-bit masks follow the info block.
    b[30] = 3;  // masks given
    const uint8_t masks[] = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
    b.insert(b.end(), masks, masks + 12);
    // Two rows of two 2-byte pixels, each row already a multiple of 4 bytes, so 8 bytes with no
    // padding.
    for (int i = 0; i < 8; i++) b.push_back(uint8_t(0x11 * i));
    // Byte 2 is the low byte of the file size: 54 + 12 + 8 = 74, which fits in one byte.
    b[2] = uint8_t(b.size());
    return b;
}

}  // namespace

// Any cut of a picture holds less than its headers, masks, palette and rows declare: the decoder
// would fill the rest with values it never read. The 34 bytes once crashed the converter.
TEST_P(ImageTest, EveryCutOfAPictureIsFatalAndTheWholeOneLoads) {
    const std::vector<uint8_t> crashed = {0x42, 0x4d, 0x3f, 0x36, 0x6c, 0x65, 0x00, 0x10, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40,
                                          0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01,
                                          0x00, 0x08, 0x08, 0x00, 0x00, 0x00, 0x00};
    write_bytes("crashed.bmp", crashed);
    // The file is fed to the loader as is; it must end in the same exit as the other bad files.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            load_bitmap(-1, "crashed.bmp", 1);
        },
        ::testing::ExitedWithCode(1), "Unable to load bitmap: ");

    // Entry 1 is magenta, so the keyed 8-bit load also goes through key selection.
    std::vector<Rgb> palette = {{10, 20, 30}, {255, 0, 255}, {40, 50, 60}, {70, 80, 90}};
    const std::pair<const char*, std::vector<uint8_t>> pictures[] = {
        {"24 bits", numbered_bmp(3, 2)},
        {"8 bits, four colours", make_bmp8(3, 2, palette, {0, 1, 2, 3, 2, 1})},
        {"1 bit, 12-byte header", core_header_bmp1()},
        {"16 bits with masks", masked_bmp16()},
    };
    for (const auto& [what, whole] : pictures) {
        SCOPED_TRACE(what);
        SDL_Surface* picture = load_plain("whole.bmp", whole, 1);
        ASSERT_NE(picture, nullptr);
        SDL_FreeSurface(picture);
        // Tries every prefix from 2 bytes up to one short of the whole file; each must exit,
        // because each holds fewer bytes than its headers, masks, palette or rows declare.
        for (size_t cut = 2; cut < whole.size(); cut++) {
            SCOPED_TRACE(cut);
            write_bytes("cut.bmp", std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
            EXPECT_EXIT(
                {
                    dup2(2, 1);
                    load_bitmap(-1, "cut.bmp", 1);
                },
                ::testing::ExitedWithCode(1), "Unable to load bitmap: ");
        }
    }
}

TEST(SplitSheetBounds, SheetsTooBigForAnyPictureAreNotCut) {
    // Only the size is looked at before the frame array is made.
    SDL_Surface fake{};
    const std::pair<int, int> sides[] = {
        {INT32_MAX, INT32_MAX}, {16 * 70000, 16 * 70000}, {BITMAP_MAX_SIDE * 2, BITMAP_MAX_SIDE}};
    for (const auto& [w, h] : sides) {
        fake.w = w;
        fake.h = h;
        EXPECT_EQ(split_sheet(&fake, 16, 16, 255), nullptr) << w << "x" << h;
        // 1 x 1 tiles give the largest frame count a size can ask for.
        EXPECT_EQ(split_sheet(&fake, 1, 1, 255), nullptr) << w << "x" << h;
    }
}

TEST_P(ImageTest, SplitSheetCutsWholeTilesRowByRow) {
    SDL_Surface* sheet = load_plain("sheet.bmp", numbered_bmp(100, 50), 0);
    ASSERT_NE(sheet, nullptr);
    for (int alpha : {255, 128}) {
        SCOPED_TRACE(alpha);
        SDL_Surface** tiles = split_sheet(sheet, 16, 16, alpha);
        // 100 / 16 = 6 whole columns (4 pixels left) and 50 / 16 = 3 whole rows (2 left): 18
        // tiles, tile t at column t % 6, row t / 6.
        ASSERT_EQ(count_frames(tiles), 18);
        // The frame array ends with a null entry after the last tile.
        EXPECT_EQ(tiles[18], nullptr);
        for (int t = 0; t < 18; t++) {
            EXPECT_TRUE(same_pixels(tiles[t], sheet, (t % 6) * 16, (t / 6) * 16)) << t;
            EXPECT_TRUE(has_key(tiles[t]));
            EXPECT_EQ(tiles[t]->format->colorkey, colour_key);
            // Alpha 255 leaves SDL_SRCALPHA off; any other value turns it on with that alpha.
            EXPECT_EQ((tiles[t]->flags & SDL_SRCALPHA) != 0, alpha == 128);
            if (alpha == 128) {
                EXPECT_EQ(tiles[t]->format->alpha, 128);
            }
        }
        free_frame_array(tiles);
    }
    // 64 rows exceed the sheet's 50, so no full row exists and no tile is cut.
    SDL_Surface** none = split_sheet(sheet, 16, 64, 255);  // no full row
    EXPECT_EQ(count_frames(none), 0);
    free_frame_array(none);
    SDL_FreeSurface(sheet);
}

TEST_P(ImageTest, SubImagesAreKeyedOnlyWhenTheyNeedIt) {
    auto bytes = make_bmp24(16, 16, [](int x, int y) {
        // One magenta pixel at (3, 5); all other colours are distinct.
        return (x == 3 && y == 5) ? magenta : unique_colour(y * 16 + x);
    });
    SDL_Surface* sheet = load_plain("sub.bmp", bytes, 1);
    ASSERT_NE(sheet, nullptr);
    struct Case {
        const char* what;
        int x, y, w, h, force;
        bool keyed;
    };
    // The first case covers columns 0-7 and rows 4-7, which holds (3, 5); the edge cases extend
    // beyond the 16 x 16 sheet (12 + 8 = 20 wide, or from row -2), and any such area makes the
    // image keyed even without magenta or force.
    const Case cases[] = {
        {"one magenta pixel", 0, 4, 8, 4, 0, true},
        {"no magenta", 8, 8, 8, 8, 0, false},
        {"no magenta, forced", 8, 8, 8, 8, 1, true},
        {"reaching past the right edge", 12, 0, 8, 8, 0, true},
        {"reaching above the top", 8, -2, 4, 4, 0, true},
        {"forced past the bottom", 0, 12, 8, 8, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* image = extract_subimage(sheet, c.w, c.h, c.x, c.y, c.force);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->w, c.w);
        EXPECT_EQ(image->h, c.h);
        EXPECT_EQ(has_key(image), c.keyed);
        if (c.keyed) {
            EXPECT_EQ(image->format->colorkey, colour_key);
        }
        // Inside the sheet the pixels are copied; outside they stay the key colour.
        EXPECT_TRUE(same_pixels(image, sheet, c.x, c.y));
        SDL_FreeSurface(image);
    }
    SDL_FreeSurface(sheet);
}

// Values are stored little-endian in exactly the given width; the 0xEE bytes past it must stay
// untouched.
TEST(PixelAccess, ReadsAndWritesEachPixelWidthLowByteFirst) {
    struct Case {
        int bytes;
        uint32_t value;
        std::array<uint8_t, 5> stored;
    };
    const Case cases[] = {
        {1, 0xAB, {0xAB, 0xEE, 0xEE, 0xEE, 0xEE}},
        {2, 0xABCD, {0xCD, 0xAB, 0xEE, 0xEE, 0xEE}},
        {3, 0xABCDEF, {0xEF, 0xCD, 0xAB, 0xEE, 0xEE}},
        {4, 0x12ABCDEF, {0xEF, 0xCD, 0xAB, 0x12, 0xEE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::array<uint8_t, 5> memory;
        memory.fill(0xEE);
        put_pixel(c.value, memory.data(), c.bytes);
        EXPECT_EQ(memory, c.stored);
        EXPECT_EQ(get_pixel(memory.data(), c.bytes), c.value);
    }
    std::array<uint8_t, 8> memory;
    memory.fill(0xEE);
    // Width 5 is not handled: nothing is written, and both width 5 and width 0 read back 0.
    put_pixel(0x12345678, memory.data(), 5);
    EXPECT_EQ(memory[0], 0xEE);
    EXPECT_EQ(get_pixel(memory.data(), 5), 0u);
    EXPECT_EQ(get_pixel(memory.data(), 0), 0u);
}

TEST_P(ImageTest, FadedImageAlphaFollowsTheFade) {
    make_overlay_surfaces();
    ASSERT_NE(black_surface, nullptr);
    struct Case {
        int fade, raw;
        bool translucent;
        int alpha;
    };
    // Fade 0 or less leaves the overlay opaque. Otherwise raw 0 gives alpha 255 - fade, never
    // below 1 (128 gives 127, 255 and 400 give 1); raw 1 lets fade 255 reach alpha 0.
    const Case cases[] = {
        {0, 0, false, 0},  {-5, 0, false, 0}, {1, 0, true, 254}, {128, 0, true, 127},
        {253, 0, true, 2}, {254, 0, true, 1}, {255, 0, true, 1}, {400, 0, true, 1},
        {0, 1, false, 0},  {-5, 1, false, 0}, {254, 1, true, 1}, {255, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fade " << c.fade << " raw " << c.raw);
        draw_faded_image(c.fade, white_surface, c.raw);
        EXPECT_EQ((white_surface->flags & SDL_SRCALPHA) != 0, c.translucent);
        if (c.translucent) {
            EXPECT_EQ(white_surface->format->alpha, c.alpha);
        }
    }
    clear_screen();
    // With fade 0 the black overlay covers the whole 320 x 240 screen, corner to corner.
    draw_faded_image(0, black_surface, 0);
    EXPECT_EQ(pixel_at(screen, 0, 0), map_rgb((Rgb{0, 0, 0})));
    EXPECT_EQ(pixel_at(screen, 319, 239), map_rgb((Rgb{0, 0, 0})));
    clear_screen();
    // Half fade blends, so the green channel lands between black and the background.
    draw_faded_image(128, black_surface, 0);
    Rgb dimmed = rgb_at(screen, 160, 120);
    EXPECT_LT(dimmed.g, background().g);
    EXPECT_GT(dimmed.g, 0);
}

TEST_P(ImageTest, CentredPictureOnBlack) {
    make_overlay_surfaces();
    SDL_Surface* picture = load_plain("c.bmp", numbered_bmp(101, 61), 0);
    ASSERT_NE(picture, nullptr);
    struct Case {
        int centre_vertically, x, y;
    };
    // A 101 x 61 picture on 320 x 240 starts at x = (320 - 101) / 2 = 109 and, centred, y = (240 -
    // 61) / 2 = 89; otherwise y is 0.
    for (const Case& c : {Case{1, 109, 89}, Case{0, 109, 0}}) {
        SCOPED_TRACE(c.centre_vertically);
        clear_screen();
        show_image_centered(picture, c.centre_vertically);
        EXPECT_EQ(pixel_at(screen, c.x, c.y), map_rgb(unique_colour(0)));
        EXPECT_EQ(pixel_at(screen, c.x + 100, c.y + 60), map_rgb(unique_colour(60 * 101 + 100)));
        // The area around the picture is black, not the fixture's background.
        EXPECT_EQ(pixel_at(screen, c.x - 1, c.y), map_rgb((Rgb{0, 0, 0})));
        EXPECT_EQ(pixel_at(screen, 319, 239), map_rgb((Rgb{0, 0, 0})));
    }
    // The red fill would show if black_surface were drawn; the centre must still be black.
    SDL_FillRect(black_surface, nullptr, map_rgb({200, 0, 0}));  // would show if drawn
    clear_screen();
    show_image_centered(black_surface, 1);
    EXPECT_EQ(pixel_at(screen, 160, 120), map_rgb((Rgb{0, 0, 0})));
    clear_screen();
    // A null picture still leaves the screen black.
    show_image_centered(nullptr, 1);
    EXPECT_EQ(pixel_at(screen, 160, 120), map_rgb((Rgb{0, 0, 0})));
    SDL_FreeSurface(picture);
}

TEST_P(ImageTest, WrappingStripRunsRoundTheImage) {
    // Column c of the 400-wide strip has colour c, row 1 only (row 0 is another colour).
    auto bytes = make_bmp24(400, 4, [](int x, int y) {
        return y == 0 ? Rgb{8, 8, 8} : unique_colour(x);
    });
    SDL_Surface* strip = load_plain("strip.bmp", bytes, 0);
    ASSERT_NE(strip, nullptr);
    struct Case {
        int scroll;
        std::vector<std::pair<int, int>> screen_x_to_column;
    };
    const Case cases[] = {
        {500, {{0, 100}, {299, 399}, {300, 0}, {319, 19}}},
        {0, {{0, 0}, {319, 319}}},
        {80, {{0, 80}, {319, 399}}},
        {81, {{0, 81}, {318, 399}, {319, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        clear_screen();
        draw_wrapping_strip(strip, 50, 2, c.scroll, 1);
        for (auto [x, column] : c.screen_x_to_column)
            EXPECT_EQ(pixel_at(screen, x, 50), map_rgb(unique_colour(column))) << x;
        // Only two screen rows from 50 are drawn; rows 49 and 52 keep the background.
        EXPECT_EQ(pixel_at(screen, 10, 49), map_rgb(background()));
        EXPECT_EQ(pixel_at(screen, 10, 52), map_rgb(background()));
    }
    clear_screen();
    // A null strip draws nothing.
    draw_wrapping_strip(nullptr, 50, 2, 10, 1);
    EXPECT_EQ(pixel_at(screen, 0, 50), map_rgb(background()));
    SDL_FreeSurface(strip);
}

TEST_P(ImageTest, ResultBannersAndMissingPicturesDrawNothingWhenAbsent) {
    install_archive(SLOT_TITLE, {picture_entry("goverimg", numbered_bmp(20, 10))});
    load_result_images();
    ASSERT_NE(result_images[0], nullptr);
    // Only "goverimg" is installed, so entry 0 loads and entry 1 stays null.
    EXPECT_EQ(result_images[1], nullptr);  // "welldone" is missing
    clear_screen();
    draw_result_image(0, 100, 30, 40, 0);
    EXPECT_EQ(pixel_at(screen, 30, 40), map_rgb(unique_colour(0)));
    EXPECT_EQ(result_images[0]->flags & SDL_SRCALPHA, 0u);
    // With the last argument 1 and 100, alpha becomes 255 - 100 = 155; with 0 as the second
    // argument the alpha flag is cleared again.
    draw_result_image(0, 100, 30, 40, 1);
    EXPECT_NE(result_images[0]->flags & SDL_SRCALPHA, 0u);
    EXPECT_EQ(result_images[0]->format->alpha, 155);
    draw_result_image(0, 0, 30, 40, 1);
    EXPECT_EQ(result_images[0]->flags & SDL_SRCALPHA, 0u);
    clear_screen();
    draw_result_image(1, 0, 30, 40, 0);
    // Entries 1 and 2 and a null faded image must draw nothing and not crash.
    draw_result_image(2, 0, 30, 40, 0);
    draw_faded_image(0, nullptr, 0);
    load_scene_pictures();  // all three missing: no alpha is set on none
    EXPECT_EQ(star_image, nullptr);
    // Nothing drawn since the clear, so pixel (30, 40) is still the background.
    EXPECT_EQ(pixel_at(screen, 30, 40), map_rgb(background()));
}

TEST_P(ImageTest, SkyBackdropLoadsOnlyOnAChange) {
    install_archive(SLOT_BACK1, {picture_entry("clouds_snow", numbered_bmp(8, 8)),
                                 picture_entry("clouds_lava", numbered_bmp(9, 9))});
    EXPECT_EQ(sky_backdrop_index, 0);
    // Index 3 picks "clouds_snow" (8 wide) and index 4 "clouds_lava" (9 wide); the backdrop comes
    // out keyed.
    select_sky_backdrop(3);
    ASSERT_NE(sky_backdrop, nullptr);
    EXPECT_EQ(sky_backdrop->w, 8);
    EXPECT_TRUE(has_key(sky_backdrop));
    SDL_Surface* first = sky_backdrop;
    select_sky_backdrop(3);
    // Asking for the current index keeps the same surface instead of loading it again.
    EXPECT_EQ(sky_backdrop, first);
    select_sky_backdrop(4);
    ASSERT_NE(sky_backdrop, nullptr);
    EXPECT_EQ(sky_backdrop->w, 9);
    select_sky_backdrop(0);
    // Index 0 means no backdrop: the surface is dropped and the index is 0.
    EXPECT_EQ(sky_backdrop, nullptr);
    EXPECT_EQ(sky_backdrop_index, 0);
    select_sky_backdrop(2);  // "clouds_thunder" is not in the archive
    EXPECT_EQ(sky_backdrop, nullptr);
    // A missing picture still records the index, with no surface.
    EXPECT_EQ(sky_backdrop_index, 2);
}
