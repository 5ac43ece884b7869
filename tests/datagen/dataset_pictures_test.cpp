// The generated pictures of the "title" and "sprites" archives, read from the run folder
// through the game's archive reader and picture loader (at 16 and 24 bits per pixel),
// checked against the sizes and layouts the game cuts them by.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/image.h"
#include "platform/picture_fixture.h"
#include "platform/sprite_tables.h"
#include "platform/sprites.h"

namespace {

struct Pixel {
    uint8_t r, g, b;
    bool operator==(const Pixel&) const = default;
};
constexpr Pixel KEY{255, 0, 255};  // a pixel the game draws transparent

// A picture as the game holds it: every pixel equal to the mapped colour key reads as KEY.
struct Picture {
    int w = 0, h = 0;
    std::vector<Pixel> px;
    Pixel at(int x, int y) const { return px[size_t(y) * w + x]; }
    bool blank(int x, int y, int rw, int rh) const {
        for (int yy = y; yy < y + rh; yy++)
            for (int xx = x; xx < x + rw; xx++)
                if (!(at(xx, yy) == KEY)) return false;
        return true;
    }
    int key_count() const { return int(std::count(px.begin(), px.end(), KEY)); }
    std::vector<Pixel> block(int x, int y, int rw, int rh) const {
        std::vector<Pixel> out;
        for (int yy = y; yy < y + rh; yy++)
            for (int xx = x; xx < x + rw; xx++) out.push_back(at(xx, yy));
        return out;
    }
};

// The entry's own bytes, decoded by SDL without any conversion.
struct RawPicture {
    int bits = 0;          // bits per pixel in the file header
    uint32_t packing = 1;  // compression field of the file header
    int w = 0, h = 0;
    int magenta = 0;       // pixels of exactly (255, 0, 255)
    int near_magenta = 0;  // pixels that 16-bit packing turns into the key
};

class GeneratedPictures : public pictest::PictureTest {
   protected:
    void SetUp() override {
        PictureTest::SetUp();
        ASSERT_EQ(chdir(KESTRUNE_RUN_DIR), 0);
        ASSERT_EQ(open_archive(nullptr, SLOT_TITLE), 0) << "data/title.zda";
        ASSERT_EQ(open_archive(nullptr, SLOT_SPRITES), 0) << "data/sprites.zda";
    }

    static Picture load(int slot, const char* name, int keyed) {
        Picture pic;
        SDL_Surface* s = load_bitmap(slot, name, keyed);
        EXPECT_NE(s, nullptr) << name;
        if (!s) return pic;
        pic.w = s->w;
        pic.h = s->h;
        for (int y = 0; y < s->h; y++)
            for (int x = 0; x < s->w; x++) {
                if (pictest::pixel_at(s, x, y) == colour_key) {
                    pic.px.push_back(KEY);
                } else {
                    pictest::Rgb c = pictest::rgb_at(s, x, y);
                    pic.px.push_back({c.r, c.g, c.b});
                }
            }
        SDL_FreeSurface(s);
        return pic;
    }

    static RawPicture load_raw(int slot, const char* name) {
        RawPicture raw;
        int size = 0;
        uint8_t* bytes = load_resource(slot, name, "bmp", &size);
        EXPECT_NE(bytes, nullptr) << name;
        if (!bytes) return raw;
        if (size >= 34) {
            raw.bits = bytes[28] | bytes[29] << 8;
            raw.packing = bytes[30] | bytes[31] << 8 | bytes[32] << 16 | uint32_t(bytes[33]) << 24;
        }
        SDL_Surface* s = SDL_LoadBMP_RW(SDL_RWFromMem(bytes, size), 1);
        EXPECT_NE(s, nullptr) << name << ": " << SDL_GetError();
        if (s && s->format->BytesPerPixel == 3) {
            raw.w = s->w;
            raw.h = s->h;
            for (int y = 0; y < s->h; y++)
                for (int x = 0; x < s->w; x++) {
                    const uint8_t* p =
                        static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 3;
                    Uint8 r, g, b;
                    SDL_GetRGB(p[0] | p[1] << 8 | p[2] << 16, s->format, &r, &g, &b);
                    raw.magenta += r == 255 && g == 0 && b == 255;
                    raw.near_magenta +=
                        r >= 248 && g < 4 && b >= 248 && !(r == 255 && g == 0 && b == 255);
                }
        }
        if (s) SDL_FreeSurface(s);
        std::free(bytes);
        return raw;
    }
};
PICTURE_DEPTHS(GeneratedPictures);

struct PictureRule {
    int slot;
    const char* name;
    int loaded_keyed;  // how the game loads it
    int min_w, min_h, max_w, max_h;
    int transparent;  // 1 must show magenta somewhere, 0 must not, -1 either
};

const PictureRule picture_rules[] = {
    {SLOT_SPRITES, "sprites", 1, 264, 427, 4096, 4096, 1},
    {SLOT_SPRITES, "font", 0, 8 * 16, 8 * 6, 4096, 4096, 1},
    {SLOT_SPRITES, "star", 1, 128, 32, 128, 32, 1},
    {SLOT_SPRITES, "cpoint", 1, 8, 8, 64, 64, 1},
    {SLOT_SPRITES, "water", 0, 64, 64, 4096, 4096, 0},
    {SLOT_SPRITES, "cave", 0, 64, 64, 4096, 4096, 0},
    {SLOT_SPRITES, "lava", 0, 64, 64, 4096, 4096, 0},
    {SLOT_SPRITES, "sand", 0, 64, 64, 4096, 4096, 0},
    {SLOT_SPRITES, "swamp", 0, 64, 64, 4096, 4096, 0},
    {SLOT_TITLE, "font243", 0, 16 * 16, 16 * 3, 4096, 4096, 1},
    {SLOT_TITLE, "goverimg", 1, 64, 16, 320, 96, 1},
    {SLOT_TITLE, "welldone", 1, 64, 16, 320, 114, 1},
    {SLOT_TITLE, "scrollback", 1, 16, 20, 320, 240, 0},
    {SLOT_TITLE, "title", 0, 320, 240, 320, 240, -1},
    {SLOT_TITLE, "zt-logo", 1, 32, 16, 320, 120, 1},
    {SLOT_TITLE, "zt-kelp", 1, 16, 16, 160, 120, 1},
    // the flags stand at x 50 and 180, y 50 and 130, with the cursor below them
    {SLOT_TITLE, "flag_uk", 0, 80, 56, 130, 64, 0},
    {SLOT_TITLE, "flag_de", 0, 80, 56, 130, 64, 0},
    {SLOT_TITLE, "flag_fr", 0, 80, 56, 130, 64, 0},
    {SLOT_TITLE, "flag_es", 0, 80, 56, 130, 64, 0},
};

TEST_P(GeneratedPictures, EveryPictureLoadsWithItsSizeAndKeyRule) {
    for (const PictureRule& rule : picture_rules) {
        SCOPED_TRACE(rule.name);
        RawPicture raw = load_raw(rule.slot, rule.name);
        EXPECT_EQ(raw.bits, 24);
        EXPECT_EQ(raw.packing, 0u) << "uncompressed";
        EXPECT_EQ(raw.near_magenta, 0) << "colours that turn into the key at 16 bits";
        if (rule.transparent >= 0) {
            EXPECT_EQ(raw.magenta > 0, rule.transparent == 1);
        }

        Picture pic = load(rule.slot, rule.name, rule.loaded_keyed);
        EXPECT_EQ(pic.w, raw.w);
        EXPECT_EQ(pic.h, raw.h);
        EXPECT_GE(pic.w, rule.min_w);
        EXPECT_GE(pic.h, rule.min_h);
        EXPECT_LE(pic.w, rule.max_w);
        EXPECT_LE(pic.h, rule.max_h);
        // in the screen's format exactly the magenta pixels are the key, no more
        EXPECT_EQ(pic.key_count(), raw.magenta);
    }
}

// Every frame the slicer cuts: its rectangle must hold art, and no two frames may share a
// pixel of art.
struct Frame {
    std::string what;
    int x, y, w, h;
};

std::vector<Frame> sprite_frames() {
    std::vector<Frame> f;
    auto add = [&](const std::string& what, int x, int y, int w, int h) {
        f.push_back({what, x, y, w, h});
    };
    auto add_rect = [&](const std::string& what, const SheetRect& r) {
        add(what, r.x, r.y, r.w, r.h);
    };
    auto add_run = [&](const std::string& what, const FrameRun& run) {
        for (int k = 0; k < run.count; k++)
            add_rect(what + " " + std::to_string(k), run_frame(run, k));
    };
    for (int i = 0; i < SHEET_WEATHER_IMAGES; i++)
        add_rect("weather" + std::to_string(i), weather_rects[i]);
    for (int s = 0; s < HEROINE_LOOKS; s++) {
        add_run("heroine " + std::to_string(s) + " right", heroine_right_frames[s]);
        add_run("heroine " + std::to_string(s) + " left", heroine_left_frames[s]);
    }
    add_rect("cursor", wheel_cursor_rect);
    for (int kind = 1; kind <= 12; kind++)
        for (int k = 0; k < (kind == 7 ? 8 : 10); k++)
            add("enemy " + std::to_string(kind) + " frame " + std::to_string(k), ENEMY_FRAME_W * k,
                enemy_sheet_rows[kind], ENEMY_FRAME_W, enemy_heights[kind]);
    for (int i = 0; i < SHEET_POWERUP_KINDS; i++)
        add_run("power-up " + std::to_string(i) + " frame", powerup_frame_runs[i]);
    add_rect("ruby", ruby_rect);
    add_rect("shot", shot_rect);
    add_run("hud icon", hud_icon_frames);
    add_run("dust", dust_frame_run);
    add_run("sparkle", sparkle_frame_run);
    add_run("impact", impact_frame_run);
    for (int k = 0; k < SHEET_POPUPS; k++) add_rect("popup " + std::to_string(k), popup_rects[k]);
    add_rect("hud piece", hud_piece_rect);
    return f;
}

TEST_P(GeneratedPictures, SpriteSheetHasArtInEveryFrameAndNoFrameOverlapsAnother) {
    Picture sheet = load(SLOT_SPRITES, "sprites", 1);
    ASSERT_GE(sheet.w, 264);
    ASSERT_GE(sheet.h, 427);
    std::vector<Frame> frames = sprite_frames();
    std::vector<int> owner(size_t(sheet.w) * sheet.h, -1);
    for (size_t i = 0; i < frames.size(); i++) {
        const Frame& f = frames[i];
        EXPECT_FALSE(sheet.blank(f.x, f.y, f.w, f.h)) << f.what << " is empty";
        for (int y = f.y; y < f.y + f.h; y++)
            for (int x = f.x; x < f.x + f.w; x++) {
                if (sheet.at(x, y) == KEY) continue;
                int& o = owner[size_t(y) * sheet.w + x];
                if (o >= 0 && o != int(i)) {
                    ADD_FAILURE() << f.what << " and " << frames[o].what << " share art at " << x
                                  << "," << y;
                    return;
                }
                o = int(i);
            }
    }
}

std::vector<Pixel> mirrored(std::vector<Pixel> block, int w) {
    for (size_t row = 0; row < block.size(); row += w)
        std::reverse(block.begin() + row, block.begin() + row + w);
    return block;
}

TEST_P(GeneratedPictures, LeftFacingFramesMirrorTheRightFacingOnes) {
    Picture sheet = load(SLOT_SPRITES, "sprites", 1);
    ASSERT_GE(sheet.h, 427);
    for (int s = 0; s < HEROINE_LOOKS; s++)
        for (int k = 0; k < 9; k++) {
            SheetRect r = run_frame(heroine_right_frames[s], k);
            SheetRect l = run_frame(heroine_left_frames[s], k);
            std::vector<Pixel> right = sheet.block(r.x, r.y, 24, 24);
            std::vector<Pixel> left = sheet.block(l.x, l.y, 24, 24);
            EXPECT_EQ(mirrored(right, 24), left) << "heroine set " << s << " frame " << k;
        }
    for (int kind = 1; kind <= 12; kind++) {
        if (kind == 7) continue;  // its eight frames are two sets of its own
        int row = enemy_sheet_rows[kind], h = enemy_heights[kind];
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(mirrored(sheet.block(24 * k, row, 24, h), 24),
                      sheet.block(24 * (6 + k), row, 24, h))
                << "enemy " << kind << " frame " << k;
        // knocked out: upside down, facing right in frame 5 and left in frame 4
        EXPECT_NE(sheet.block(96, row, 24, h), sheet.block(0, row, 24, h)) << "enemy " << kind;
        EXPECT_EQ(mirrored(sheet.block(96, row, 24, h), 24), sheet.block(120, row, 24, h))
            << "enemy " << kind;
    }
}

TEST_P(GeneratedPictures, TheLooksAndKindsAreDistinct) {
    Picture sheet = load(SLOT_SPRITES, "sprites", 1);
    ASSERT_GE(sheet.h, 427);
    for (int k = 0; k < 9; k++) {
        EXPECT_NE(sheet.block(24 * k, 0, 24, 24), sheet.block(24 * k, 48, 24, 24))
            << "plain vs powered " << k;
        EXPECT_NE(sheet.block(24 * k, 48, 24, 24), sheet.block(24 * k, 96, 24, 24))
            << "powered vs shielded " << k;
    }
    EXPECT_NE(sheet.block(0, 0, 24, 24), sheet.block(24, 0, 24, 24)) << "standing vs walking";
    EXPECT_NE(sheet.block(24, 0, 24, 24), sheet.block(48, 0, 24, 24)) << "the walk moves";
    // the kinds' first frames, compared on their common 13 rows from the bottom
    for (int a = 1; a <= 12; a++)
        for (int b = a + 1; b <= 12; b++) {
            int ya = enemy_sheet_rows[a] + enemy_heights[a] - 13,
                yb = enemy_sheet_rows[b] + enemy_heights[b] - 13;
            EXPECT_NE(sheet.block(0, ya, 24, 13), sheet.block(0, yb, 24, 13))
                << "kinds " << a << " and " << b;
        }
    // kind 7's second set (the snow world's) differs from its first
    EXPECT_NE(sheet.block(0, enemy_sheet_rows[7], 24, 22),
              sheet.block(96, enemy_sheet_rows[7], 24, 22));
}

TEST_P(GeneratedPictures, SmallFontHoldsThePrintableCharactersInOrder) {
    Picture font = load(SLOT_SPRITES, "font", 0);
    int columns = font.w / 8;
    ASSERT_GE(columns * (font.h / 8), 95);
    auto glyph = [&](char c) {
        int i = c - 32;
        return font.block((i % columns) * 8, (i / columns) * 8, 8, 8);
    };
    auto ink = [](const std::vector<Pixel>& g) {
        int n = 0;
        for (const Pixel& p : g) n += !(p == KEY);
        return n;
    };
    EXPECT_EQ(ink(glyph(' ')), 0);
    for (char c = 33; c <= 126; c++) EXPECT_GT(ink(glyph(c)), 0) << "'" << c << "'";
    // every character must read on the white status strip and on dark scenes alike: light
    // ink with a dark rim all round, so no light pixel touches the transparent ground
    for (char c = 33; c <= 126; c++) {
        if (c == '%' || c == '&') continue;
        std::vector<Pixel> g = glyph(c);
        auto pixel = [&](int x, int y) {
            return x < 0 || y < 0 || x > 7 || y > 7 ? KEY : g[size_t(y) * 8 + x];
        };
        int light = 0, bare = 0;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                Pixel p = pixel(x, y);
                if (p == KEY || (p.r * 3 + p.g * 6 + p.b) / 10 <= 200) continue;
                light++;
                bare += pixel(x - 1, y) == KEY || pixel(x + 1, y) == KEY ||
                        pixel(x, y - 1) == KEY || pixel(x, y + 1) == KEY;
            }
        EXPECT_GT(light, 0) << "'" << c << "' vanishes on black";
        EXPECT_EQ(bare, 0) << "'" << c << "' has ink that vanishes on white";
    }
    // the trainer's pips: a full and an empty one, not alike
    EXPECT_NE(glyph('%'), glyph('&'));
    // letters that differ only slightly must still differ
    const char* pairs[][2] = {{"O", "0"}, {"I", "1"}, {"l", "1"},
                              {"B", "8"}, {"S", "5"}, {"Z", "2"}};
    for (auto& p : pairs) EXPECT_NE(glyph(p[0][0]), glyph(p[1][0])) << p[0] << " " << p[1];
    // g, p, q and y hang below the line that the other letters and the digits stand on, or
    // they read as 9, P, 9 and Y
    auto lowest_drawn_row = [&](char c) {
        const std::vector<Pixel> g = glyph(c);
        int lowest = -1;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                const Pixel& p = g[size_t(y) * 8 + x];
                if (!(p == KEY) && (p.r * 3 + p.g * 6 + p.b) / 10 > 100) lowest = y;
            }
        return lowest;
    };
    for (char c : {'g', 'p', 'q', 'y'})
        for (char other : {'a', 'o', 'x', '9', 'P', 'Y'})
            EXPECT_GT(lowest_drawn_row(c), lowest_drawn_row(other)) << c << " " << other;
    // the lower-case bodies all start on the same row, two below the tall letters' tops: a
    // body that starts higher reads as a capital in the middle of a word
    struct LetterTops {
        const char* letters;
        int top_row;  // of the glyph's 5-wide grid, drawn from pixel (1, 1) of its cell
    };
    constexpr LetterTops letter_tops[] = {
        {"acegmnopqrsuvwxyz", 2},
        {"bdfhijklt", 0},
    };
    auto top_inked_row = [&](char c) {
        const std::vector<Pixel> g = glyph(c);
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                const Pixel& p = g[size_t(y) * 8 + x];
                if (!(p == KEY) && (p.r * 3 + p.g * 6 + p.b) / 10 > 200) return y - 1;
            }
        return -2;
    };
    int letters_seen = 0;
    for (const LetterTops& t : letter_tops)
        for (const char* c = t.letters; *c; c++, letters_seen++)
            EXPECT_EQ(top_inked_row(*c), t.top_row) << "'" << *c << "'";
    EXPECT_EQ(letters_seen, 26) << "every lower-case letter has its row";
}

TEST_P(GeneratedPictures, BigFontHas45DistinctGlyphsInkedWithin15Columns) {
    Picture font = load(SLOT_TITLE, "font243", 0);
    int columns = font.w / 16;
    ASSERT_GE(columns * (font.h / 16), 45);
    std::vector<std::vector<Pixel>> glyphs;
    for (int i = 0; i < 45; i++) {
        int x = (i % columns) * 16, y = (i / columns) * 16;
        SCOPED_TRACE("glyph " + std::to_string(i));
        EXPECT_FALSE(font.blank(x, y, 16, 16));
        EXPECT_TRUE(font.blank(x + 15, y, 1, 16)) << "the advance is 15 pixels";
        glyphs.push_back(font.block(x, y, 16, 16));
    }
    for (int a = 0; a < 45; a++)
        for (int b = a + 1; b < 45; b++)
            EXPECT_NE(glyphs[a], glyphs[b]) << "glyphs " << a << " and " << b;
}

// The liquids are sampled modulo 64: the step across the seam must look like any other step.
TEST_P(GeneratedPictures, LiquidTexturesTileWithoutASeam) {
    for (const char* name : {"water", "cave", "lava", "sand", "swamp"}) {
        SCOPED_TRACE(name);
        Picture t = load(SLOT_SPRITES, name, 0);
        ASSERT_GE(t.w, 64);
        ASSERT_GE(t.h, 64);
        auto diff = [&](int x0, int y0, int x1, int y1) {
            Pixel a = t.at(x0, y0), b = t.at(x1, y1);
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        };
        long inner_x = 0, seam_x = 0, inner_y = 0, seam_y = 0;
        for (int i = 0; i < 64; i++) {
            seam_x += diff(63, i, 0, i);
            seam_y += diff(i, 63, i, 0);
            for (int k = 0; k < 63; k++) {
                inner_x += diff(k, i, k + 1, i);
                inner_y += diff(i, k, i, k + 1);
            }
        }
        EXPECT_LE(seam_x * 63, inner_x * 3 + 64 * 63) << "left and right edges";
        EXPECT_LE(seam_y * 63, inner_y * 3 + 64 * 63) << "top and bottom edges";
    }
}

TEST_P(GeneratedPictures, TitlePictureKeepsTheMenuAreaCalm) {
    // The menu lines are drawn in light glyphs from y 100 to 232: the picture there must be
    // dark enough for them to read.
    Picture title = load(SLOT_TITLE, "title", 0);
    ASSERT_EQ(title.w, 320);
    ASSERT_EQ(title.h, 240);
    long light = 0;
    for (int y = 104; y < 232; y++)
        for (int x = 0; x < 320; x++) {
            Pixel p = title.at(x, y);
            light += (p.r * 3 + p.g * 6 + p.b) / 10 > 140;
        }
    EXPECT_LT(light, 320 * 128 / 50) << "at most 2% bright pixels behind the menu";
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> read_tree(
    const std::filesystem::path& root) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files.push_back({std::filesystem::relative(e.path(), root).string(),
                         std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})});
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(DataSetGenerator, TwoRunsWriteByteIdenticalFiles) {
    std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("kestrune-datagen-" + std::to_string(getpid()));
    std::filesystem::remove_all(base);
    std::string cmd_a = std::string(KESTRUNE_DATAGEN) + " " + (base / "a").string();
    std::string cmd_b = std::string(KESTRUNE_DATAGEN) + " " + (base / "b").string();
    ASSERT_EQ(std::system(cmd_a.c_str()), 0);
    ASSERT_EQ(std::system(cmd_b.c_str()), 0);
    auto a = read_tree(base / "a"), b = read_tree(base / "b");
    std::filesystem::remove_all(base);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i++) {
        EXPECT_EQ(a[i].first, b[i].first);
        EXPECT_TRUE(a[i].second == b[i].second) << a[i].first << " differs between runs";
    }
}

}  // namespace
