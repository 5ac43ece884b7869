// Setting a boss up from small synthetic sheets: its frames, its place and its numbers, and
// the fatal message for a missing or misshapen picture.
#include <unistd.h>

#include <cstring>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "platform/archive.h"
#include "platform/image.h"
#include "platform/picture_fixture.h"

using namespace pictest;

namespace {

// Every frame of a sheet in its own colour: frame i is unique_colour(i).
std::vector<uint8_t> numbered_sheet(int frame_w, int frame_h, int columns, int rows) {
    // Each pixel takes the colour of its frame number, which is the row (y / frame_h) times
    // columns plus the column (x / frame_w). For example, with 80-pixel frames four to a row,
    // pixel (100, 170) is in row 2, column 1, so it gets frame 9's colour.
    return make_bmp24(columns * frame_w, rows * frame_h, [=](int x, int y) {
        return unique_colour((y / frame_h) * columns + x / frame_w);
    });
}

// Frames are 80 by 80, four to a row. The default 8 rows give the 32 frames the first test checks,
// and rows = 7 gives the sheet that is one row short in the fatal cases.
std::vector<uint8_t> arena_boss_sheet(int rows = 8) {
    return numbered_sheet(80, 80, 4, rows);
}

// Eight columns by six rows of 120-pixel frames make 48 frames, so frame 47 is the last one and
// (60, 60) is its centre.
std::vector<uint8_t> rivudi_sheet() {
    return numbered_sheet(120, 120, 8, 6);
}

// One row of eight 96-pixel frames, where frame i is unique_colour(i), as the wave loop checks.
std::vector<uint8_t> wave_sheet() {
    return numbered_sheet(96, 96, 8, 1);
}

class BossSetupTest : public PictureTest {
   protected:
    // Releases whatever setup_boss loaded before the base fixture's own teardown runs.
    void TearDown() override {
        free_boss_graphics();
        PictureTest::TearDown();
    }
};

PICTURE_DEPTHS(BossSetupTest);

}  // namespace

TEST_P(BossSetupTest, TheFirstBossStandsAtTheRightOfItsArenaFacingLeft) {
    install_archive(SLOT_BOSS, {picture_entry("boss0", arena_boss_sheet())});
    // This position selects boss 0, as the next assertion checks.
    level_position = 8;
    setup_boss();
    ASSERT_EQ(boss_index, 0);
    // The count is 16, yet all 32 sheet frames are expected to be loaded and index 32 to be null.
    // Pixel (40, 40) is the centre of an 80-pixel frame, and its colour shows which sheet frame
    // each surface came from.
    ASSERT_EQ(boss_frame_count, 16);
    for (int i = 0; i < 32; i++) {
        ASSERT_NE(boss_frames[i], nullptr) << i;
        EXPECT_EQ(pixel_at(boss_frames[i], 40, 40), map_rgb(unique_colour(i))) << i;
        EXPECT_TRUE(has_key(boss_frames[i])) << i;
    }
    EXPECT_EQ(boss_frames[32], nullptr);
    EXPECT_EQ(boss_weapon_frames, nullptr);
    EXPECT_EQ(boss_mask_set, &boss_hit_masks[0]);
    // The whole state is compared byte for byte. fine_x is 16 times x (240 * 16 = 3840), and the
    // streamed fields only make a failure readable.
    const BossState want = {240, 144, 240 * 16, 144, 1, 0, 1, 0, 0, 96, 80, 80, 0};
    EXPECT_EQ(std::memcmp(&boss, &want, sizeof want), 0)
        << boss.x << " " << boss.y << " " << boss.fine_x << " " << boss.home_y;
    EXPECT_EQ(boss_health_bar, 96);
    // The threshold is 24 below the starting bar of 96.
    EXPECT_EQ(boss_phase_threshold, 72);
    EXPECT_EQ(boss_anim_timer, 1);
    EXPECT_EQ(boss_substate, 0);
}

TEST_P(BossSetupTest, TheLastBossWaitsAtTheStartOfItsChaseWithItsWave) {
    install_archive(SLOT_BOSS, {picture_entry("boss6", rivudi_sheet())});
    install_archive(SLOT_SPRITES, {picture_entry("wave", wave_sheet())});
    // All three positions, including one far beyond the others, are expected to give boss 6.
    // boss_aggression is zeroed on each pass, so 36 is what setup_boss sets rather than a sum over
    // passes.
    for (int position : {62, 69, 500}) {
        SCOPED_TRACE(position);
        level_position = position;
        boss_aggression = 0;
        setup_boss();
        ASSERT_EQ(boss_index, 6);
        ASSERT_EQ(boss_frame_count, 24);
        // Frame 47 is the last of the 48. The wave frames are sampled at (50, 50), inside their
        // 96-pixel frames.
        EXPECT_EQ(pixel_at(boss_frames[47], 60, 60), map_rgb(unique_colour(47)));
        for (int i = 0; i < WAVE_FRAME_COUNT; i++) {
            ASSERT_NE(wave_frames[i], nullptr);
            EXPECT_EQ(pixel_at(wave_frames[i], 50, 50), map_rgb(unique_colour(i)));
        }
        EXPECT_EQ(boss.x, 0);
        EXPECT_EQ(boss.fine_x, 0);
        EXPECT_EQ(boss.home_y, 0);
        EXPECT_EQ(boss.y, 72);
        EXPECT_EQ(boss_aggression, 36);
        EXPECT_EQ(boss.hit_points, 64);
        EXPECT_EQ(boss_phase_threshold, 48);
        EXPECT_EQ(boss.attack_timer, 50);
    }
}

TEST_P(BossSetupTest, ZuravsWeaponSlidesItsTextureThroughItsShape) {
    // A texture whose every column has its own colour.
    install_archive(SLOT_BOSS, {picture_entry("boss1", arena_boss_sheet()),
                                picture_entry("boss1w", make_bmp24(128, 20, [](int x, int y) {
                                                  // The texture is 128 by 20. Even rows hold colour x
                                                  // and odd rows hold x + 200, so a sampled colour
                                                  // gives both the texture column and the row parity.
                                                  return unique_colour(x + 200 * (y % 2));
                                              }))});
    level_position = 17;
    setup_boss();
    ASSERT_EQ(boss_index, 1);
    // Forty weapon frames are expected, each 64 by 44.
    ASSERT_EQ(count_frames(boss_weapon_frames), 40);
    for (int f : {0, 17, 39}) {
        SDL_Surface* frame = boss_weapon_frames[f];
        EXPECT_EQ(frame->w, 64);
        EXPECT_EQ(frame->h, 44);
        EXPECT_EQ(pixel_at(frame, 0, 0), colour_key) << "outside the shape";
        // boss1_weapon_pixel takes (frame, row, column), so this checks that row 22, column 32 is
        // inside the shape before its colour is tested. Frame f shows texture column f + 32, so
        // the texture moves one column per frame. Row 22 mod 20 is 2, which is even and gives no
        // +200; row 23 gives 3, which is odd.
        ASSERT_EQ(boss1_weapon_pixel(f, 22, 32), 255);
        EXPECT_EQ(pixel_at(frame, 32, 22), map_rgb(unique_colour(f + 32)))
            << "texture row 22 mod 20";
        EXPECT_EQ(pixel_at(frame, 32, 23), map_rgb(unique_colour(f + 32 + 200)));
    }
    // The rim is a blue edge between the texture and the outside.
    int rim = 0;
    // Counts the values on row 22 of frame 5 that are neither 0 (outside) nor 255 (texture).
    for (int c = 0; c < 64; c++) {
        const int v = boss1_weapon_pixel(5, 22, c);
        if (v != 0 && v != 255) rim++;
    }
    EXPECT_GE(rim, 2);
    EXPECT_LE(rim, 6);
}

// Position 26 selects boss 2 and 17 selects boss 1, going by the picture names in the expected
// messages. Every case must exit with code 1 and print its message.
TEST_P(BossSetupTest, AMissingOrMisshapenPictureIsFatal) {
    struct Case {
        const char* what;
        int position;
        std::vector<ZdaEntry> boss_archive;
        const char* message;
    };
    const Case cases[] = {
        {"no sheet", 8, {}, "Unable to load bitmap: boss0\n"},
        {"a row short",
         8,
         {picture_entry("boss0", arena_boss_sheet(7))},
         "Unable to load bitmap: boss0\n"},
        {"no wave", 62, {picture_entry("boss6", rivudi_sheet())}, "Unable to load bitmap: wave\n"},
        {"no weapon strip",
         26,
         {picture_entry("boss2", arena_boss_sheet())},
         "Unable to load bitmap: boss2w\n"},
        {"a narrow weapon strip",
         26,
         {picture_entry("boss2", arena_boss_sheet()),
          picture_entry("boss2w", numbered_sheet(32, 32, 3, 1))},
         "Unable to load bitmap: boss2w\n"},
        {"a narrow texture",
         17,
         {picture_entry("boss1", arena_boss_sheet()),
          picture_entry("boss1w", numbered_sheet(90, 44, 1, 1))},
         "Unable to load bitmap: boss1w\n"},
    };
    for (const Case& c : cases) {
        install_archive(SLOT_BOSS, c.boss_archive);
        // The sprite slot is emptied each time, so the "no wave" case finds no wave picture.
        install_archive(SLOT_SPRITES, {});
        level_position = c.position;
        // dup2(2, 1) sends stdout to stderr inside the death-test child, so EXPECT_EXIT matches
        // the message whichever of the two streams it is printed to.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                setup_boss();
            },
            ::testing::ExitedWithCode(1), c.message)
            << c.what;
    }
}
