// The generated world pictures (tile sheets, backgrounds, skies, boss arenas, story scenes, the
// trainer's pictures and tunnel table, the test mode's files), read from the run folder through
// the game's archive reader and SDL's BMP decoder, checked against the sizes, keys and layouts
// the game draws them by.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "levelgen.h"
#include "platform/archive.h"
#include "platform/tile_tables.h"
#include "platform/tileset.h"

namespace {

struct Pixel {
    uint8_t r, g, b;
    bool operator==(const Pixel&) const = default;
};
constexpr Pixel KEY{255, 0, 255};

struct Picture {
    int w = 0, h = 0;
    std::vector<Pixel> px;
    int bits = 0;
    uint32_t packing = 1;
    Pixel at(int x, int y) const { return px[size_t(y) * w + x]; }
    bool key_at(int x, int y) const { return at(x, y) == KEY; }
    // true when the rectangle lies inside the picture and holds a non-key pixel
    bool has_ink(int x, int y, int rw, int rh) const {
        if (x < 0 || y < 0 || x + rw > w || y + rh > h) return false;
        for (int yy = y; yy < y + rh; yy++)
            for (int xx = x; xx < x + rw; xx++)
                if (!key_at(xx, yy)) return true;
        return false;
    }
    int key_count() const {
        int n = 0;
        for (const Pixel& p : px) n += p == KEY;
        return n;
    }
    std::vector<Pixel> block(int x, int y, int rw, int rh) const {
        std::vector<Pixel> out;
        for (int yy = y; yy < y + rh; yy++)
            for (int xx = x; xx < x + rw; xx++) out.push_back(at(xx, yy));
        return out;
    }
};

Picture decode(uint8_t* bytes, int size, const std::string& name) {
    Picture pic;
    if (size >= 34) {
        pic.bits = bytes[28] | bytes[29] << 8;
        pic.packing = bytes[30] | bytes[31] << 8 | bytes[32] << 16 | uint32_t(bytes[33]) << 24;
    }
    SDL_Surface* s = SDL_LoadBMP_RW(SDL_RWFromMem(bytes, size), 1);
    EXPECT_NE(s, nullptr) << name << ": " << SDL_GetError();
    if (!s) return pic;
    pic.w = s->w;
    pic.h = s->h;
    int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++) {
            const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
            Uint32 v = 0;
            std::memcpy(&v, p, bpp);  // little-endian host
            Pixel q;
            SDL_GetRGB(v, s->format, &q.r, &q.g, &q.b);
            pic.px.push_back(q);
        }
    SDL_FreeSurface(s);
    return pic;
}

class WorldPictures : public ::testing::Test {
   protected:
    std::filesystem::path previous = std::filesystem::current_path();
    void SetUp() override {
        std::filesystem::current_path(KESTRUNE_RUN_DIR);
        for (int slot : {SLOT_TILES, SLOT_SPRITES, SLOT_BACK0, SLOT_BACK1, SLOT_BACK2, SLOT_STORY})
            ASSERT_EQ(open_archive(nullptr, slot), 0) << archive_names[size_t(slot)];
    }
    void TearDown() override {
        close_all_archives();
        std::filesystem::current_path(previous);
    }

    static Picture load(int slot, const std::string& name) {
        int size = 0;
        uint8_t* bytes = load_resource(slot, name.c_str(), "bmp", &size);
        EXPECT_NE(bytes, nullptr) << name;
        if (!bytes) return {};
        Picture pic = decode(bytes, size, name);
        std::free(bytes);
        return pic;
    }
    static Picture load_plain(const char* path) {
        int size = 0;
        uint8_t* bytes = load_file(path, &size);
        EXPECT_NE(bytes, nullptr) << path;
        if (!bytes) return {};
        Picture pic = decode(bytes, size, path);
        std::free(bytes);
        return pic;
    }
};

struct PictureRule {
    int slot;  // -1: a plain file of the run folder
    std::string name;
    int min_w, min_h, max_w, max_h;
    int keyed;  // 1 must show magenta somewhere, 0 must not
};

std::vector<PictureRule> picture_rules() {
    std::vector<PictureRule> r;
    for (int w = 1; w <= 8; w++)
        r.push_back({SLOT_TILES, "world" + std::to_string(w) + "_tiles", 320, 88, 320, 4096, 1});
    r.push_back({-1, "test.bmp", 320, 88, 320, 4096, 1});
    // the stage backgrounds scroll at an eighth of the view and 60 pixels up and down
    for (int n = 1; n <= 7; n++)
        r.push_back({SLOT_BACK0, "background" + std::to_string(n), 400, 300, 4096, 400, 0});
    r.push_back({-1, "testbck.bmp", 320, 240, 4096, 400, 0});
    r.push_back({SLOT_BACK1, "bonusbck0", 320, 240, 4096, 400, 0});
    for (const char* sky :
         {"clouds_mountain", "clouds_thunder", "clouds_snow", "clouds_lava", "clouds_savannah"})
        r.push_back({SLOT_BACK1, sky, 320, 64, 4096, 128, 1});
    r.push_back({SLOT_BACK1, "tlogo", 200, 60, 320, 100, 1});
    r.push_back({SLOT_BACK1, "flash", 256, 256, 4096, 4096, 0});
    for (int b = 0; b <= 6; b++)
        r.push_back({SLOT_BACK2, "boss" + std::to_string(b) + "bkg", 320, 240, 320, 240, 0});
    // story text lines sit at y 210 and 220 under the picture
    for (int n = 1; n <= 12; n++)
        r.push_back({SLOT_STORY, "story" + std::to_string(n), 280, 180, 320, 208, 0});
    return r;
}

TEST_F(WorldPictures, EveryPictureDecodesWithItsSizeAndKeyRule) {
    for (const PictureRule& rule : picture_rules()) {
        SCOPED_TRACE(rule.name);
        Picture pic = rule.slot < 0 ? load_plain(rule.name.c_str()) : load(rule.slot, rule.name);
        EXPECT_EQ(pic.bits, 24);
        EXPECT_EQ(pic.packing, 0u) << "uncompressed";
        EXPECT_GE(pic.w, rule.min_w);
        EXPECT_GE(pic.h, rule.min_h);
        EXPECT_LE(pic.w, rule.max_w);
        EXPECT_LE(pic.h, rule.max_h);
        EXPECT_EQ(pic.key_count() > 0, rule.keyed == 1);
        int near_key = 0;
        for (const Pixel& p : pic.px)
            near_key += p.r >= 248 && p.g < 4 && p.b >= 248 && !(p == KEY);
        EXPECT_EQ(near_key, 0) << "colours that turn into the key at 16 bits";
    }
}

// Codes drawn from the liquid frames or never drawn as tiles.
bool drawn_elsewhere(int code) {
    return code == 6 || (code >= 8 && code <= 11) || code == 159 || code == 199 || code == 239;
}

// Every cell the cutter takes from a sheet for tileset w, with what it is.
struct Cut {
    std::string what;
    int x, y, w, h;
};

std::vector<Cut> tileset_cuts(int world) {
    std::vector<Cut> cuts;
    auto add = [&](const std::string& what, int x, int y, int w, int h) {
        cuts.push_back({what, x, y, w, h});
    };
    // plain cells of every code the tables give a use: a class, the front plane or a pattern
    std::vector<bool> used(240, false);
    for (int code = 1; code < 240; code++)
        used[size_t(code)] =
            tile_attributes[world][code] != TILE_EMPTY || tile_planes[world][code] != 0;
    for (int p = 0; p < BLOCK_PATTERN_COUNT; p++) {
        const BlockPattern& bp = block_patterns[world][p];
        if (bp.first_code == 0) break;
        if (bp.first_code == 11) continue;  // the liquid body comes from the liquid frames
        for (int dy = 0; dy < bp.height; dy++)
            for (int dx = 0; dx < bp.width; dx++)
                if (bp.first_code + dx + 40 * dy < 240)
                    used[size_t(bp.first_code + dx + 40 * dy)] = true;
        // the frames of the animated patterns, where the cutter takes them
        for (int j = 0; j < bp.frames && bp.frames > 1; j++) {
            int c = bp.first_code, x = 0, y = 0;
            if (c >= 60 && c <= 63) {
                x = 160 + 8 * (c - 60) + 32 * j;
                y = 72;
            } else if (c == 43) {
                x = 16 * j;
                y = 72;
            } else if (c == 45) {
                x = 96 + 24 * j;
                y = 48;
            } else if (c >= 106 && c <= 109) {
                x = 96 + 8 * (c - 106) + 32 * j;
                y = 64;
            }
            add("pattern " + std::to_string(p) + " frame " + std::to_string(j), x, y, 8 * bp.width,
                8 * bp.height);
        }
    }
    // the block states and the arena structures of bosses 1 and 2
    for (int code : {40, 41, 42, 80, 81, 82, 77, 78, 79, 117, 118, 119}) used[size_t(code)] = true;
    if (world == 1)
        for (int code : {67, 111, 68, 113, 74, 114}) used[size_t(code)] = true;
    if (world == 2)
        for (int code : {67, 69, 68, 65, 114, 66, 149, 150, 70, 71, 115}) used[size_t(code)] = true;
    for (int code = 1; code < 240; code++)
        if (used[size_t(code)] && !drawn_elsewhere(code))
            add("code " + std::to_string(code), (code % 40) * 8, (code / 40) * 8, 8, 8);
    // rotated debris sprites come from the cells of codes 1-3
    // brick smash frames (codes 240-251 over 280-291), crumbling tiles (320-325), animated tiles
    for (int k = 0; k < 4; k++) add("smash frame " + std::to_string(k), 24 * k, 48, 24, 16);
    for (int i = 0; i < 6; i++) add("crumbling frame " + std::to_string(i), 8 * i, 64, 8, 8);
    for (int k = 0; k < 4; k++)
        for (int f = 0; f < 4; f++)
            add("animated tile " + std::to_string(k) + " frame " + std::to_string(f),
                160 + 8 * k + 32 * f, 72, 8, 8);
    return cuts;
}

TEST_F(WorldPictures, EveryCellAndFrameTheTilesetsUseHoldsArt) {
    for (int w = 0; w < WORLD_TABLE_COUNT; w++) {
        Picture sheet = load(SLOT_TILES, "world" + std::to_string(w + 1) + "_tiles");
        ASSERT_EQ(sheet.w, 320);
        for (const Cut& cut : tileset_cuts(w))
            EXPECT_TRUE(sheet.has_ink(cut.x, cut.y, cut.w, cut.h))
                << "world" << w + 1 << "_tiles: " << cut.what;
    }
    Picture test_sheet = load_plain("test.bmp");
    ASSERT_EQ(test_sheet.w, 320);
    for (const Cut& cut : tileset_cuts(WORLD_TABLE_COUNT - 1))
        EXPECT_TRUE(test_sheet.has_ink(cut.x, cut.y, cut.w, cut.h)) << "test.bmp: " << cut.what;
}

TEST_F(WorldPictures, AnimationsMoveAndBlocksChangeWhenUsed) {
    for (int w = 1; w <= 8; w++) {
        SCOPED_TRACE(w);
        Picture sheet = load(SLOT_TILES, "world" + std::to_string(w) + "_tiles");
        ASSERT_GE(sheet.h, 88);
        struct Strip {
            const char* what;
            int x, y, fw, fh, step, frames;
        };
        const Strip strips[] = {
            {"ruby", 0, 72, 16, 16, 16, 10},         {"bonus block", 96, 48, 24, 16, 24, 9},
            {"spike block", 160, 72, 32, 16, 32, 4}, {"hazard strip", 96, 64, 32, 8, 32, 4},
            {"brick smash", 0, 48, 24, 16, 24, 4},   {"crumbling", 0, 64, 8, 8, 8, 6},
        };
        for (const Strip& s : strips) {
            int distinct = 1;
            for (int f = 1; f < s.frames; f++)
                distinct += sheet.block(s.x + f * s.step, s.y, s.fw, s.fh) !=
                            sheet.block(s.x + (f - 1) * s.step, s.y, s.fw, s.fh);
            EXPECT_GE(distinct, s.frames / 2 + 1) << s.what << " barely changes between frames";
        }
        // a used block (40-42 over 80-82), its raised look (77-79 over 117-119) and the
        // bonus block (45-47 over 85-87) all differ
        std::vector<Pixel> used = sheet.block(0, 8, 24, 16), raised = sheet.block(296, 8, 24, 16),
                           bonus = sheet.block(40, 8, 24, 16);
        EXPECT_NE(used, bonus);
        EXPECT_NE(raised, used);
        EXPECT_NE(raised, bonus);
    }
}

TEST_F(WorldPictures, WorldsHaveTheirOwnPalettes) {
    // the ground surface (code 162) and the brick (code 2) of each world differ from every other
    std::vector<std::vector<Pixel>> grounds, bricks;
    for (int w = 1; w <= 7; w++) {
        Picture sheet = load(SLOT_TILES, "world" + std::to_string(w) + "_tiles");
        grounds.push_back(sheet.block((162 % 40) * 8, (162 / 40) * 8, 8, 8));
        bricks.push_back(sheet.block(16, 0, 8, 8));
    }
    for (size_t a = 0; a < grounds.size(); a++)
        for (size_t b = a + 1; b < grounds.size(); b++) {
            EXPECT_NE(grounds[a], grounds[b]) << "worlds " << a + 1 << " and " << b + 1;
            EXPECT_NE(bricks[a], bricks[b]) << "worlds " << a + 1 << " and " << b + 1;
        }
}

// Hazards read at first sight: in every world the hazard strip and the liquid differ plainly in
// colour from the ground they lie in, and a pit's depth is dark whatever the backdrop.
TEST_F(WorldPictures, HazardsStandOutFromTheGroundAndPitsAreDark) {
    // The mean colour of a run of cells; outlines (near black) count only when asked for.
    auto mean = [](const Picture& sheet, int code, int cells, bool outlines = true) {
        long sum[3] = {}, n = 0;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8 * cells; x++) {
                int px = (code % 40) * 8 + x, py = (code / 40) * 8 + y;
                if (sheet.key_at(px, py)) continue;
                Pixel p = sheet.at(px, py);
                if (!outlines && p.r + p.g + p.b < 120) continue;
                sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, n++;
            }
        n = std::max(n, 1L);
        return std::array<long, 3>{sum[0] / n, sum[1] / n, sum[2] / n};
    };
    for (int w = 1; w <= 7; w++) {
        SCOPED_TRACE(w);
        Picture sheet = load(SLOT_TILES, "world" + std::to_string(w) + "_tiles");
        const WorldMaterials& m = world_materials[w - 1];
        std::array<long, 3> hazard = mean(sheet, m.hazard, 4, false),
                            ground = mean(sheet, m.top[1], 1);
        long apart = std::abs(hazard[0] - ground[0]) + std::abs(hazard[1] - ground[1]) +
                     std::abs(hazard[2] - ground[2]);
        EXPECT_GE(apart, 120) << "hazard strip too close to the ground's colour: " << apart;
        // the world's liquid, as its pools show it
        Picture liquid = load(SLOT_SPRITES, liquid_names[w - 1]);
        long pool[3] = {};
        for (const Pixel& p : liquid.px) pool[0] += p.r, pool[1] += p.g, pool[2] += p.b;
        long count = std::max<long>(1, long(liquid.px.size()));
        long pool_apart = std::abs(pool[0] / count - ground[0]) +
                          std::abs(pool[1] / count - ground[1]) +
                          std::abs(pool[2] / count - ground[2]);
        EXPECT_GE(pool_apart, 120)
            << liquid_names[w - 1] << " too close to the ground's colour: " << pool_apart;
        std::array<long, 3> depth = mean(sheet, CODE_PIT_DEPTH, 1);
        EXPECT_LT(depth[0] + depth[1] + depth[2], 3 * 40) << "pit depth not dark";
    }
}

TEST_F(WorldPictures, SkiesWrapAndShowCloudsInBothBands) {
    for (const char* name :
         {"clouds_mountain", "clouds_thunder", "clouds_snow", "clouds_lava", "clouds_savannah"}) {
        SCOPED_TRACE(name);
        Picture sky = load(SLOT_BACK1, name);
        ASSERT_GE(sky.h, 64);
        // rows 32-63 are the band over every stage, rows 0-18 the stormy one: both hold clouds
        // and gaps
        for (int band : {0, 32}) {
            int rows = band == 0 ? 19 : 32;
            int ink = 0;
            for (int y = band; y < band + rows; y++)
                for (int x = 0; x < sky.w; x++) ink += !sky.key_at(x, y);
            EXPECT_GT(ink, 0);
            EXPECT_LT(ink, sky.w * rows);
        }
        // the right edge runs on into the left one: no more change there than between two
        // neighbouring columns inside the picture
        auto seam = [&](int a, int b) {
            int n = 0;
            for (int y = 0; y < sky.h; y++) n += sky.key_at(a, y) != sky.key_at(b, y);
            return n;
        };
        int worst_inside = 0;
        for (int x = 1; x < sky.w; x++) worst_inside = std::max(worst_inside, seam(x - 1, x));
        EXPECT_LE(seam(sky.w - 1, 0), worst_inside);
    }
}

TEST_F(WorldPictures, TunnelTableHasAPairForEveryScreenPixel) {
    int size = 0;
    uint8_t* table = load_resource(SLOT_BACK1, "tune", "dat", &size);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(size, 320 * 240 * 2);
    // the pairs address the whole texture: both coordinates take many values
    std::vector<bool> us(256), vs(256);
    for (int i = 0; i + 1 < size; i += 2) {
        us[table[i]] = true;
        vs[table[i + 1]] = true;
    }
    std::free(table);
    EXPECT_GT(std::count(us.begin(), us.end(), true), 64);
    EXPECT_GT(std::count(vs.begin(), vs.end(), true), 200);
}

}  // namespace
