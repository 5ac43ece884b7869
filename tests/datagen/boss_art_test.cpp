// The boss sheets and their hit masks: the generated tables match the drawings they are written
// from, and each mask matches its frame in the picture the game loads.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gameplay/boss_masks.h"
#include "grid.h"
#include "platform/archive.h"
#include "platform/boss_sheets.h"
#include "platform/image.h"
#include "platform/picture_fixture.h"
#include "scratch_folder.h"

namespace {

// ---- letter grids

TEST(LetterGrid, ReadsExactlyTheSizeItIsGiven) {
    // Leading spaces and the blank first and last lines stay out of the cells, which are stored
    // row by row.
    Grid g = read_grid(R"(
        .ab.
        c..d
    )",
                       4, 2);
    EXPECT_EQ(g.w, 4);
    EXPECT_EQ(g.h, 2);
    EXPECT_EQ(g.cells, ".ab.c..d");
    EXPECT_EQ(grid_at(g, 3, 1), 'd');
    // A column past the width reads as CLEAR instead of running into the next row.
    EXPECT_EQ(grid_at(g, 4, 1), CLEAR);
}

// A size mismatch or a letter missing from the palette makes the reader or painter exit with code
// 1, and the message names the wrong count or letter.
TEST(LetterGridDeathTest, WrongWidthOrHeightEndsTheGenerator) {
    EXPECT_EXIT(read_grid("abc\nab\n", 3, 2), ::testing::ExitedWithCode(1), "2 wide, expected 3");
    EXPECT_EXIT(read_grid("abcd\nabcd\n", 3, 2), ::testing::ExitedWithCode(1),
                "4 wide, expected 3");
    EXPECT_EXIT(read_grid("abc\n", 3, 2), ::testing::ExitedWithCode(1), "1 rows, expected 2");
    EXPECT_EXIT(paint_grid(read_grid("aq", 2, 1), {{'a', rgb(1, 2, 3)}}),
                ::testing::ExitedWithCode(1), "no letter 'q'");
}

// Cells are indexed y * w + x: px[5] is (2, 1), an 'a', and px[2] is a '.', painted MAGENTA.
TEST(LetterGrid, PaletteSwapRepaintsTheSameDrawing) {
    Grid g = read_grid("ab.\n.ba\n", 3, 2);
    Canvas plain = paint_grid(g, {{'a', rgb(10, 20, 30)}, {'b', rgb(40, 50, 60)}});
    // a swap that changes one value of one colour is seen
    Canvas swapped = paint_grid(g, {{'a', rgb(10, 20, 31)}, {'b', rgb(40, 50, 60)}});
    EXPECT_EQ(plain.px[0], rgb(10, 20, 30));
    EXPECT_EQ(swapped.px[0], rgb(10, 20, 31));
    EXPECT_EQ(swapped.px[1], plain.px[1]);
    EXPECT_EQ(plain.px[2], MAGENTA);
    EXPECT_EQ(swapped.px[5], rgb(10, 20, 31));
}

TEST(LetterGrid, FramesAreComposedFromPlacedParts) {
    std::vector<Grid> parts = {read_grid("aa\naa\n", 2, 2), read_grid("b.\n.b\n", 2, 2)};
    // Judging by the expected cells, each placement is {part, x, y, mirrored}. Part 1 lands at (1,
    // 1) over part 0, and again mirrored at (2, 0), which puts the 'b' at (3, 0) and (2, 1).
    Grid f = compose_frame(4, 3, parts, {{0, 0, 0}, {1, 1, 1}, {1, 2, 0, true}});
    EXPECT_EQ(f.cells,
              "aa.b"
              "abb."
              "..b.");
    // mirror_grid reverses each row.
    EXPECT_EQ(mirror_grid(f).cells,
              "b.aa"
              ".bba"
              ".b..");
}

TEST(LetterGrid, MaskCellsCountTheChosenLetters) {
    // 2x2 cells of 2x2 pixels; a cell needs 2 body or weak pixels; 'x' counts for nothing
    struct Case {
        const char* rows;
        std::vector<uint8_t> mask;
    };
    // In the second case cell (0, 0) holds w, w, w, a, so weak wins, while cell (1, 0) has a
    // single 'a'. In the third case cell (0, 1) holds a, w, a, so the body wins with 1.
    const Case cases[] = {
        {"aa..\naa..\n....\n....\n", {1, 0, 0, 0}},
        {"ww.a\nwa..\n..xx\n..xx\n", {2, 0, 0, 0}},  // weak pixels are the majority
        {"wa..\n....\naw..\n.a..\n", {2, 0, 1, 0}},  // a tie goes to the weak spot
        {"a...\n....\n.xxa\n..xx\n", {0, 0, 0, 0}},  // one pixel is too few, details don't count
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid_cell_mask(read_grid(c.rows, 4, 4), 2, "a", "w", 2), c.mask) << c.rows;
}

// ---- the generated mask source

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the generator into a scratch folder and compares its output byte for byte with the file in
// the source tree. The non-empty check keeps a missing committed file from matching an empty
// output.
TEST(BossMaskSource, RegeneratingGivesTheCommittedBytes) {
    ScratchFolder scratch;
    std::string out = (scratch.path / "boss_masks.cpp").string();
    std::string cmd = std::string(KESTRUNE_DATAGEN) + " --boss-masks " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string committed =
        read_text(std::string(KESTRUNE_SOURCE_DIR) + "/src/gameplay/boss_masks.cpp");
    ASSERT_FALSE(committed.empty());
    EXPECT_TRUE(read_text(out) == committed)
        << "src/gameplay/boss_masks.cpp is stale: run datagen --boss-masks on it";
}

// For each sheet, the masks hold both facings, the frame width is a whole number of
// BOSS_MASK_CELL_SIZE cells, and columns times rows holds exactly both facings.
TEST(BossMaskSource, TablesHaveTheSheetsShape) {
    for (int b = 0; b < BOSS_SHEET_COUNT; b++) {
        const BossSheetLayout& lay = boss_sheet_layouts[b];
        EXPECT_EQ(boss_hit_masks[b].frame_count, 2 * lay.facing_frames) << b;
        EXPECT_EQ(boss_hit_masks[b].cells_per_row, lay.frame_w / BOSS_MASK_CELL_SIZE) << b;
        EXPECT_EQ(lay.mask_cells * BOSS_MASK_CELL_SIZE, lay.frame_w) << b;
        EXPECT_EQ(lay.columns * lay.rows, 2 * lay.facing_frames) << b;
    }
}

// ---- the pictures the game loads against their masks

class BossSheets : public pictest::PictureTest {
   protected:
    // The archives are opened by relative path, so the working directory must be the run directory
    // first.
    void SetUp() override {
        PictureTest::SetUp();
        ASSERT_EQ(chdir(KESTRUNE_RUN_DIR), 0);
        ASSERT_EQ(open_archive(nullptr, SLOT_BOSS), 0) << "data/boss.zda";
        ASSERT_EQ(open_archive(nullptr, SLOT_SPRITES), 0) << "data/sprites.zda";
    }
};
PICTURE_DEPTHS(BossSheets);

const int drawn_bosses[] = {0, 1, 2, 3, 4, 5, 6};

// Opaque pixels of the w x h rectangle at (x, y).
int opaque_in(SDL_Surface* s, int x, int y, int w, int h) {
    int n = 0;
    for (int yy = y; yy < y + h; yy++)
        for (int xx = x; xx < x + w; xx++) n += pictest::pixel_at(s, xx, yy) != colour_key;
    return n;
}

// Frames sit row by row in the sheet. Each frame's mask is a square of cells_per_row by
// cells_per_row bytes, and frame f starts at f * cells * cells.
TEST_P(BossSheets, EveryMaskCellLiesOnTheFigureAndCoversIt) {
    for (int b : drawn_bosses) {
        const BossSheetLayout& lay = boss_sheet_layouts[b];
        SDL_Surface* sheet = load_bitmap(SLOT_BOSS, lay.name, 1);
        ASSERT_NE(sheet, nullptr) << lay.name;
        EXPECT_EQ(sheet->w, lay.columns * lay.frame_w) << lay.name;
        EXPECT_EQ(sheet->h, lay.rows * lay.frame_h) << lay.name;
        const int cells = boss_hit_masks[b].cells_per_row, size = BOSS_MASK_CELL_SIZE;
        for (int f = 0; f < boss_hit_masks[b].frame_count; f++) {
            int fx = f % lay.columns * lay.frame_w, fy = f / lay.columns * lay.frame_h;
            const uint8_t* mask = boss_hit_masks[b].cells + size_t(f) * cells * cells;
            int opaque = 0, covered = 0, weak = 0, weak_rows = 0, body = 0, body_rows = 0;
            for (int r = 0; r < cells; r++)
                for (int c = 0; c < cells; c++) {
                    int n = opaque_in(sheet, fx + c * size, fy + r * size, size, size);
                    uint8_t cell = mask[r * cells + c];
                    opaque += n;
                    ASSERT_LE(cell, MASK_WEAK_SPOT);
                    if (cell == MASK_EMPTY) continue;
                    covered += n;
                    // A marked cell must hold at least 5 opaque pixels, and the marked cells
                    // together must cover at least 95% of the frame's opaque pixels.
                    EXPECT_GE(n, 5) << lay.name << " frame " << f << " cell " << c << "," << r;
                    if (cell == MASK_WEAK_SPOT)
                        weak++, weak_rows += r;
                    else
                        body++, body_rows += r;
                }
            ASSERT_GT(opaque, 0) << lay.name << " frame " << f;
            EXPECT_GE(covered * 100, opaque * 95) << lay.name << " frame " << f;
            // Boss 6 has no weak spot at all.
            if (b == 6) {
                EXPECT_EQ(weak, 0) << "frame " << f;
            } else {
                // a weak spot on every frame, on top of the figure
                ASSERT_GT(weak, 0) << lay.name << " frame " << f;
                // Compares the mean row of the weak cells with that of the body cells without
                // dividing: weak_rows / weak < body_rows / body. Example: weak rows 1 and 2 (sum
                // 3, count 2) and ten body cells summing 40 give 3 * 10 = 30 < 40 * 2 = 80.
                EXPECT_LT(weak_rows * body, body_rows * weak) << lay.name << " frame " << f;
            }
        }
        SDL_FreeSurface(sheet);
    }
}

// The bottom half of a mirrored sheet must equal its top half flipped across the whole sheet
// width, pixel by pixel.
TEST_P(BossSheets, TheSecondHalfOfAMirroredSheetIsTheFirstMirrored) {
    for (int b : drawn_bosses) {
        const BossSheetLayout& lay = boss_sheet_layouts[b];
        if (!lay.mirrored) continue;
        SDL_Surface* sheet = load_bitmap(SLOT_BOSS, lay.name, 1);
        ASSERT_NE(sheet, nullptr) << lay.name;
        const int cells = boss_hit_masks[b].cells_per_row;
        const int half = lay.rows / 2 * lay.frame_h;
        for (int y = 0; y < half; y++)
            for (int x = 0; x < sheet->w; x++)
                ASSERT_EQ(pictest::pixel_at(sheet, x, y),
                          pictest::pixel_at(sheet, sheet->w - 1 - x, half + y))
                    << lay.name << " at " << x << "," << y;
        for (int f = 0; f < lay.facing_frames; f++) {
            // A whole-sheet flip reverses the frames within each group of four, so frame f pairs
            // with facing_frames + f / 4 * 4 + 3 - f % 4; for example, f = 5 pairs with
            // facing_frames + 6. The two masks must be mirror images of each other, row by row.
            int m = lay.facing_frames + f / 4 * 4 + 3 - f % 4;
            const uint8_t* a = boss_hit_masks[b].cells + size_t(f) * cells * cells;
            const uint8_t* z = boss_hit_masks[b].cells + size_t(m) * cells * cells;
            for (int r = 0; r < cells; r++)
                for (int c = 0; c < cells; c++)
                    ASSERT_EQ(a[r * cells + c], z[r * cells + cells - 1 - c])
                        << lay.name << " frame " << f;
        }
        SDL_FreeSurface(sheet);
    }
}

// Rows left clear under each boss's feet: the magma toad's frame reaches 16 rows below the
// crater floor it stands on.
const int clear_rows_under_feet[] = {0, 0, 0, 16, 0, 0, 0};

// The two rows just above the feet line must hold some opaque pixel, and everything from the feet
// line to the frame's bottom must be clear.
TEST_P(BossSheets, BossesStandOnTheFloorLineOfTheirFrames) {
    for (int b : drawn_bosses) {
        const BossSheetLayout& lay = boss_sheet_layouts[b];
        SDL_Surface* sheet = load_bitmap(SLOT_BOSS, lay.name, 1);
        ASSERT_NE(sheet, nullptr) << lay.name;
        // For boss 3 the feet line is 16 rows above the frame's bottom; for every other boss it is
        // the bottom itself.
        const int feet = lay.frame_h - clear_rows_under_feet[b];
        for (int f = 0; f < lay.columns * lay.rows; f++) {
            int fx = f % lay.columns * lay.frame_w, fy = f / lay.columns * lay.frame_h;
            EXPECT_GT(opaque_in(sheet, fx, fy + feet - 2, lay.frame_w, 2), 0)
                << lay.name << " frame " << f;
            EXPECT_EQ(opaque_in(sheet, fx, fy + feet, lay.frame_w, lay.frame_h - feet), 0)
                << lay.name << " frame " << f;
        }
        SDL_FreeSurface(sheet);
    }
}

// The frames sit side by side in one row, and each must be more than half opaque yet not fully
// opaque.
TEST_P(BossSheets, TheChaseWaveIsAStripOfKeyedFrames) {
    SDL_Surface* wave = load_bitmap(wave_strip.slot, wave_strip.name, 1);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->w, wave_strip.frame_w * wave_strip.frame_count);
    EXPECT_EQ(wave->h, wave_strip.frame_h);
    for (int f = 0; f < wave_strip.frame_count; f++) {
        int x = f * wave_strip.frame_w, area = wave_strip.frame_w * wave_strip.frame_h;
        int n = opaque_in(wave, x, 0, wave_strip.frame_w, wave_strip.frame_h);
        EXPECT_GT(n, area / 2) << f;  // a wall of water
        EXPECT_LT(n, area) << f;      // under open sky
        // the bottom row is solid water: the wave stands on the screen's bottom edge
        EXPECT_EQ(opaque_in(wave, x, wave_strip.frame_h - 1, wave_strip.frame_w, 1),
                  wave_strip.frame_w);
    }
    SDL_FreeSurface(wave);
}

TEST_P(BossSheets, WeaponPicturesFitTheWayTheGameCutsThem) {
    // boss 1's texture is read unkeyed, column by column past the frame width
    SDL_Surface* ice = load_bitmap(zurav_texture.slot, zurav_texture.name, 0);
    ASSERT_NE(ice, nullptr);
    EXPECT_GE(ice->w, ZURAV_TEXTURE_MIN_W);
    EXPECT_GT(ice->h, 0);
    EXPECT_EQ(opaque_in(ice, 0, 0, ice->w, ice->h), ice->w * ice->h) << "no magenta in it";
    SDL_FreeSurface(ice);
    for (int b = 0; b < BOSS_SHEET_COUNT; b++) {
        const StripLayout& lay = boss_weapon_strips[b];
        // Bosses without a weapon strip have a null name and are skipped.
        if (!lay.name) continue;
        SDL_Surface* strip = load_bitmap(lay.slot, lay.name, 1);
        ASSERT_NE(strip, nullptr) << lay.name;
        EXPECT_EQ(strip->w, lay.frame_w * lay.frame_count) << lay.name;
        EXPECT_EQ(strip->h, lay.frame_h) << lay.name;
        for (int f = 0; f < lay.frame_count; f++) {
            int n = opaque_in(strip, f * lay.frame_w, 0, lay.frame_w, lay.frame_h);
            // Each weapon frame must be more than an eighth opaque but not fully opaque, so it
            // holds both a figure and keyed background.
            EXPECT_GT(n, lay.frame_w * lay.frame_h / 8) << lay.name << " frame " << f;
            EXPECT_LT(n, lay.frame_w * lay.frame_h) << lay.name << " frame " << f;
        }
        SDL_FreeSurface(strip);
    }
}

}  // namespace
