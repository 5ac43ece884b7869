// The generated data set's pictures go through the game's own loaders and cutters.
#include <unistd.h>

#include <cstdio>

#include "platform/archive.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/picture_fixture.h"
#include "platform/sprites.h"
#include "platform/tileset.h"

using namespace pictest;

namespace {

// After PictureTest's scratch directory and video mode, moves into the run directory and opens the
// sprite and title archives with no name given, so the shipped data set is read instead of
// archives the fixture writes.
class DatasetPictureTest : public PictureTest {
   protected:
    void SetUp() override {
        PictureTest::SetUp();
        ASSERT_EQ(chdir(KESTRUNE_RUN_DIR), 0);
        ASSERT_EQ(open_archive(nullptr, SLOT_SPRITES), 0);
        ASSERT_EQ(open_archive(nullptr, SLOT_TITLE), 0);
    }
};
// Runs each test once per parameter, which PictureTest::SetUp uses as the screen's bits per pixel.
PICTURE_DEPTHS(DatasetPictureTest);

}  // namespace

TEST_P(DatasetPictureTest, FontsSpritesAndLiquidsLoadAndCut) {
    load_small_font();
    load_big_font();
    EXPECT_GE(count_frames(font_glyphs[0]), 95);  // space to '~'
    EXPECT_GE(count_frames(font_glyphs[3]), 45);
    SDL_Surface* sheet = load_bitmap(SLOT_SPRITES, "sprites", 1);
    ASSERT_NE(sheet, nullptr);
    EXPECT_GE(sheet->w, 264);
    EXPECT_GE(sheet->h, 427);
    slice_sprite_sheet(sheet);
    EXPECT_NE(hud_piece_image, nullptr);
    // Builds the liquid frames for worlds 0 to 6; liquid_world is then expected to be the last one
    // built, 6.
    for (int world = 0; world < 7; world++) build_liquid_frames(world);
    EXPECT_EQ(liquid_world, 6);
    load_scene_pictures();
    EXPECT_NE(star_image, nullptr);
    EXPECT_NE(checkpoint_image, nullptr);
    EXPECT_NE(scroll_strip_image, nullptr);
    load_result_images();
    EXPECT_NE(result_images[0], nullptr);
    EXPECT_NE(result_images[1], nullptr);
}

TEST_P(DatasetPictureTest, EveryWorldsTilesAndSkyLoad) {
    // Tiles and the first backdrop archive are opened only in this test.
    ASSERT_EQ(open_archive(nullptr, SLOT_TILES), 0);
    ASSERT_EQ(open_archive(nullptr, SLOT_BACK1), 0);
    for (int slot = 0; slot < TILESET_SLOT_COUNT; slot++) {
        SCOPED_TRACE(slot);
        char name[32];
        std::snprintf(name, sizeof name, "world%d_tiles", slot + 1);
        load_tileset(slot, SLOT_TILES, name);
        EXPECT_TRUE(tileset_built(slot));
        // After loading, a rotated sprite must exist while the slot's tile sheet is expected to be
        // gone.
        EXPECT_NE(rotated_sprites[slot][2][7], nullptr);
        EXPECT_EQ(tile_sheets[slot], nullptr);
    }
    // Starts at 1; backdrop index 0 is not selected here.
    for (int sky = 1; sky < BACKDROP_COUNT; sky++) {
        select_sky_backdrop(sky);
        EXPECT_NE(sky_backdrop, nullptr) << backdrop_names[sky];
    }
}
