/*
 * Tests the text drawing layer against fonts whose glyphs each carry their own solid colour, so
 * one pixel of a cell tells which glyph landed there. FontTest's SetUp installs generated small
 * and big font pictures in the sprite and title archive slots, loads both fonts and clears the
 * screen. Each test then draws text, numbers or icons and compares pixels with a glyph's colour or
 * the background. FontMissingTest skips that loading and checks that absent or unusable font
 * pictures end the process with code 1. PICTURE_DEPTHS runs both fixtures at every picture depth.
 */
#include "platform/font.h"

#include <unistd.h>

#include <memory>

#include "platform/archive.h"
#include "platform/image.h"
#include "platform/picture_fixture.h"
#include "platform/sprites.h"
#include "platform/video.h"

using namespace pictest;

namespace {

// Small glyphs use colours 0 to 95, so starting big glyphs at 200 keeps the two fonts apart in
// every comparison.
constexpr int BIG_GLYPH_COLOUR_BASE = 200;

// Small glyph g is solid unique_colour(g) with a magenta bottom-right pixel; big glyph g is
// solid unique_colour(200 + g).
std::vector<uint8_t> small_font_bmp() {
    // Sixteen columns by six rows of 8x8 cells gives 96 glyphs; pixel (20, 9) lies in row 1,
    // column 2, so it is glyph 18.
    return make_bmp24(128, 48, [](int x, int y) {
        if (x % 8 == 7 && y % 8 == 7) return Rgb{255, 0, 255};
        return unique_colour((y / 8) * 16 + x / 8);
    });
}

std::vector<uint8_t> big_font_bmp() {
    // Eight columns by six rows of 16x16 cells gives 48 glyphs; pixel (40, 20) is glyph 8 + 2 =
    // 10, coloured unique_colour(210).
    return make_bmp24(128, 96, [](int x, int y) {
        return unique_colour(BIG_GLYPH_COLOUR_BASE + (y / 16) * 8 + x / 16);
    });
}

class FontTest : public PictureTest {
   protected:
    // The archives must be installed before the loaders run, because each loader reads its picture
    // by name from its slot.
    void SetUp() override {
        PictureTest::SetUp();
        install_archive(SLOT_SPRITES, {picture_entry("font", small_font_bmp())});
        install_archive(SLOT_TITLE, {picture_entry("font243", big_font_bmp())});
        load_small_font();
        load_big_font();
        clear_screen();
    }
    // The colour at pixel (x + 2, y + 2) of the glyph cell at (x, y), or the background.
    uint32_t cell(int x, int y) { return pixel_at(screen, x + 2, y + 2); }
    // Glyphs start at the space, so 'H' (72) is glyph 40.
    uint32_t small(char c) { return map_rgb(unique_colour(c - 32)); }
    uint32_t big(int glyph) { return map_rgb(unique_colour(BIG_GLYPH_COLOUR_BASE + glyph)); }
    uint32_t none() { return map_rgb(background()); }
};
PICTURE_DEPTHS(FontTest);

}  // namespace

// The small font yields sets 0 and 1, set 1 half transparent at alpha 128; the big font yields
// sets 2 and 3 as distinct surfaces.
TEST_P(FontTest, FontsAreCutIntoTheFourGlyphSets) {
    EXPECT_EQ(count_frames(font_glyphs[0]), 96);
    EXPECT_EQ(count_frames(font_glyphs[1]), 96);
    EXPECT_EQ(count_frames(font_glyphs[2]), 48);
    EXPECT_EQ(count_frames(font_glyphs[3]), 48);
    EXPECT_NE(font_glyphs[2], font_glyphs[3]);
    EXPECT_NE(font_glyphs[2][0], font_glyphs[3][0]);
    EXPECT_EQ(font_glyphs[0][0]->flags & SDL_SRCALPHA, 0u);
    EXPECT_NE(font_glyphs[1][0]->flags & SDL_SRCALPHA, 0u);
    EXPECT_EQ(font_glyphs[1][0]->format->alpha, 128);
    EXPECT_EQ(font_glyphs[3][0]->flags & SDL_SRCALPHA, 0u);
}

TEST_P(FontTest, SmallTextAdvancesEightPixelsAndKeepsMagentaTransparent) {
    // Glyphs go every 8 pixels from x: 'H' at 40, 'i' at 48, '!' at 56, nothing at 64.
    draw_small_text("Hi!", 40, 100, 0);
    EXPECT_EQ(cell(40, 100), small('H'));
    EXPECT_EQ(cell(48, 100), small('i'));
    EXPECT_EQ(cell(56, 100), small('!'));
    EXPECT_EQ(cell(64, 100), none());
    EXPECT_EQ(pixel_at(screen, 47, 107), none());  // the magenta corner
    // A count of 2 draws only "AB", so the cell at 56 stays empty.
    draw_small_text_n("ABCD", 2, 40, 120, 0);
    EXPECT_EQ(cell(48, 120), small('B'));
    EXPECT_EQ(cell(56, 120), none());
}

TEST_P(FontTest, CharactersWithoutAGlyphOnlyAdvance) {
    // Byte 200 lies past the 96 glyphs, a tab before the first; a hiscore file may hold either.
    const char text[] = {'A', char(200), '\t', 'B', 0};
    draw_small_text(text, 0, 0, 0);
    EXPECT_EQ(cell(0, 0), small('A'));
    EXPECT_EQ(cell(8, 0), none());
    EXPECT_EQ(cell(16, 0), none());
    EXPECT_EQ(cell(24, 0), small('B'));
    // Big glyphs advance 15 pixels, so 'B' as the fourth character lands at 45; a count of 0 draws
    // the whole text.
    draw_big_text(text, 0, 0, 40, 3);
    EXPECT_EQ(cell(0, 40), big(0));
    EXPECT_EQ(cell(15, 40), none());
    EXPECT_EQ(cell(45, 40), big(1));
}

TEST_P(FontTest, SmallTextClipsAtBothEdges) {
    // From -20 the glyphs fall at -20, -12, -4 and 4, so 'C' covers columns 0 to 3 and 'D' starts
    // at 4.
    draw_small_text("ABCD", -20, 10, 0);
    EXPECT_EQ(pixel_at(screen, 0, 12), small('C'));  // the glyph at -4, clipped
    EXPECT_EQ(pixel_at(screen, 3, 12), small('C'));
    EXPECT_EQ(cell(4, 10), small('D'));
    // 'B' starts at 318 and is cut after column 319.
    draw_small_text("ABCD", 310, 30, 0);
    EXPECT_EQ(pixel_at(screen, 312, 32), small('A'));
    EXPECT_EQ(pixel_at(screen, 318, 32), small('B'));
    EXPECT_EQ(pixel_at(screen, 319, 32), small('B'));
}

TEST_P(FontTest, CentringAndSlidePositions) {
    // Nine glyphs are 72 pixels wide, and (320 - 72) / 2 = 124.
    draw_small_text_centered("123456789", 10, 0);  // 9 characters start at 124
    EXPECT_EQ(cell(124, 10), small('1'));
    EXPECT_EQ(pixel_at(screen, 123, 12), none());
    EXPECT_EQ(cell(188, 10), small('9'));
    draw_big_text_centered("ABC", 40, 3);  // 160 - 22
    EXPECT_EQ(pixel_at(screen, 138, 42), big(0));
    EXPECT_EQ(pixel_at(screen, 137, 42), none());

    struct Case {
        int cx, centre;
    };
    // The cases keep 160, 161 and 480 unchanged and move -240, -241 and -600 up by 400.
    for (const Case& c : {Case{480, 480}, Case{161, 161}, Case{160, 160}, Case{-240, 160},
                          Case{-241, 159}, Case{-600, -200}}) {
        SCOPED_TRACE(c.cx);
        EXPECT_EQ(slide_centre(c.cx), c.centre);
    }
    clear_screen();
    draw_small_text_centered_at("AB", 70, -241, 0);  // centre 159: starts at 151
    EXPECT_EQ(pixel_at(screen, 151, 72), small('A'));
    EXPECT_EQ(pixel_at(screen, 150, 72), none());
    draw_big_text_centered_at("AB", 90, 200, 3);  // 200 - 15
    EXPECT_EQ(pixel_at(screen, 185, 92), big(0));
    EXPECT_EQ(pixel_at(screen, 184, 92), none());
}

// Letters map case-insensitively to 0 to 25, digits to 26 to 35, then nine punctuation marks;
// anything else gives -1.
TEST_P(FontTest, BigTextGlyphTable) {
    struct Case {
        char c;
        int glyph;
    };
    const Case cases[] = {{'A', 0},   {'z', 25}, {'0', 26}, {'9', 35}, {':', 36}, {'.', 37},
                          {',', 38},  {'(', 39}, {')', 40}, {'-', 41}, {'!', 42}, {'?', 43},
                          {'\'', 44}, {' ', -1}, {'@', -1}, {'"', -1}, {'\0', -1}};
    for (const Case& c : cases) EXPECT_EQ(big_glyph_index(c.c), c.glyph) << c.c;
    // "Hi!" from x 20 puts glyphs 7, 8 and 42 at 20, 35 and 50.
    draw_big_text("Hi!", 0, 20, 60, 3);
    EXPECT_EQ(cell(20, 60), big(7));
    EXPECT_EQ(cell(35, 60), big(8));
    EXPECT_EQ(cell(50, 60), big(42));
    draw_big_text("Hello", 2, 20, 100, 3);
    EXPECT_EQ(cell(35, 100), big(4));
    EXPECT_EQ(cell(50, 100), none());
}

TEST_P(FontTest, BigTextLengthStopsAtTheEndOfTheText) {
    // The buffer holds exactly the text and its terminator, so a count of 10 that read on would
    // leave the allocation.
    auto text = std::make_unique<char[]>(3);
    text[0] = 'A';
    text[1] = 'B';
    text[2] = '\0';
    draw_big_text(text.get(), 10, 0, 0, 3);  // must not read past the terminator
    EXPECT_EQ(cell(15, 0), big(1));
    draw_big_text("", 0, 0, 100, 3);
    EXPECT_EQ(cell(0, 100), none());
}

TEST_P(FontTest, NumbersArePaddedAndRightAligned) {
    struct Case {
        int value, width, pad;
        const char* cells;  // what each 8-pixel cell from x shows; '_' is nothing
    };
    // The number is right-aligned in a field of width cells from x; a zero pad fills before the
    // minus sign, and digits past the width spill left of x.
    const Case cases[] = {
        {42, 5, 1, "00042_"}, {42, 5, 0, "___42_"},   {42, 12, 1, "00000000__42_"},
        {42, 0, 1, "42_"},    {123456, 3, 1, "456_"},  // starts 24 pixels left of x
        {-7, 3, 1, "0-7_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " width " << c.width << " pad " << c.pad);
        clear_screen();
        draw_small_number(c.value, 40, 20, c.width, c.pad, 0);
        for (int i = 0; c.cells[i]; i++) {
            uint32_t want = c.cells[i] == '_' ? none() : small(c.cells[i]);
            EXPECT_EQ(cell(40 + 8 * i, 20), want) << "cell " << i;
        }
    }
    clear_screen();
    // Each missing digit shifts by 8 pixels while digits advance by 15, so '4' sits at 64 and '2'
    // at 79.
    draw_big_number(42, 40, 60, 5, 3);  // three missing digits shift it by 24
    EXPECT_EQ(pixel_at(screen, 63, 62), none());
    EXPECT_EQ(pixel_at(screen, 64, 62), big(26 + 4));
    EXPECT_EQ(cell(79, 60), big(26 + 2));
}

TEST_P(FontTest, MissingGlyphSetsAndIconsDrawNothing) {
    // With every glyph set freed, each call below, icons -1, 0 and 6 included, must draw nothing
    // and return.
    free_fonts();
    draw_small_text("AB", 0, 0, 0);
    draw_big_text("AB", 0, 0, 40, 3);
    draw_small_text("AB", 0, 0, 7);
    draw_hud_icon(0, 0, 80);
    draw_hud_icon(-1, 0, 80);
    draw_hud_icon(6, 0, 80);
    EXPECT_EQ(cell(0, 0), none());
    EXPECT_EQ(cell(0, 40), none());
    EXPECT_EQ(cell(0, 80), none());
}

using FontMissingTest = PictureTest;
PICTURE_DEPTHS(FontMissingTest);

TEST_P(FontMissingTest, MissingFontPicturesAreFatal) {
    // Only pictures named "sprites" and "title" exist, so neither "font" nor "font243" can be
    // found.
    install_archive(SLOT_SPRITES, {picture_entry("sprites", small_font_bmp())});
    install_archive(SLOT_TITLE, {picture_entry("title", small_font_bmp())});
    EXPECT_EXIT(
        {
            dup2(2, 1);
            load_small_font();
        },
        ::testing::ExitedWithCode(1), "Unable to load bitmap: font\n");
    EXPECT_EXIT(
        {
            dup2(2, 1);
            load_big_font();
        },
        ::testing::ExitedWithCode(1), "Unable to load bitmap: font243\n");
}

// A picture that decodes to fewer pixels than one glyph, and one whose header ends early,
// leave no glyph to draw: the game ends with the font's message instead of running without text.
TEST_P(FontMissingTest, FontPicturesWithoutAWholeGlyphAreFatal) {
    std::vector<uint8_t> header_cut = small_font_bmp();
    // Cut to 37 bytes, the picture ends inside its header.
    header_cut.resize(37);
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"a 4x4 picture", make_bmp24(4, 4,
                                     [](int, int) {
                                         return Rgb{1, 2, 3};
                                     })},
        {"a 128x6 picture", make_bmp24(128, 6,
                                       [](int, int) {
                                           return Rgb{1, 2, 3};
                                       })},
        {"37 bytes of a font picture", header_cut},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        install_archive(SLOT_SPRITES, {picture_entry("font", bytes)});
        install_archive(SLOT_TITLE, {picture_entry("font243", bytes)});
        // Only the message prefix is matched, since each case may fail at a different point.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                load_small_font();
            },
            ::testing::ExitedWithCode(1), "Unable to load bitmap: ");
        EXPECT_EXIT(
            {
                dup2(2, 1);
                load_big_font();
            },
            ::testing::ExitedWithCode(1), "Unable to load bitmap: ");
    }
}
