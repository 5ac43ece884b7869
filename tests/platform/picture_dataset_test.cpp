// The generated data set's pictures go through the game's own loaders and cutters.
#include <unistd.h>

#include "platform/archive.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/picture_fixture.h"
#include "platform/sprites.h"
#include "platform/tileset.h"

using namespace pictest;

namespace {

class DatasetPictureTest : public PictureTest {
   protected:
    void SetUp() override {
        PictureTest::SetUp();
        ASSERT_EQ(chdir(KESTRUNE_RUN_DIR), 0);
        ASSERT_EQ(open_archive(nullptr, SLOT_SPRITES), 0);
        ASSERT_EQ(open_archive(nullptr, SLOT_TITLE), 0);
    }
};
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
    for (int world = 0; world < 7; world++) build_liquid_frames(world);
    EXPECT_EQ(liquid_world, 6);
    load_scene_pictures();
    EXPECT_NE(star_image, nullptr);
    EXPECT_NE(checkpoint_image, nullptr);
}
