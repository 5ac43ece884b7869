/*
 * Checks the tile tables against expectations written out by hand: single tile_class lookups, the
 * full class table and plane table of every world, and each world's block pattern list. The
 * expected tables start as one array shared by all worlds, filled from inclusive runs of codes,
 * and then each world's differences are marked on a copy. Codes that appear in no run are expected
 * to be 0.
 */
#include "platform/tile_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

namespace {

struct ClassCase {
    int world;
    int code;
    int expected;
};

// Samples each class plus the world exceptions. Code 236 is a hazard in world 0 but solid in world
// 1, and 158 is empty in world 0 but a hazard in world 6.
TEST(TileTables, ClassesIncludingTheWorldExceptions) {
    const ClassCase cases[] = {
        {0, 0, TILE_EMPTY},
        {0, 1, TILE_SOLID},
        {0, 4, TILE_CRUMBLE},
        {0, 6, TILE_HAZARD},
        {0, 11, TILE_HAZARD},
        {0, 33, TILE_ENTRANCE},
        {0, 43, TILE_RUBY},
        {0, 84, TILE_RUBY},
        {0, 86, TILE_BONUS_BLOCK},
        {0, 60, TILE_MARKER},
        {0, 159, TILE_HIDDEN},
        {0, 199, TILE_HIDDEN},
        {0, 239, TILE_EXIT},
        {0, 255, TILE_EMPTY},
        {0, 245, TILE_SOLID},
        {0, 325, TILE_SOLID},
        {0, 326, TILE_EMPTY},
        {0, 236, TILE_HAZARD},
        {1, 236, TILE_SOLID},
        {1, 237, TILE_HAZARD},
        {1, 238, TILE_SOLID},
        {6, 64, TILE_EMPTY},
        {6, 69, TILE_SOLID},
        {6, 72, TILE_EMPTY},
        {6, 158, TILE_HAZARD},
        {0, 158, TILE_EMPTY},
        {6, 196, TILE_HAZARD},
        {7, 64, TILE_SOLID},
        // Codes and worlds outside the tables are empty.
        {0, 360, TILE_EMPTY},
        {0, -1, TILE_EMPTY},
        {8, 1, TILE_EMPTY},
        {-1, 1, TILE_EMPTY},
    };
    for (const ClassCase& c : cases) {
        EXPECT_EQ(tile_class(c.world, c.code), c.expected)
            << "world " << c.world << " code " << c.code;
    }
}

// Inclusive runs of codes.
struct CodeRun {
    int first;
    int last;
};

// Writes value into every code from first to last inclusive. A later call replaces what an earlier
// one wrote, so the order of calls decides overlaps. Every run must lie within 0 to
// TILE_CODE_COUNT - 1.
template <size_t N>
void mark_runs(std::array<int, TILE_CODE_COUNT>& codes, const CodeRun (&runs)[N], int value) {
    for (const CodeRun& run : runs) {
        for (int code = run.first; code <= run.last; ++code) codes[code] = value;
    }
}

// The common runs do not overlap, and each world's overrides are marked after them. World 1 turns
// 236 and 238 solid but leaves 237 a hazard. World 6 empties 64..68 and 71..72, which leaves
// 69..70 solid, and adds hazards at 158, 196 and 198.
TEST(TileTables, EveryCodesClassInEveryTileset) {
    const CodeRun solid[] = {{1, 3},     {7, 7},     {12, 32},   {34, 42},   {54, 59},
                             {64, 82},   {94, 98},   {104, 105}, {110, 133}, {160, 173},
                             {201, 206}, {208, 213}, {240, 251}, {280, 291}, {320, 325}};
    const CodeRun hazard[] = {{6, 6},     {11, 11},   {100, 103}, {106, 109},
                              {157, 157}, {197, 197}, {236, 238}};
    const CodeRun ruby[] = {{43, 44}, {83, 84}};
    const CodeRun bonus_block[] = {{45, 47}, {85, 87}};
    const CodeRun entrance[] = {{33, 33}};
    const CodeRun crumble[] = {{4, 5}};
    const CodeRun marker[] = {{60, 63}};
    const CodeRun hidden[] = {{159, 159}, {199, 199}};
    const CodeRun exit[] = {{239, 239}};
    std::array<int, TILE_CODE_COUNT> common{};
    mark_runs(common, solid, TILE_SOLID);
    mark_runs(common, hazard, TILE_HAZARD);
    mark_runs(common, ruby, TILE_RUBY);
    mark_runs(common, bonus_block, TILE_BONUS_BLOCK);
    mark_runs(common, entrance, TILE_ENTRANCE);
    mark_runs(common, crumble, TILE_CRUMBLE);
    mark_runs(common, marker, TILE_MARKER);
    mark_runs(common, hidden, TILE_HIDDEN);
    mark_runs(common, exit, TILE_EXIT);
    for (int w = 0; w < WORLD_TABLE_COUNT; ++w) {
        std::array<int, TILE_CODE_COUNT> expected = common;
        if (w == 1) {
            const CodeRun solid_here[] = {{236, 236}, {238, 238}};
            mark_runs(expected, solid_here, TILE_SOLID);
        }
        if (w == 6) {
            const CodeRun empty_here[] = {{64, 68}, {71, 72}};
            const CodeRun hazard_here[] = {{158, 158}, {196, 196}, {198, 198}};
            mark_runs(expected, empty_here, TILE_EMPTY);
            mark_runs(expected, hazard_here, TILE_HAZARD);
        }
        for (int code = 0; code < TILE_CODE_COUNT; ++code)
            EXPECT_EQ(tile_attributes[w][code], expected[code])
                << "tileset " << w << " code " << code;
    }
}

// A 1 marks a code flagged in tile_planes; every other code must be 0. World 2 stretches the
// 138..155 run down to 134. World 3 splits its runs around gaps such as 143 and drops 48..53 and
// 88..93. World 7 keeps only 6 and 8..11.
TEST(TileTables, EveryCodesPlaneInEveryTileset) {
    const CodeRun worlds_0_1_4[] = {{6, 6},     {8, 11},    {48, 53},  {88, 93},
                                    {138, 155}, {174, 195}, {214, 235}};
    const CodeRun world_2[] = {{6, 6},     {8, 11},    {48, 53},  {88, 93},
                               {134, 155}, {174, 195}, {214, 235}};
    const CodeRun world_3[] = {{6, 6},     {8, 11},    {138, 142}, {144, 150}, {153, 155},
                               {178, 182}, {184, 190}, {193, 195}, {218, 222}, {224, 235}};
    const CodeRun world_5[] = {{6, 6}, {8, 11}, {134, 155}, {174, 195}, {214, 235}};
    const CodeRun world_6[] = {{6, 6},   {8, 11},    {48, 53},   {64, 68},   {71, 72},
                               {88, 93}, {134, 155}, {174, 195}, {200, 200}, {214, 235}};
    const CodeRun world_7[] = {{6, 6}, {8, 11}};
    std::array<std::array<int, TILE_CODE_COUNT>, WORLD_TABLE_COUNT> expected{};
    mark_runs(expected[0], worlds_0_1_4, 1);
    mark_runs(expected[1], worlds_0_1_4, 1);
    mark_runs(expected[2], world_2, 1);
    mark_runs(expected[3], world_3, 1);
    mark_runs(expected[4], worlds_0_1_4, 1);
    mark_runs(expected[5], world_5, 1);
    mark_runs(expected[6], world_6, 1);
    mark_runs(expected[7], world_7, 1);
    for (int w = 0; w < WORLD_TABLE_COUNT; ++w) {
        for (int code = 0; code < TILE_CODE_COUNT; ++code)
            EXPECT_EQ(tile_planes[w][code], expected[w][code])
                << "tileset " << w << " code " << code;
    }
}

// Spot checks of the same tables: 143 and 144 sit on either side of a gap in world 3's list.
TEST(TileTables, FrontPlaneCodesDifferByWorld) {
    EXPECT_EQ(tile_planes[0][6], 1);
    EXPECT_EQ(tile_planes[0][134], 0);
    EXPECT_EQ(tile_planes[2][134], 1);
    EXPECT_EQ(tile_planes[3][143], 0);
    EXPECT_EQ(tile_planes[3][144], 1);
    EXPECT_EQ(tile_planes[6][200], 1);
    EXPECT_EQ(tile_planes[7][48], 0);
}

TEST(TileTables, EveryPatternListStartsWithLiquidAndBrickAndEndsWithAZeroEntry) {
    // Each length counts the entries before the first first_code of 0. The count stops at
    // BLOCK_PATTERN_COUNT, so a list with no zero entry is not read past its end.
    const int lengths[WORLD_TABLE_COUNT] = {49, 51, 49, 46, 48, 49, 51, 7};
    for (int w = 0; w < WORLD_TABLE_COUNT; ++w) {
        EXPECT_EQ(block_patterns[w][0].first_code, 11);
        EXPECT_EQ(block_patterns[w][0].width, 8);
        EXPECT_EQ(block_patterns[w][1].first_code, 1);
        EXPECT_EQ(block_patterns[w][1].width, 3);
        int n = 0;
        while (n < BLOCK_PATTERN_COUNT && block_patterns[w][n].first_code != 0) ++n;
        EXPECT_EQ(n, lengths[w]) << "world " << w;
        for (int i = 1; i < n; ++i) {  // pattern 0, the liquid body, is 64 cells of code 11
            // A pattern's last cell is first_code + width - 1 + 40 * (height - 1), since one row
            // down adds 40. For first_code 200, width 3 and height 2 that is 242, which would fail
            // the bound of 240.
            const BlockPattern& p = block_patterns[w][i];
            EXPECT_TRUE(p.width >= 1 && p.height >= 1 && p.frames >= 1)
                << "world " << w << " pattern " << i;
            // Every cell of a pattern is a code of its tileset's sheet.
            EXPECT_LT(p.first_code + p.width - 1 + 40 * (p.height - 1), 240)
                << "world " << w << " pattern " << i;
        }
    }
}

}  // namespace
