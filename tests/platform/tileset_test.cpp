/*
 * Checks that cutting a 320x128 tile sheet fills each world slot's pattern frames, animated tile
 * frames and plain, object and special tile images from fixed places on the sheet. It also checks
 * that freeing empties a slot, that small sprites turn in eighth steps, and that liquid frames
 * follow wave formulas over a 64x64 texture. The fixture writes a sheet of scattered colours,
 * loads it once as a reference surface, and compares each built image against a region of that
 * reference with same_pixels. LiquidTest adds an archive holding water and lava textures, and
 * liquid_world records which world's liquid was last drawn.
 */
#include "platform/tileset.h"

#include <unistd.h>

#include <string>

#include "platform/archive.h"
#include "platform/image.h"
#include "platform/picture_fixture.h"
#include "platform/sprites.h"
#include "platform/trig_tables.h"
#include "platform/video.h"

using namespace pictest;

namespace {

Rgb scattered_colour(int x, int y) {
    // Mixes x and y with two large multipliers so that neighbouring pixels get different indices,
    // e.g. (1,0) gives 7919 and (0,1) gives 104729 % 15360 = 12569.
    return unique_colour((x * 7919 + y * 104729) % 15360);
}

// A tile sheet with one magenta pixel in plain tile 5.
std::vector<uint8_t> tile_sheet_bmp() {
    // Pixel (42,3) lies in column 42/8 = 5 and row 3/8 = 0 of the 40-tile-wide grid, so it falls
    // in plain tile 0*40 + 5 = 5.
    return make_bmp24(320, 128, [](int x, int y) {
        return (x == 42 && y == 3) ? Rgb{255, 0, 255} : scattered_colour(x, y);
    });
}

class TilesetTest : public PictureTest {
   protected:
    void SetUp() override {
        PictureTest::SetUp();
        write_bytes("tiles.bmp", tile_sheet_bmp());
        // Loaded with the same arguments as cut_slot, so the reference and the cut images share
        // one pixel format and can be compared byte for byte.
        reference = load_bitmap(-1, "tiles.bmp", 1);
        ASSERT_NE(reference, nullptr);
        // Fills colour_key from colour_key_pixel at the screen's bytes per pixel, so that border
        // and key checks compare against the value for the depth under test.
        put_pixel(colour_key, colour_key_pixel, screen->format->BytesPerPixel);
    }
    void TearDown() override {
        // reference is null when the ASSERT in SetUp failed, so the free is guarded.
        if (reference) SDL_FreeSurface(reference);
        PictureTest::TearDown();
    }
    void cut_slot(int slot) {
        // The sheet must sit in tile_sheets[slot] before cut_tileset and build_rotated_sprites
        // read it. Freeing it and setting it to null afterwards shows that the built images
        // outlive the sheet surface.
        tile_sheets[slot] = load_bitmap(-1, "tiles.bmp", 1);
        cut_tileset(slot);
        build_rotated_sprites(slot);
        SDL_FreeSurface(tile_sheets[slot]);
        tile_sheets[slot] = nullptr;
    }
    SDL_Surface* reference = nullptr;
};
// Runs each TEST_P of this fixture once for each depth the macro supplies.
PICTURE_DEPTHS(TilesetTest);

// Where frame j of a pattern with first code c lies on the tile sheet.
void pattern_origin(int c, int j, int* x, int* y) {
    // Animated patterns 60 to 63 sit in row 72, 8 pixels apart, with frames 32 apart; e.g. c = 61
    // and j = 2 gives x = 168 + 64 = 232. Codes 43, 45 and 106 to 109 have their own strips, and
    // any other code indexes the 40-wide grid: c = 85 gives (40, 16).
    if (c >= 60 && c <= 63) {
        *x = 160 + 8 * (c - 60) + 32 * j;
        *y = 72;
    } else if (c == 43) {
        *x = 16 * j;
        *y = 72;
    } else if (c == 45) {
        *x = 96 + 24 * j;
        *y = 48;
    } else if (c >= 106 && c <= 109) {
        *x = 96 + 8 * (c - 106) + 32 * j;
        *y = 64;
    } else {
        *x = (c % 40) * 8;
        *y = (c / 40) * 8;
    }
}

// Linear search that returns the first pattern matching both first code and width, or -1 when none
// does.
int find_pattern(int slot, int first_code, int width) {
    for (int p = 0; p < BLOCK_PATTERN_COUNT; p++)
        if (block_patterns[slot][p].first_code == first_code &&
            block_patterns[slot][p].width == width)
            return p;
    return -1;
}

}  // namespace

TEST_P(TilesetTest, EveryWorldIsCutFromItsPlacesOnTheSheet) {
    // Cuts every slot in turn from the same sheet, so every world must land on identical
    // positions.
    for (int slot = 0; slot < TILESET_SLOT_COUNT; slot++) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        cut_slot(slot);
        const TilesetSlot& set = tileset_slots[slot];
        for (int p = 0; p < BLOCK_PATTERN_COUNT; p++) {
            const BlockPattern& pattern = block_patterns[slot][p];
            SCOPED_TRACE("pattern " + std::to_string(p));
            // A first code of 0 marks an unused pattern, which must have no frame array.
            if (pattern.first_code == 0) {
                EXPECT_EQ(set.pattern_frames[p], nullptr);
                continue;
            }
            ASSERT_NE(set.pattern_frames[p], nullptr);
            for (int j = 0; j < pattern.frames; j++) {
                SDL_Surface* frame = set.pattern_frames[p][j];
                ASSERT_NE(frame, nullptr);
                // Pattern sizes are in 8-pixel cells, so a width of 4 means a 32-pixel frame.
                EXPECT_EQ(frame->w, pattern.width * 8);
                EXPECT_EQ(frame->h, pattern.height * 8);
                int x, y;
                pattern_origin(pattern.first_code, j, &x, &y);
                EXPECT_TRUE(same_pixels(frame, reference, x, y)) << "frame " << j;
            }
        }
        for (int k = 0; k < ANIM_TILE_COUNT; k++)
            for (int f = 0; f < ANIM_TILE_FRAMES; f++) {
                SDL_Surface* frame = set.anim_tile_frames[k][f];
                // Animated tile k, frame f lies on the same row-72 layout as patterns 60 to 63: 8
                // pixels per tile, with frames 32 apart.
                EXPECT_TRUE(same_pixels(frame, reference, 160 + 8 * k + 32 * f, 72));
                EXPECT_TRUE(has_key(frame));
            }
        for (int i = 0; i < PLAIN_TILE_COUNT; i++)
            EXPECT_TRUE(same_pixels(tile_images[slot][i], reference, (i % 40) * 8, (i / 40) * 8))
                << i;
        for (int i = 0; i < OBJECT_TILE_COUNT; i++) {
            // Object tiles are one row of 8-pixel cells at y = 64 and must carry the colour key.
            EXPECT_TRUE(same_pixels(object_tile_images[slot][i], reference, 8 * i, 64));
            EXPECT_TRUE(has_key(object_tile_images[slot][i]));
        }
        // The 24 special tiles are two rows of 12 at y = 48 and y = 56; only the second dozen is
        // checked for a key.
        for (int i = 0; i < 12; i++) {
            EXPECT_TRUE(same_pixels(special_tile_images[slot][i], reference, 8 * i, 48));
            EXPECT_TRUE(same_pixels(special_tile_images[slot][12 + i], reference, 8 * i, 56));
            EXPECT_TRUE(has_key(special_tile_images[slot][12 + i]));
        }
        // Plain tiles take the faster unkeyed blit unless they hold magenta.
        EXPECT_TRUE(has_key(tile_images[slot][5]));
        // Tile 6 holds no magenta in this sheet, so it must stay unkeyed.
        EXPECT_FALSE(has_key(tile_images[slot][6]));
    }
    // Checked after the loop: cutting later slots must leave slot 0 built.
    EXPECT_TRUE(tileset_built(0));
}

TEST_P(TilesetTest, AnimatedBlockColumnsLineUp) {
    cut_slot(0);
    // Pattern 60 is four columns wide, and pattern 61 is its second column on its own.
    int wide = find_pattern(0, 60, 4), column = find_pattern(0, 61, 1);
    ASSERT_GE(wide, 0);
    ASSERT_GE(column, 0);
    for (int j = 0; j < 4; j++) {
        SCOPED_TRACE(j);
        SDL_Surface* frame = tileset_slots[0].pattern_frames[wide][j];
        // 32x16 is four cells across and two down.
        EXPECT_EQ(frame->w, 32);
        EXPECT_EQ(frame->h, 16);
        EXPECT_TRUE(same_pixels(frame, reference, 160 + 32 * j, 72));
        EXPECT_TRUE(
            same_pixels(tileset_slots[0].pattern_frames[column][j], reference, 168 + 32 * j, 72));
        EXPECT_TRUE(
            same_pixels(tileset_slots[0].anim_tile_frames[2][j], reference, 176 + 32 * j, 72));
    }
}

TEST_P(TilesetTest, FreeingClearsTheSlotAndASecondFreeDoesNothing) {
    // Two slots are cut so the test can show that freeing slot 4 leaves slot 2 untouched.
    cut_slot(2);
    cut_slot(4);
    ASSERT_TRUE(tileset_built(2));
    free_tileset(4);
    free_rotated_sprites(4);
    EXPECT_FALSE(tileset_built(4));
    for (SDL_Surface** frames : tileset_slots[4].pattern_frames) EXPECT_EQ(frames, nullptr);
    for (SDL_Surface** frames : tileset_slots[4].anim_tile_frames) EXPECT_EQ(frames, nullptr);
    for (SDL_Surface* tile : tile_images[4]) EXPECT_EQ(tile, nullptr);
    for (SDL_Surface* tile : special_tile_images[4]) EXPECT_EQ(tile, nullptr);
    for (SDL_Surface* tile : object_tile_images[4]) EXPECT_EQ(tile, nullptr);
    // One rotated sprite entry is sampled as a sign that free_rotated_sprites cleared the slot.
    EXPECT_EQ(rotated_sprites[4][2][7], nullptr);
    // A second free on an emptied slot must do nothing, not even touch slot 2.
    free_tileset(4);
    free_rotated_sprites(4);
    EXPECT_TRUE(tileset_built(2));
    EXPECT_NE(tile_images[2][0], nullptr);
}

TEST_P(TilesetTest, MissingSheetBuildsNothing) {
    // tile_sheets[3] was never loaded, so neither cut nor rotation has anything to work from.
    cut_tileset(3);
    build_rotated_sprites(3);
    EXPECT_FALSE(tileset_built(3));
    EXPECT_EQ(tile_images[3][0], nullptr);
    EXPECT_EQ(rotated_sprites[3][0][0], nullptr);
    load_tileset(3, SLOT_TILES, "world4_tiles");  // archive not open
    EXPECT_FALSE(tileset_built(3));
    // Slot numbers out of range must be ignored; the test passes as long as these calls return.
    cut_tileset(-1);
    cut_tileset(8);
}

TEST_P(TilesetTest, SmallSpritesTurnClockwiseInEighthSteps) {
    cut_slot(1);
    for (int n = 0; n < ROTATED_SPRITE_COUNT; n++) {
        SCOPED_TRACE("sprite " + std::to_string(n));
        SDL_Surface* const* turns = rotated_sprites[1][n];
        SDL_Surface* base = turns[0];
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->w, 12);
        EXPECT_EQ(base->h, 12);
        // The sheet's 8x8 cell at (8 + 8n, 0) with a transparent border of 2.
        for (int y = 0; y < 12; y++)
            for (int x = 0; x < 12; x++) {
                // The 8x8 cell is centred in the 12x12 image, with 2 pixels of key on each side.
                bool inside = x >= 2 && x < 10 && y >= 2 && y < 10;
                uint32_t want = inside ? pixel_at(reference, 8 + 8 * n + x - 2, y - 2) : colour_key;
                ASSERT_EQ(pixel_at(base, x, y), want) << x << "," << y;
            }
        for (int r = 0; r < ROTATION_COUNT; r++) {
            ASSERT_NE(turns[r], nullptr);
            EXPECT_TRUE(has_key(turns[r]));
            // Each turn keys on the same colour_key, and the centre pixel (6,6) stays fixed under
            // rotation.
            EXPECT_EQ(turns[r]->format->colorkey, colour_key);
            EXPECT_EQ(pixel_at(turns[r], 6, 6), pixel_at(base, 6, 6)) << r;
        }
        // A quarter turn: a point (dx, dy) from the centre moves to (-dy, dx).
        for (int y = 0; y < 12; y++)
            for (int x = 0; x < 12; x++) {
                // The quarter turn draws (x,y) from base (y, 12 - x), e.g. (7,6) reads base (6,5).
                // At x = 0 the source row is 12, outside the image, so the result is key.
                int sx = 6 + (y - 6), sy = 6 - (x - 6);
                uint32_t want = (sy < 12) ? pixel_at(base, sx, sy) : colour_key;
                ASSERT_EQ(pixel_at(turns[2], x, y), want) << x << "," << y;
                // Half a turn mirrors both axes about 6, so row 0 and column 0 read from 12 and
                // come out as key.
                int hx = 12 - x, hy = 12 - y;  // half a turn
                want = (hx < 12 && hy < 12) ? pixel_at(base, hx, hy) : colour_key;
                ASSERT_EQ(pixel_at(turns[4], x, y), want) << x << "," << y;
            }
        EXPECT_EQ(pixel_at(turns[2], 7, 6), pixel_at(base, 6, 5));  // one above lands one right
        EXPECT_EQ(pixel_at(turns[4], 6, 7), pixel_at(base, 6, 5));  // and half round, one below
        // An eighth turn takes the pixel one above the centre up and to the right.
        EXPECT_EQ(pixel_at(turns[1], 6, 5), pixel_at(base, 5, 5));
        // The corner of an eighth-turned square falls outside the rotated content, so it shows
        // key.
        EXPECT_EQ(pixel_at(turns[1], 0, 0), colour_key);
    }
}

namespace {

// seed shifts x so that water and lava textures differ; size lets a test make a texture too small
// for the frames.
std::vector<uint8_t> liquid_bmp(int seed, int size = 64) {
    return make_bmp24(size, size, [seed](int x, int y) { return scattered_colour(x + seed, y); });
}

class LiquidTest : public TilesetTest {
   protected:
    void SetUp() override {
        TilesetTest::SetUp();
        install_archive(SLOT_SPRITES, {picture_entry("water", liquid_bmp(0)),
                                       picture_entry("lava", liquid_bmp(100))});
        water = load_bitmap(SLOT_SPRITES, "water", 0);
        lava = load_bitmap(SLOT_SPRITES, "lava", 0);
    }
    void TearDown() override {
        if (water) SDL_FreeSurface(water);
        if (lava) SDL_FreeSurface(lava);
        TilesetTest::TearDown();
    }
    // Checks frame f against the texture by the wave formulas, and its strip's line colour.
    void expect_frame(SDL_Surface* texture, int f, Rgb line) {
        SCOPED_TRACE("frame " + std::to_string(f));
        // phase steps 32 entries per frame through the 512-entry tables.
        int phase = 32 * f;
        uint32_t line_pixel = map_rgb(line), black = map_rgb({0, 0, 0});
        for (int x = 0; x < 96; x += 5) {
            // Column x's vertical offset t; taking x % 64 tiles the 64-wide texture across the
            // 96-wide frame.
            int t = (sine_table[(phase + 8 * (x % 64)) % 512] +
                     cosine_table[(phase + 16 * (x % 64)) % 512]) >>
                    10;
            for (int y = 0; y < 96; y += 7) {
                int s = sine_table[(phase + 8 * (y % 64)) % 512];
                // Divides by 512 rounding toward minus infinity: s = 600 gives 1, s = -1 gives -1,
                // s = -513 gives -2.
                int sway = s >= 0 ? s / 512 : -((-s + 511) / 512);
                // The double modulo keeps tx in 0..63 when sway is negative, e.g. x = 0 and sway =
                // -5 gives 61.
                int tx = ((x + 2 + sway) % 64 + 64) % 64, ty = (y + t + 2) % 64;
                ASSERT_EQ(pixel_at(liquid_frames[f], x, y), pixel_at(texture, tx, ty))
                    << x << "," << y;
            }
            // Strips are only 72 pixels wide, so later columns have no strip to check.
            if (x >= 72) continue;
            for (int y = 0; y < 8; y++) {
                // Rows above t + 2 hold the key, row t + 2 holds the line colour, and rows below
                // it are black.
                uint32_t want = y < t + 2 ? colour_key : (y == t + 2 ? line_pixel : black);
                ASSERT_EQ(pixel_at(liquid_strips[f], x, y), want) << x << "," << y;
            }
        }
    }
    SDL_Surface* water = nullptr;
    SDL_Surface* lava = nullptr;
};
PICTURE_DEPTHS(LiquidTest);

}  // namespace

TEST_P(LiquidTest, FramesFollowTheWavesOfTheTexture) {
    // No liquid has been built yet, which the code marks with -1.
    EXPECT_EQ(liquid_world, -1);
    build_liquid_frames(0);
    EXPECT_EQ(liquid_world, 0);
    for (int f = 0; f < LIQUID_FRAME_COUNT; f++) {
        ASSERT_NE(liquid_frames[f], nullptr);
        EXPECT_EQ(liquid_frames[f]->w, 96);
        EXPECT_FALSE(has_key(liquid_frames[f]));
        EXPECT_EQ(liquid_strips[f]->w, 72);
        EXPECT_EQ(liquid_strips[f]->h, 8);
        EXPECT_TRUE(has_key(liquid_strips[f]));
        EXPECT_EQ(liquid_strips[f]->format->colorkey, map_rgb({0, 0, 0}));
        expect_frame(water, f, {0, 0, 224});
    }
    // Phase 0, column 0: the wave is at 1, so the line is row 3.
    EXPECT_EQ(pixel_at(liquid_strips[0], 0, 2), colour_key);
    EXPECT_EQ(pixel_at(liquid_strips[0], 0, 3), map_rgb({0, 0, 224}));
    EXPECT_EQ(pixel_at(liquid_strips[0], 0, 4), map_rgb({0, 0, 0}));
    ASSERT_NE(liquid_key_surface, nullptr);
    EXPECT_EQ(liquid_key_surface->w, 8);
    EXPECT_EQ(liquid_key_surface->format->colorkey, colour_key);
}

TEST_P(LiquidTest, RebuiltOnlyWhenTheLiquidChanges) {
    build_liquid_frames(0);
    // The frame pointer is kept to show later that rebuilds draw into the same surface.
    SDL_Surface* frame = liquid_frames[5];
    uint32_t marker = map_rgb({8, 8, 8});
    // A marker fill shows whether a later build redraws the frame.
    SDL_FillRect(frame, nullptr, marker);
    build_liquid_frames(5);  // water again: nothing is redrawn
    EXPECT_EQ(liquid_world, 5);
    EXPECT_EQ(pixel_at(frame, 10, 10), marker);
    build_liquid_frames(3);  // lava: every frame redrawn in place, with a dark red line
    EXPECT_EQ(liquid_world, 3);
    EXPECT_EQ(liquid_frames[5], frame);
    for (int f = 0; f < LIQUID_FRAME_COUNT; f++) expect_frame(lava, f, {128, 0, 0});
    // Returning to water must redraw over the lava.
    build_liquid_frames(0);
    expect_frame(water, 5, {0, 0, 224});
}

TEST_P(LiquidTest, MissingOrSmallTexturesAreFatal) {
    // Reinstalls the archive with no cave entry and a sand texture of only 32x32.
    install_archive(SLOT_SPRITES, {picture_entry("water", liquid_bmp(0)),
                                   picture_entry("sand", liquid_bmp(0, 32))});
    EXPECT_EXIT(
        {
            dup2(2, 1);
            build_liquid_frames(2);
        },
        ::testing::ExitedWithCode(1), "Unable to load bitmap: cave\n");
    EXPECT_EXIT(
        {
            dup2(2, 1);
            build_liquid_frames(4);
        },
        ::testing::ExitedWithCode(1), "Unable to load bitmap: sand\n");
}
