#include "platform/tile_tables.h"

#include <gtest/gtest.h>

namespace {

struct ClassCase {
    int world;
    int code;
    int expected;
};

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
