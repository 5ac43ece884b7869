/*
 * Exercises the level loader on byte images built by LevelBuilder, on truncated and random data,
 * and on files read from the working directory. parse_level and load_built_level fill the global
 * tile and mark planes, the enemies, powerup_items, bonus entrances, ruby counts and hidden ruby
 * bricks. Each test therefore checks those globals right after a load and relies on the next load
 * to reset them. Where the loader draws random numbers, tests either seed with game_srand or
 * install a scripted source through game_rand_source, which stays installed for later tests. The
 * last two tests change the process's working directory with chdir.
 */
#include "gameplay/level.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "gameplay/blocks.h"
#include "gameplay/contacts.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "platform/random.h"
#include "support/level_builder.h"

namespace {

// Each helper reads one cell of one tile or mark plane through cell_index.
int tile0(int col, int row) {
    return level.tiles0[cell_index(col, row)];
}
int tile1(int col, int row) {
    return level.tiles1[cell_index(col, row)];
}
int mark0(int col, int row) {
    return level.marks0[cell_index(col, row)];
}
int mark1(int col, int row) {
    return level.marks1[cell_index(col, row)];
}

// A scripted random source for the loader's draws.
std::vector<int> scripted_numbers;
// Index of the next scripted number. It grows without bound and is taken modulo the list's size,
// so the list repeats.
size_t scripted_next = 0;
int scripted_rand() {
    if (scripted_numbers.empty()) return 0;
    const int value = scripted_numbers[scripted_next % scripted_numbers.size()];
    ++scripted_next;
    return value;
}
// Replaces the script, restarts it at its first number and routes the game's draws to it.
void script_random(std::vector<int> numbers) {
    scripted_numbers = std::move(numbers);
    scripted_next = 0;
    game_rand_source = scripted_rand;
}

TEST(LevelLoader, MapEndsAtTheFirstExitColumnThatIsNotADoubleExit) {
    struct Case {
        const char* what;
        int columns;
        int row0;
        int row1;
        bool end_column;
        int expected_columns;
    };
    const Case cases[] = {
        {"239 over 239 is an ordinary column", 10, 239, 239, true, 10},
        {"239 over anything else ends the map", 10, 239, 0, true, 5},
        {"no end column: the file's end ends it", 10, 0, 0, false, 10},
        {"400 columns need no end column", 400, 0, 0, false, 400},
    };
    // A 239 over 0 in column 5 ends the map there, so 5 columns give width 40. A 239 over 239 does
    // not end it, and without an end column the width is the full column count, 400 columns
    // included.
    for (const Case& c : cases) {
        LevelBuilder b(c.columns);
        b.end_column = c.end_column;
        b.set(5, 0, c.row0);
        b.set(5, 1, c.row1);
        load_built_level(b, 0);
        EXPECT_EQ(level.width_px, c.expected_columns * 8) << c.what;
        EXPECT_EQ(level_loaded.width_px, level.width_px) << c.what;
    }
}

TEST(LevelLoader, PartialLastColumnIsIgnoredAndTruncatedFilesLoad) {
    LevelBuilder b(6);
    b.end_column = false;
    b.fill(0, 5, 20, 29, BUILDER_SOLID);
    std::vector<uint8_t> data = b.bytes();
    // Dropping 7 bytes leaves column 5 short of its last rows, so the loader keeps 5 full columns:
    // width 40, column 4's solid rows intact and column 5 read as empty.
    data.resize(data.size() - 7);  // the sixth column loses its last rows
    parse_level(data.data(), static_cast<int>(data.size()), 0, 13, "x");
    EXPECT_EQ(level.width_px, 5 * 8);
    EXPECT_EQ(tile0(4, 29), BUILDER_SOLID);
    EXPECT_EQ(tile0(5, 20), 0);

    // Shorter than the enemy records: no map, every enemy slot empty.
    const uint8_t tiny[10] = {0, 3, 0, 4, 5, 0, 0, 0, 0, 0};
    parse_level(tiny, 10, 0, 13, "x");
    EXPECT_EQ(level.width_px, 0);
    for (const Enemy& e : enemies) EXPECT_EQ(e.kind, 0);
}

TEST(LevelLoader, EnemyRecordsGiveKindsDirectionsAndFootings) {
    struct Case {
        const char* what;
        int world;
        int type;
        int x;
        int y;
        int kind;
        int direction;
        int expected_y;
    };
    // Ground at row 20 everywhere: footing y = 160 - height.
    const Case cases[] = {
        {"type 0 at (0,0) is an empty slot", 0, 0, 0, 0, 0, -1, 0},
        {"type 0 elsewhere is kind 1", 0, 0, 20, 5, 1, -1, 160 - 18},
        {"type 0 in world 1 is kind 12", 1, 0, 20, 5, 12, -1, 160 - 24},
        {"type 100 in world 2 floats as kind 5", 2, 100, 20, 5, 5, -2, 40},
        {"type 100 in world 3 floats as kind 9", 3, 100, 20, 5, 9, -2, 40},
        {"type 100 in world 4 floats as kind 9", 4, 100, 20, 5, 9, -2, 40},
        {"type 100 in world 5 floats as kind 9", 5, 100, 20, 5, 9, -2, 40},
        {"type 100 in world 6 floats as kind 5", 6, 100, 20, 5, 5, -2, 40},
        {"type 6 is the standing kind 7", 0, 6, 20, 5, 7, 0, 160 - 22},
        {"type 6 in world 3 is kind 10", 3, 6, 20, 5, 10, 0, 160 - 24},
        {"type 2 in world 4 is kind 8", 4, 2, 20, 5, 8, -1, 160 - 13},
        {"type 5 in world 5 is kind 11", 5, 5, 20, 5, 11, -1, 160 - 24},
        {"undefined type 12 is empty", 0, 12, 20, 5, 0, 0, 0},
        {"undefined type 255 is empty", 0, 255, 20, 5, 0, 0, 0},
        {"x beyond the map is empty", 0, 0, 60, 5, 0, 0, 0},
        {"no footing below keeps its row", 0, 0, 20, 25, 1, -1, 200},
    };
    // Each case loads a 60-column map with ground at row 20 and one enemy record in slot 0.
    // Footings are 160 minus a height per kind: 18 for kind 1; 24 for kinds 12, 10 and 11; 22 for
    // kind 7; 13 for kind 8. The floating kinds keep y = 5 * 8 = 40, and a walker with no ground
    // below keeps 25 * 8 = 200.
    for (const Case& c : cases) {
        LevelBuilder b(60);
        b.ground(0, 59, 20);
        if (c.y == 25) b.fill(20, 22, 20, 29, 0);  // a gap below it down to the map's bottom
        b.enemy(0, c.type, c.x, c.y);
        load_built_level(b, c.world);
        EXPECT_EQ(enemies[0].kind, c.kind) << c.what;
        // An empty slot has no position or direction to check.
        if (c.kind == 0) continue;
        EXPECT_EQ(enemies[0].x, c.x * 8) << c.what;
        EXPECT_EQ(enemies[0].direction, c.direction) << c.what;
        EXPECT_EQ(enemies[0].y, c.expected_y) << c.what;
    }
}

TEST(LevelLoader, EnemyIsParkedWhenItsGroundEndsOnBothSidesOrWallsCloseIn) {
    struct Case {
        const char* what;
        int first_ground;
        int last_ground;
        bool walls;
        int parked;
    };
    // The enemy stands at column 20 (columns 20..22 under it), ground top row 20.
    const Case cases[] = {
        {"wide ground", 0, 59, false, 0},
        {"ground only under its three columns", 20, 22, false, 1},
        {"ground goes on to its left: it turns at the ledge", 10, 22, false, 0},
        {"ground ends on its left only", 20, 40, false, 0},
        {"walls on both sides of its lowest row", 0, 59, true, 1},
    };
    // parked is 1 only when the ground spans just the enemy's own three columns, or when solid
    // cells close in on both sides of row 19. Ground that goes on to either side leaves it free to
    // walk.
    for (const Case& c : cases) {
        LevelBuilder b(60);
        b.ground(c.first_ground, c.last_ground, 20);
        if (c.walls) {
            b.set(19, 19, BUILDER_SOLID);
            b.set(23, 19, BUILDER_SOLID);
        }
        b.enemy(0, 0, 20, 5);
        load_built_level(b, 0);
        EXPECT_EQ(enemies[0].parked, c.parked) << c.what;
    }
}

TEST(LevelLoader, PatternMarksAnchorsTopColumnsAndCoveredCells) {
    LevelBuilder b(40);
    b.brick(4, 10);              // pattern 1: a brick row's anchor carries mark 2
    b.fill(8, 15, 8, 15, 6);     // liquid body from code 6, anchored at (8, 8)
    b.fill(16, 23, 24, 29, 11);  // anchored at row 24: only rows 24..29 exist
    b.fill(25, 32, 3, 10, 11);   // anchored off the 8-grid: never matched
    b.set(34, 5, 60);            // a lone marker
    for (int i = 0; i < 4; ++i) b.set(36 + i, 2, 60 + i), b.set(36 + i, 3, 100 + i);  // pattern 15
    // Expected marks: a pattern's anchor holds its pattern number plus one; the rest of its top
    // row hold 0xF000 + column offset * 256 + pattern; covered cells below that row hold 0xFFFF. A
    // liquid block anchored off the 8-cell grid, as at (25, 3), gets no marks.
    load_built_level(b, 0);

    EXPECT_EQ(mark0(4, 10), 2);
    // Brick pattern 1: (5, 10) is one column from the anchor, so it holds 0xF000 + 1 * 256 + 1.
    EXPECT_EQ(mark0(5, 10), 0xF000 + 1 * 256 + 1);
    EXPECT_EQ(mark0(6, 10), 0xF000 + 2 * 256 + 1);
    EXPECT_EQ(mark0(4, 11), 2);

    EXPECT_EQ(tile1(8, 8), 11);  // liquid goes to the front plane, 6 becomes 11
    EXPECT_EQ(tile1(15, 15), 11);
    EXPECT_EQ(mark1(8, 8), 1);
    EXPECT_EQ(mark1(15, 8), 0xF000 + 7 * 256);
    EXPECT_EQ(mark1(9, 9), 0xFFFF);
    EXPECT_EQ(mark1(16, 24), 1);
    EXPECT_EQ(mark1(16, 29), 0xFFFF);
    EXPECT_EQ(mark1(25, 3), 0);
    EXPECT_EQ(mark1(32, 10), 0);

    EXPECT_EQ(mark0(34, 5), 54);
    EXPECT_EQ(mark0(36, 2), 16);  // the 4x2 marker block keeps its pattern mark
    EXPECT_EQ(mark0(37, 2), 0xF000 + 256 + 15);
}

TEST(LevelLoader, CodeConversionsCheckpointAndWarpBlocks) {
    LevelBuilder b(30);
    b.set(3, 4, 255);
    b.set(0, 12, 199);
    b.fill(10, 12, 5, 6, 159);  // a 3x2 warp block folds to its bottom-middle cell
    b.set(20, 5, 159);          // a single 159 stays
    // Code 255 loads as 239, a 199 at (0, 12) gives checkpoint column -1 and row 11, and a 3x2 run
    // of 159 keeps only its bottom-middle cell.
    load_built_level(b, 0);
    EXPECT_EQ(tile0(3, 4), 239);
    EXPECT_EQ(level.checkpoint_col, -1);
    EXPECT_EQ(level.checkpoint_row, 11);
    for (int c = 10; c <= 12; ++c) {
        for (int r = 5; r <= 6; ++r)
            EXPECT_EQ(tile0(c, r), (c == 11 && r == 6) ? 159 : 0) << c << "," << r;
    }
    EXPECT_EQ(tile0(20, 5), 159);
}

TEST(LevelLoader, WarpBlockAtTheMapsLastColumnReadsNothingBeyondIt) {
    LevelBuilder b(12);
    b.fill(10, 11, 5, 6, 159);  // its right column would lie beyond the map
    // With only two columns of 159 at the map's right edge, no 3x2 block fits, so both cells of
    // column 11 stay 159.
    load_built_level(b, 0);
    EXPECT_EQ(tile0(11, 6), 159);
    EXPECT_EQ(tile0(11, 5), 159);
}

TEST(LevelLoader, HiddenPowerUpsFollowTheCandidateCount) {
    struct Case {
        int blocks;
        int shield;
        int hidden;
    };
    const Case cases[] = {{0, 0, 0}, {11, 0, 1}, {24, 0, 2}, {72, 0, 6}, {80, 0, 6}, {24, 1, 0}};
    // Each case lays the given number of bonus blocks three columns apart and seeds the random
    // source with 3. 11 blocks hide 1 item, 24 hide 2, 72 and 80 both hide 6, and a held shield
    // hides none.
    for (const Case& c : cases) {
        game_srand(3);
        player_shield = c.shield;
        LevelBuilder b(c.blocks * 3 + 1);
        for (int i = 0; i < c.blocks; ++i) b.bonus_block(i * 3, 10);
        load_built_level(b, 0);
        int hidden = 0;
        // Every filled slot must name a distinct cell holding tile 86, and filled slots must come
        // before the empty ones.
        for (int i = 0; i < MAX_POWERUP_ITEMS; ++i) {
            if (powerup_items[i].cell == NO_ITEM_CELL) continue;
            ++hidden;
            EXPECT_EQ(level.tiles0[powerup_items[i].cell], 86);
            for (int j = 0; j < i; ++j) EXPECT_NE(powerup_items[j].cell, powerup_items[i].cell);
        }
        EXPECT_EQ(hidden, c.hidden) << c.blocks << " blocks";
        for (int i = c.hidden; i < MAX_POWERUP_ITEMS; ++i)
            EXPECT_EQ(powerup_items[i].cell, NO_ITEM_CELL);
    }
}

TEST(LevelLoader, BonusBlockUnderACeilingIsNoCandidate) {
    LevelBuilder b(10);
    // Solid rows 7..9 sit above the bonus block at row 10.
    b.fill(0, 9, 7, 9, BUILDER_SOLID);
    b.bonus_block(2, 10);
    load_built_level(b, 0);
    for (const PowerUpItem& item : powerup_items) EXPECT_EQ(item.cell, NO_ITEM_CELL);
}

TEST(LevelLoader, BonusEntrancesAreListedInOrderUpToEight) {
    LevelBuilder b(60);
    // Nine three-cell runs of code 33 at row 20 start at columns 1, 7, ..., 49. Only the first
    // eight are kept, each recorded at its run's left cell.
    for (int i = 0; i < 9; ++i) b.fill(1 + 6 * i, 3 + 6 * i, 20, 20, 33);
    b.fill(0, 2, 25, 25, 33);  // a run starting at column 0 is never an entrance
    load_built_level(b, 0);
    ASSERT_EQ(bonus_entry_count, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bonus_entry_cells[i], cell_index(1 + 6 * i, 20));
}

TEST(LevelLoader, RubiesAreCountedOutsideBonusLevels) {
    LevelBuilder b(20);
    b.ruby(2, 5);
    b.ruby(10, 7);
    load_built_level(b, 0);
    EXPECT_EQ(rubies_in_level, 2);
    EXPECT_EQ(last_ruby_col, 10);
    EXPECT_EQ(last_ruby_row, 7);
    LevelBuilder bonus(20);
    bonus.ruby(4, 4);
    // Loaded as a bonus level, this map's own ruby leaves the count at 2.
    load_built_level(bonus, 2, 12, "bonus1");
    EXPECT_EQ(rubies_in_level, 2);  // a bonus level keeps the stage's count
}

TEST(LevelLoader, HiddenRubyBricksAreDrawnOnlyForOrdinaryStages) {
    LevelBuilder b(20);
    b.brick(4, 10);
    b.brick(10, 10);
    // The script cycles, so the second brick also draws 5 and 2 and is hidden with 3 rubies too.
    script_random({5, 2});  // 5 & 127 <= 11: hidden; 1 + 2 % 3 = 3 rubies
    load_built_level(b, 0);
    ASSERT_EQ(hidden_ruby_brick_count, 2);
    EXPECT_EQ(hidden_ruby_bricks[0].cell, cell_index(4, 10));
    EXPECT_EQ(hidden_ruby_bricks[0].rubies, 3);

    load_built_level(b, 2, 12, "bonus3");
    EXPECT_EQ(hidden_ruby_brick_count, 2);  // a bonus level leaves the stage's list
    load_built_level(b, 0, 13, "boss1");
    EXPECT_EQ(hidden_ruby_brick_count, 0);  // a boss level empties it

    // 12 & 127 is above 11, so neither brick is hidden.
    script_random({12});
    load_built_level(b, 0);
    EXPECT_EQ(hidden_ruby_brick_count, 0);
}

TEST(LevelLoader, FrontPlaneAndTileClassesFollowTheTileset) {
    LevelBuilder b(10);
    b.set(1, 1, 140);  // front plane in world 0
    b.set(2, 1, 134);  // back plane in world 0, front in world 2
    b.set(3, 1, 6);
    load_built_level(b, 0);
    EXPECT_EQ(tile1(1, 1), 140);
    EXPECT_EQ(tile0(2, 1), 134);
    // Code 6 goes to the front plane as 11, as liquid does in the pattern test.
    EXPECT_EQ(tile1(3, 1), 11);
    load_built_level(b, 2);
    EXPECT_EQ(tile1(2, 1), 134);
    EXPECT_EQ(level.world, 2);
}

TEST(LevelLoader, RandomAndTruncatedFilesNeverCrash) {
    std::mt19937 gen(1234);
    LevelBuilder base(120);
    base.ground(0, 119, 22);
    base.fill(30, 37, 16, 23, 11);
    base.brick(50, 12);
    base.bonus_block(60, 12);
    base.fill(70, 72, 20, 20, 33);
    for (int i = 0; i < 32; ++i) base.enemy(i, i % 12, 10 + 3 * i, 5);
    const std::vector<uint8_t> good = base.bytes();
    // Rounds rotate through random bytes of up to 12999, a random-length prefix of a valid file,
    // and a valid file with 200 bytes overwritten. World, second argument and name vary too, so
    // more loader paths run.
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> data;
        if (round % 3 == 0) {
            data.resize(gen() % 13000);
            for (uint8_t& byte : data) byte = static_cast<uint8_t>(gen());
        } else if (round % 3 == 1) {
            data.assign(good.begin(), good.begin() + static_cast<long>(gen() % good.size()));
        } else {
            data = good;
            for (int i = 0; i < 200; ++i) data[gen() % data.size()] = static_cast<uint8_t>(gen());
        }
        // An empty buffer is passed as a null pointer with size 0.
        parse_level(data.empty() ? nullptr : data.data(), static_cast<int>(data.size()),
                    static_cast<int>(gen() % 8), round % 5 == 0 ? 12 : 13,
                    round % 7 == 0 ? "boss2" : "world1_level1");
        // Width stays at most 3200 pixels, that is 400 columns of 8, and the lists never exceed
        // their capacities.
        ASSERT_LE(level.width_px, 3200);
        ASSERT_LE(bonus_entry_count, MAX_BONUS_ENTRIES);
        ASSERT_LE(hidden_ruby_brick_count, MAX_HIDDEN_RUBY_BRICKS);
    }
}

TEST(LevelLoaderDeathTest, MissingOrEmptyLevelEndsTheProgramWithItsName) {
    // The message goes to standard output; the child sends it to the checked stream.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            load_level("world9_level9", 0, 13);
        },
        testing::ExitedWithCode(1), "Unable to load level: world9_level9");
    // The second case needs test.lev to exist but be empty, so it is created in a fresh temporary
    // directory that becomes the working directory.
    const std::string dir = testing::TempDir() + "empty_level_dir";
    mkdir(dir.c_str(), 0755);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::FILE* empty = std::fopen("test.lev", "wb");
    ASSERT_NE(empty, nullptr);
    std::fclose(empty);
    EXPECT_EXIT(
        {
            dup2(2, 1);
            load_level("test", 7, 13);
        },
        testing::ExitedWithCode(1), "Unable to load level: test");
}

TEST(LevelLoader, PlainTestLevelIsReadFromTheWorkingDirectory) {
    const std::string dir = testing::TempDir() + "test_level_dir";
    mkdir(dir.c_str(), 0755);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    LevelBuilder b(50);
    b.ground(0, 49, 20);
    const std::vector<uint8_t> data = b.bytes();
    std::FILE* file = std::fopen("test.lev", "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(data.data(), 1, data.size(), file);
    std::fclose(file);
    // load_level with the name test reads test.lev from the working directory just set.
    load_level("test", 7, 13);
    // The 50 columns give width 400, and world 7 is stored as given.
    EXPECT_EQ(level.width_px, 400);
    EXPECT_EQ(level.world, 7);
    EXPECT_EQ(tile0(3, 20), BUILDER_SOLID);
}

}  // namespace
