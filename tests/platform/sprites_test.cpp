/*
 * Builds a 272 by 432 bitmap in which every pixel has a colour set by its position, and writes it
 * as sprites.bmp before each test. The tests then cut it up with slice_sprite_sheet and check
 * every frame global against the rectangle it must come from: its size, its colour key and its
 * pixels. PICTURE_DEPTHS runs each test at each screen depth it lists. Further tests cover a sheet
 * that is too small, loading the sheet from the sprites archive, and the loading line that grows
 * as start-up and the slicer report progress.
 */
#include "platform/sprites.h"

#include <cstring>
#include <string>

#include "platform/archive.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/picture_fixture.h"
#include "platform/video.h"

using namespace pictest;

namespace {

// Every pixel gets a scattered colour, so a frame cut from the wrong place cannot match.
Rgb scattered_colour(int x, int y) {
    // With x and y non-negative the index stays in 0..15359, so neighbouring pixels get different
    // colours and a frame that is off by even one pixel fails same_pixels.
    return unique_colour((x * 7919 + y * 104729) % 15360);
}

std::vector<uint8_t> sprite_sheet_bmp() {
    return make_bmp24(272, 432, scattered_colour);
}

// Pairs a frame global with the sheet rectangle it must equal. The pointer is copied when
// expected_frames runs, so that call has to come after slicing.
struct Expected {
    std::string what;
    SDL_Surface* frame;
    int x, y, w, h;
};

// The positions are written out here rather than read from the shared layout table, so that
// this test pins that table to the sheet layout the game is built for.
std::vector<Expected> expected_frames() {
    std::vector<Expected> e;
    auto add = [&](std::string what, SDL_Surface* f, int x, int y, int w, int h) {
        e.push_back({std::move(what), f, x, y, w, h});
    };
    const int weather[5][4] = {
        {216, 128, 9, 9}, {225, 128, 3, 6}, {228, 128, 4, 6}, {232, 128, 4, 6}, {216, 112, 16, 16}};
    for (int i = 0; i < 5; i++)
        add("weather " + std::to_string(i), weather_images[i], weather[i][0], weather[i][1],
            weather[i][2], weather[i][3]);
    for (int s = 0; s < 3; s++)
        for (int k = 0; k < 9; k++) {
            std::string at = std::to_string(s) + "/" + std::to_string(k);
            add("player right " + at, player_frames[s][0][k], 24 * k, 48 * s, 24, 24);
            // Left-facing frames sit on the row below and run right to left: k 0 is at x 192 and k
            // 8 is at x 0.
            add("player left " + at, player_frames[s][1][k], 192 - 24 * k, 48 * s + 24, 24, 24);
        }
    add("wheel cursor", wheel_cursor_image, 152, 144, 16, 8);
    const int heights[13] = {0, 18, 18, 13, 22, 17, 16, 22, 13, 16, 24, 24, 24};
    const int rows[13] = {0, 152, 170, 188, 201, 223, 240, 256, 326, 339, 355, 379, 403};
    // Enemy rows stack with no gaps. Kind 1 starts at 152 and is 18 high, so kind 2 starts at 170.
    // Kind 7 ends at 278, where the three 16-high power-up rows begin, and kind 8 follows at 326.
    for (int kind = 1; kind <= 12; kind++)
        for (int k = 0; k < (kind == 7 ? 8 : 10); k++)
            add("enemy " + std::to_string(kind) + "/" + std::to_string(k), enemy_frames[kind][k],
                24 * k, rows[kind], 24, heights[kind]);
    // Two power-ups share each row: i 3 takes the right half of row 294, at x 96 + 24k.
    for (int i = 0; i < 6; i++)
        for (int k = 0; k < 4; k++)
            add("power-up " + std::to_string(i) + "/" + std::to_string(k), powerup_frames[i][k],
                (i % 2) * 96 + 24 * k, 278 + 16 * (i / 2), 18, 16);
    add("ruby", ruby_image, 0, 144, 8, 8);
    add("shot", shot_image, 12, 144, 8, 8);
    for (int k = 0; k < 6; k++)
        add("hud icon " + std::to_string(k), hud_icons[k], 200 + 8 * k, 144, 8, 8);
    for (int k = 0; k < 4; k++)
        add("dust " + std::to_string(k), dust_frames[k], 192 - 8 * k, 144, 8, 8);
    // Sparkles and impacts share column 248 and are laid out upward: sparkle 5 is at y 0 and
    // impact 7 is at y 96.
    for (int k = 0; k < 6; k++)
        add("sparkle " + std::to_string(k), sparkle_frames[k], 248, 80 - 16 * k, 16, 16);
    for (int k = 0; k < 8; k++)
        add("impact " + std::to_string(k), impact_frames[k], 248, 208 - 16 * k, 16, 16);
    for (int k = 0; k < 6; k++)
        add("popup " + std::to_string(k), popup_images[k], 24 + 16 * k, 144, 16, 8);
    add("popup 6", popup_images[6], 120, 144, 32, 8);
    add("popup 7", popup_images[7], 236, 128, 6, 8);
    add("popup 8", popup_images[8], 236, 136, 6, 8);
    add("hud piece", hud_piece_image, 192, 264, 42, 8);
    return e;
}

class SpriteTest : public PictureTest {
   protected:
    void SetUp() override {
        PictureTest::SetUp();
        write_bytes("sprites.bmp", sprite_sheet_bmp());
    }
};
PICTURE_DEPTHS(SpriteTest);

}  // namespace

TEST_P(SpriteTest, EveryFrameComesFromItsPlaceOnTheSheet) {
    // A second load of the same file serves as the comparison copy, and the slicer gets a load of
    // its own.
    SDL_Surface* reference = load_bitmap(-1, "sprites.bmp", 1);
    ASSERT_NE(reference, nullptr);
    slice_sprite_sheet(load_bitmap(-1, "sprites.bmp", 1));
    int bpp = screen->format->BytesPerPixel;
    EXPECT_EQ(get_pixel(colour_key_pixel, bpp), colour_key);
    for (const Expected& f : expected_frames()) {
        SCOPED_TRACE(f.what);
        ASSERT_NE(f.frame, nullptr);
        EXPECT_EQ(f.frame->w, f.w);
        EXPECT_EQ(f.frame->h, f.h);
        EXPECT_TRUE(has_key(f.frame));
        EXPECT_EQ(f.frame->format->colorkey, colour_key);
        EXPECT_TRUE(same_pixels(f.frame, reference, f.x, f.y));
    }
    // Kind 7 has only 8 frames and index 0 is no enemy kind, so these slots must stay null.
    EXPECT_EQ(enemy_frames[7][8], nullptr);
    EXPECT_EQ(enemy_frames[7][9], nullptr);
    for (SDL_Surface* frame : enemy_frames[0]) EXPECT_EQ(frame, nullptr);
    SDL_FreeSurface(reference);
}

TEST_P(SpriteTest, ASheetTooSmallLeavesTheMissingPartsTransparent) {
    write_bytes("small.bmp", make_bmp24(100, 100, scattered_colour));
    SDL_Surface* reference = load_bitmap(-1, "small.bmp", 1);
    // Many of the rectangles lie partly or wholly outside a 100 by 100 sheet, yet each frame must
    // still exist and agree with the small reference wherever same_pixels compares.
    slice_sprite_sheet(load_bitmap(-1, "small.bmp", 1));
    for (const Expected& f : expected_frames()) {
        SCOPED_TRACE(f.what);
        ASSERT_NE(f.frame, nullptr);
        EXPECT_TRUE(same_pixels(f.frame, reference, f.x, f.y));
    }
    SDL_FreeSurface(reference);
}

TEST_P(SpriteTest, SheetComesFromTheSpritesArchive) {
    EXPECT_EQ(load_sprite_sheet(), nullptr);  // no archive at all
    std::vector<uint8_t> bytes = sprite_sheet_bmp();
    install_archive(SLOT_SPRITES, {picture_entry("sprites", bytes)});
    SDL_Surface* sheet = load_sprite_sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->w, 272);
    EXPECT_TRUE(has_key(sheet));
    SDL_FreeSurface(sheet);
}

TEST_P(SpriteTest, LoadingLineGrowsToLoadingAndTenDots) {
    // Font cell (x/8, y/8) gets colour (y/8)*16 + x/8, so glyph c is drawn in unique_colour(c -
    // 32) and a single pixel shows which character was drawn.
    install_archive(SLOT_SPRITES, {picture_entry("font", make_bmp24(128, 48, [](int x, int y) {
                                                     return unique_colour((y / 8) * 16 + x / 8);
                                                 }))});
    load_small_font();
    make_overlay_surfaces();
    clear_screen();
    show_loading_progress();
    EXPECT_STREQ(loading_text, "Loading");
    EXPECT_EQ(pixel_at(screen, 0, 0), 0u);  // black_surface covered the screen
    EXPECT_EQ(pixel_at(screen, 134, 112), map_rgb(unique_colour('L' - 32)));
    // The slicer adds four steps, start-up the other six.
    slice_sprite_sheet(load_bitmap(-1, "sprites.bmp", 1));
    // 7 letters plus one dot for each of the four slicer steps gives 11, and six more calls bring
    // it to 17.
    EXPECT_EQ(loading_len, 11);
    for (int i = 0; i < 6; i++) show_loading_progress();
    EXPECT_STREQ(loading_text, "Loading..........");
    EXPECT_EQ(loading_len, 17);
    const char* line = "Loading..........";
    // The 17 glyphs span x 92 to 227, centred on 160. Each glyph is probed 3 pixels into its cell
    // on row 113, and the pixels just left, right, above and below the line must stay black.
    for (int i = 0; i < 17; i++) {
        EXPECT_EQ(pixel_at(screen, 92 + 8 * i + 3, 113), map_rgb(unique_colour(line[i] - 32)))
            << "glyph " << i;
    }
    EXPECT_EQ(pixel_at(screen, 91, 113), 0u);
    EXPECT_EQ(pixel_at(screen, 92 + 8 * 17, 113), 0u);
    EXPECT_EQ(pixel_at(screen, 100, 109), 0u);
    EXPECT_EQ(pixel_at(screen, 100, 118), 0u);
}
