// The levels of the data set: read back from the generated archives with the game's reader,
// each one checked for whole objects, the codes its tileset gives the meaning we want, counts,
// its start and a way from the start to the exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/enemies.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "level_check.h"
#include "levelgen.h"
#include "platform/archive.h"
#include "platform/tile_tables.h"

namespace {

// Joins at most the first 12 problems, each on its own indented line, and adds "..." when there
// are more. For example, 15 problems give 12 lines and then "...", and no problems give an empty
// string.
std::string describe(const std::vector<std::string>& problems) {
    std::string text;
    for (size_t i = 0; i < problems.size() && i < 12; i++) text += "\n  " + problems[i];
    if (problems.size() > 12) text += "\n  ...";
    return text;
}

// Every level the game loads, with the loader's world and the kind of stage it is.
std::vector<CheckedLevel> all_levels_described() {
    // The list runs world by world. Each of the 7 worlds adds 8 stages and a boss, then come 15
    // bonus levels and the test level, which makes 79 entries. The run-folder reader depends on
    // this order to open each world archive only once.
    std::vector<CheckedLevel> levels;
    // 32 characters hold the longest name built here, "world7_level8", with room to spare.
    char name[32];
    for (int world = 1; world <= 7; world++) {
        for (int stage = 1; stage <= 8; stage++) {
            std::snprintf(name, sizeof name, "world%d_level%d", world, stage);
            // The tileset is the world counted from 0. Stage 1 of world 3 gets tileset 2.
            levels.push_back({name, CHECKED_STAGE, world - 1, 0, {}});
        }
        std::snprintf(name, sizeof name, "boss%d", world);
        // Only the seventh boss is a chase; bosses 1 to 6 are arenas.
        levels.push_back(
            {name, world == 7 ? CHECKED_CHASE : CHECKED_ARENA, world - 1, world - 1, {}});
    }
    for (int n = 1; n <= 15; n++) {
        std::snprintf(name, sizeof name, "bonus%d", n);
        levels.push_back({name, CHECKED_BONUS, BONUS_TILESET, 0, {}});
    }
    levels.push_back({"test", CHECKED_TEST, TEST_TILESET, 0, {}});
    return levels;
}

// Builds the level again from its name alone. A name that fits none of the three patterns (here
// only "test") falls through to the test level.
std::vector<uint8_t> fresh_bytes(const CheckedLevel& level) {
    int a = 0, b = 0;
    if (std::sscanf(level.name.c_str(), "world%d_level%d", &a, &b) == 2)
        return build_stage_level(a, b);
    if (std::sscanf(level.name.c_str(), "boss%d", &a) == 1) return build_boss_level(a);
    if (std::sscanf(level.name.c_str(), "bonus%d", &a) == 1) return build_bonus_level(a);
    return build_test_level();
}

// Copies a malloc'd resource into a vector and releases it.
std::vector<uint8_t> take(uint8_t* bytes, const int& size) {
    // A null resource gives an empty vector whatever size says. Freeing null does nothing, so a
    // level missing from an archive shows up later as empty bytes, which the tests assert against.
    std::vector<uint8_t> out(bytes, bytes + (bytes ? size : 0));
    std::free(bytes);
    return out;
}

// The levels as the game finds them in the run folder: world archives in slot 13, the bonus
// archive in slot 12, the test level as a plain file.
std::vector<CheckedLevel> levels_from_run_folder() {
    // EXPECT is used instead of ASSERT because gtest's fatal assertions only compile in functions
    // that return void. A failed step here still records a failure, and the caller then sees empty
    // bytes.
    EXPECT_EQ(chdir(KESTRUNE_RUN_DIR), 0);
    std::vector<CheckedLevel> levels = all_levels_described();
    EXPECT_EQ(open_archive(nullptr, SLOT_BONUS), 0);
    // Records which world's archive sits in WORLD_ARCHIVE_SLOT; 0 means none is open yet. Because
    // all of one world's levels come together, the archive changes only 7 times.
    int open_world = 0;
    for (CheckedLevel& level : levels) {
        int size = 0;
        int world = 0, stage = 0;
        // Boss names fail the first pattern and take their world from the second one. Stages and
        // bosses therefore both read from their world's archive.
        if (std::sscanf(level.name.c_str(), "world%d_level%d", &world, &stage) == 2 ||
            std::sscanf(level.name.c_str(), "boss%d", &world) == 1) {
            if (world != open_world) {
                // The slot is closed before it is reused. On the first world this closes a slot
                // that was never opened.
                close_archive(WORLD_ARCHIVE_SLOT);
                std::string archive = "w" + std::to_string(world);
                EXPECT_EQ(open_archive(archive.c_str(), WORLD_ARCHIVE_SLOT), 0) << archive;
                open_world = world;
            }
            uint8_t* bytes = load_resource(WORLD_ARCHIVE_SLOT, level.name.c_str(), "lev", &size);
            level.bytes = take(bytes, size);
        } else if (level.kind == CHECKED_BONUS) {
            uint8_t* bytes = load_resource(SLOT_BONUS, level.name.c_str(), "lev", &size);
            level.bytes = take(bytes, size);
        } else {
            // The test level is read from a plain file at the path build_data_path gives, not from
            // an archive.
            uint8_t* bytes = load_file(build_data_path("test", "lev"), &size);
            level.bytes = take(bytes, size);
        }
    }
    close_all_archives();
    // The world slot is closed on its own as well, after close_all_archives.
    close_archive(WORLD_ARCHIVE_SLOT);
    return levels;
}

// Every level must be in the run folder, pass check_level with no problems at all, and have a
// start the checker could find.
TEST(DataSetLevels, EveryLevelKeepsTheRules) {
    std::vector<CheckedLevel> levels = levels_from_run_folder();
    // 7 worlds times (8 stages + 1 boss) = 63, plus 15 bonus levels and 1 test level, gives 79.
    ASSERT_EQ(levels.size(), 7u * 9u + 15u + 1u);
    for (const CheckedLevel& level : levels) {
        ASSERT_FALSE(level.bytes.empty()) << level.name << " is missing from the run folder";
        LevelFacts facts;
        std::vector<std::string> problems = check_level(level, &facts);
        EXPECT_TRUE(problems.empty()) << level.name << ":" << describe(problems);
        EXPECT_TRUE(facts.start_found) << level.name;
    }
}

// The game's own loader and start search agree with the checker on every level: width,
// entrances, rubies, checkpoint, enemies (none boxed in) and the heroine's start.
TEST(DataSetLevels, TheGamesLoaderReadsEveryLevelAsMeant) {
    // check_level runs here only to fill facts; its problems are judged by the test above.
    // parse_level then fills the game's globals (level, bonus_entry_count, rubies_in_level,
    // enemies), and these are compared against facts.
    for (const CheckedLevel& checked : levels_from_run_folder()) {
        ASSERT_FALSE(checked.bytes.empty()) << checked.name;
        LevelFacts facts;
        check_level(checked, &facts);
        const char* name = checked.name.c_str();
        // Bonus levels are parsed as coming from the bonus slot. Every other level, the test level
        // included, is parsed as coming from the world slot.
        int archive = checked.kind == CHECKED_BONUS ? SLOT_BONUS : WORLD_ARCHIVE_SLOT;
        parse_level(checked.bytes.data(), static_cast<int>(checked.bytes.size()), checked.tileset,
                    archive, name);
        // Each map column is 8 pixels wide, so 130 columns must give a width of 1040.
        EXPECT_EQ(level.width_px, 8 * facts.cols) << name;
        EXPECT_EQ(level.world, checked.tileset) << name;
        EXPECT_EQ(bonus_entry_count, facts.entrances) << name;
        if (checked.kind != CHECKED_BONUS) {
            // Rubies are compared only outside bonus levels.
            EXPECT_EQ(rubies_in_level, facts.rubies) << name;
        }
        // Only whether a checkpoint exists is compared, not where it is.
        EXPECT_EQ(level.checkpoint_col > 0, facts.checkpoints > 0) << name;
        int count = 0;
        for (const Enemy& e : enemies) {
            // An enemy slot with kind 0 is empty and is not counted.
            if (e.kind == 0) continue;
            count++;
            EXPECT_TRUE(e.kind >= 1 && e.kind <= 12) << name << " kind " << e.kind;
            EXPECT_EQ(e.parked, 0) << name << ": enemy boxed in at x " << e.x;
            // The whole body, from y down to y plus the kind's height, must lie between 0 and 232.
            EXPECT_TRUE(e.y >= 0 && e.y + enemy_height(e.kind) <= 232) << name << " y " << e.y;
        }
        EXPECT_EQ(count, facts.enemies) << name;
        if (checked.kind != CHECKED_BONUS) {
            // Set ahead of the start search: 6 for the chase, which is the seventh boss counted
            // from 0, and -1 for every other level.
            boss_index = checked.kind == CHECKED_CHASE ? 6 : -1;
            place_player_at_start();
            // The checker's start column and row, times 8, must equal the heroine's pixel
            // position.
            EXPECT_EQ(player.x, 8 * facts.start_col) << name;
            EXPECT_EQ(player.y, 8 * facts.start_row) << name;
        }
    }
}

// This compares the run folder's bytes against a build made in this process, then compares a
// second build against the first. A build that depends on anything besides the level's name fails
// here.
TEST(DataSetLevels, RunFolderHoldsExactlyWhatTheBuilderMakes) {
    // The archives were written by the generator in its own process; building every level
    // again here must give the same bytes, and so must a second build.
    for (const CheckedLevel& level : levels_from_run_folder()) {
        std::vector<uint8_t> first = fresh_bytes(level);
        EXPECT_EQ(level.bytes, first) << level.name;
        EXPECT_EQ(fresh_bytes(level), first) << level.name;
    }
}

TEST(DataSetLevels, StagesHoldWhatTheGameAsksOfThem) {
    // Indexed by the stage's tileset, which is its world counted from 0.
    int warp_stages[7] = {};
    int total_enemies[7] = {};
    // level is a copy, so the fresh bytes go into it and not into the described list.
    for (CheckedLevel level : all_levels_described()) {
        level.bytes = fresh_bytes(level);
        LevelFacts facts;
        check_level(level, &facts);
        if (level.name == "world1_level1") {
            // The hidden unlock sequence is bumped on this stage's bonus blocks.
            EXPECT_GE(facts.bonus_blocks, 7);
        }
        if (level.kind == CHECKED_STAGE) {
            int world = level.tileset;
            EXPECT_GE(facts.entrances, 1) << level.name << ": no hidden bonus entrance";
            EXPECT_GE(facts.rubies, 3) << level.name;
            // The bool adds 0 or 1, so this counts the stages that have any warp block. Exactly
            // one stage per world may have one.
            warp_stages[world] += facts.warp_blocks > 0;
            total_enemies[world] += facts.enemies;
        }
        if (level.kind == CHECKED_BONUS) {
            EXPECT_GE(facts.rubies, 8) << level.name;
        }
        if (level.kind == CHECKED_CHASE) {
            EXPECT_GE(facts.rubies, 20) << level.name;
        }
    }
    for (int world = 0; world < 7; world++) {
        EXPECT_EQ(warp_stages[world], 1) << "world " << world + 1;
        if (world > 0) {
            // Enemy totals may stay level or rise from one world to the next, but never fall.
            EXPECT_GE(total_enemies[world], total_enemies[world - 1]) << world + 1;
        }
    }
}

// The enemies the game's loader makes of each world's stages belong to the world: no cactus
// in the swamp, no fireball on the meadows.
TEST(DataSetLevels, EveryWorldMeetsEnemiesOfItsOwnKind) {
    // Kinds: 1 beetle, 2 armadillo, 3 slug, 4 stilt bird, 5 bat, 6 hedgehog, 7 piranha,
    // 8 snail, 9 wasp, 10 fireball, 11 cactus, 12 ram.
    const std::set<int> fitting[7] = {
        {1, 3, 4, 5}, {12, 7, 5, 2}, {1, 3, 5, 10}, {1, 9, 2, 10},
        {8, 2, 9, 4}, {4, 11, 9},    {2, 3, 7, 5},
    };
    // Each stage is parsed in turn into the global enemies array, and the kinds seen across all 8
    // stages of a world are gathered in met.
    for (int world = 1; world <= 7; world++) {
        std::set<int> met;
        for (int stage = 1; stage <= 8; stage++) {
            std::vector<uint8_t> bytes = build_stage_level(world, stage);
            parse_level(bytes.data(), static_cast<int>(bytes.size()), world - 1, WORLD_ARCHIVE_SLOT,
                        "stage");
            for (const Enemy& e : enemies)
                if (e.kind > 0) met.insert(e.kind);
        }
        // Every kind met must be in its world's fitting set, and each world must show at least 3
        // different kinds.
        for (int kind : met)
            EXPECT_TRUE(fitting[world - 1].count(kind)) << "world " << world << " kind " << kind;
        EXPECT_GE(met.size(), 3u) << "world " << world;
    }
}

// A pit reads as a gap: no column of any level is open at the map's bottom (pits end in their
// dark depth), and the ground beside a pit shows its drop.
TEST(DataSetLevels, PitsShowTheirDepthAndTheirRims) {
    for (CheckedLevel level : all_levels_described()) {
        level.bytes = fresh_bytes(level);
        // A level is a 129-byte header followed by 30 bytes per column, from row 0 at the top to
        // row 29 at the bottom. So 4029 bytes give (4029 - 129) / 30 = 130 columns.
        const int cols = static_cast<int>((level.bytes.size() - 129) / 30);
        auto code = [&](int c, int r) { return level.bytes[size_t(129 + 30 * c + r)]; };
        // The first three codes of the world's top material are the ones the rim check looks for.
        const uint8_t* top = world_materials[level.tileset].top;
        for (int c = 0; c < cols; c++) {
            // Row 29 is the bottom row, and none of its cells may hold code 0.
            ASSERT_NE(code(c, 29), 0) << level.name << ": open bottom at column " << c;
            // Only columns whose bottom cell is the pit depth count as pit columns here.
            if (code(c, 29) != CODE_PIT_DEPTH) continue;
            for (int side : {-1, 1}) {
                int n = c + side;
                // Some neighbours are skipped: those past the map's edge, other pit columns, and
                // columns ending in code 11, which the liquid sketch below uses below its surface.
                if (n < 0 || n >= cols || code(n, 29) == CODE_PIT_DEPTH || code(n, 29) == 11)
                    continue;
                // In every other neighbour, no row may hold one of the three top codes.
                for (int r = 0; r < 30; r++)
                    EXPECT_TRUE(std::find(top, top + 3, code(n, r)) == top + 3)
                        << level.name << ": plain ground beside the pit at column " << c;
            }
        }
    }
}

// The 56 stages are taken in play order, world by world. Each stage's column count must be at
// least that of the stage before it.
TEST(DataSetLevels, StagesGrowLongerThroughTheGame) {
    int previous = 0;
    for (int world = 1; world <= 7; world++)
        for (int stage = 1; stage <= 8; stage++) {
            int cols = static_cast<int>((build_stage_level(world, stage).size() - 129) / 30);
            EXPECT_GE(cols, previous) << world << "-" << stage;
            previous = cols;
        }
}

// The materials of each world are meant as solid ground and hazards; the tile tables differ
// between tilesets (tileset 1 makes 236 and 238 solid, tileset 6 empties 64-68, 71, 72).
TEST(DataSetLevels, WorldMaterialsHaveTheirClassInTheirTileset) {
    // All 8 tileset indexes are covered, the bonus and test tilesets among them.
    for (int t = 0; t < 8; t++) {
        const WorldMaterials& m = world_materials[t];
        for (uint8_t code : m.top) EXPECT_EQ(tile_class(t, code), TILE_SOLID) << t << " " << +code;
        for (uint8_t code : m.fill) EXPECT_EQ(tile_class(t, code), TILE_SOLID) << t << " " << +code;
        for (uint8_t code : m.step) EXPECT_EQ(tile_class(t, code), TILE_SOLID) << t << " " << +code;
        // platform names the first of three consecutive solid codes, and hazard the first of four
        // consecutive hazard codes.
        for (int i = 0; i < 3; i++) EXPECT_EQ(tile_class(t, m.platform + i), TILE_SOLID) << t;
        for (int i = 0; i < 4; i++) EXPECT_EQ(tile_class(t, m.hazard + i), TILE_HAZARD) << t;
    }
}

// ---- The checker itself, on small levels with one fault each --------------------------------

struct Sketch {
    // Map width in columns; the cell writers below use it as the right edge.
    int cols;
    std::vector<uint8_t> bytes;
    // Every header byte and every cell starts at 0.
    explicit Sketch(int width) : cols(width), bytes(129 + 30 * width, 0) {}
    // Cell (c, r) sits at byte 129 + 30c + r, the layout the level tests read.
    void set(int c, int r, int code) { bytes[129 + 30 * c + r] = static_cast<uint8_t>(code); }
    // Covers columns c0 through c1, both included. Code 161 marks the surface at row, and code 201
    // fills every row below it down to 29.
    void ground(int c0, int c1, int row) {
        for (int c = c0; c <= c1; c++)
            for (int r = row; r < 30; r++) set(c, r, r == row ? 161 : 201);
    }
    // Each slot is a 4-byte record starting at byte 1: type, the high and low bytes of x, then y.
    // Slot 31's record ends at byte 128, just before the first cell. For example, x = 300 is
    // stored as 1 and 44.
    void enemy(int slot, int type, int x, int y) {
        bytes[1 + 4 * slot] = static_cast<uint8_t>(type);
        bytes[2 + 4 * slot] = static_cast<uint8_t>(x >> 8);
        bytes[3 + 4 * slot] = static_cast<uint8_t>(x);
        bytes[4 + 4 * slot] = static_cast<uint8_t>(y);
    }
    // A doorway of exit cells three wide and four high on the ground, in a cliff that runs to
    // the map's end.
    void exit_gate(int c, int row) {
        // A cliff of 170, capped with 161, covers rows row-12 down to row-1 from column c to the
        // map's end. The column just left of the door stops at row-4, which leaves a 3-row opening
        // beside the door. In plain_stage the cliff spans columns 119 to 129 from row 10, and
        // column 119 is open at rows 19 to 21.
        for (int x = c - 1; x < cols; x++)
            for (int r = row - 12; r < (x < c ? row - 3 : row); r++)
                set(x, r, r == row - 12 ? 161 : 170);
        // Code 239 then overwrites a 3-by-4 block of the cliff, forming the door itself.
        for (int x = c; x < c + 3; x++)
            for (int r = row - 4; r < row; r++) set(x, r, 239);
    }
};

// The baseline level: 130 columns of ground at row 22, with the exit at column 120. The "sound"
// case expects this level to have no problems at all.
Sketch plain_stage() {
    Sketch s(130);
    s.ground(0, 129, 22);
    s.exit_gate(120, 22);
    return s;
}

// A substring test, so the expected texts only need to be fragments of the checker's messages.
bool mentions(const std::vector<std::string>& problems, const std::string& word) {
    for (const std::string& p : problems)
        if (p.find(word) != std::string::npos) return true;
    return false;
}

TEST(LevelChecker, FindsEachKindOfFault) {
    struct Case {
        const char* what;
        void (*spoil)(Sketch&);
        const char* expected;
    };
    const Case cases[] = {
        {"sound", [](Sketch&) {}, ""},
        {"pit too wide to jump",
         [](Sketch& s) {
             // Takes out 20 columns (40 to 59) of ground down to the bottom row.
             for (int c = 40; c < 60; c++)
                 for (int r = 22; r < 30; r++) s.set(c, r, 0);
         },
         "exit not reachable"},
        {"wall too high to climb",
         [](Sketch& s) {
             // A wall 2 columns wide and 14 rows tall, from row 8 down to the ground at 22.
             for (int c = 50; c < 52; c++)
                 for (int r = 8; r < 22; r++) s.set(c, r, 170);
         },
         "exit not reachable"},
        {"239 in row 0 ends the map early", [](Sketch& s) { s.set(60, 0, 239); }, "map ends"},
        {"ruby missing a corner",
         [](Sketch& s) { s.set(30, 19, 43), s.set(31, 19, 44), s.set(30, 20, 83); },
         "whole object"},
        {"ruby high in the sky",
         [](Sketch& s) { s.set(30, 3, 43), s.set(31, 3, 44), s.set(30, 4, 83), s.set(31, 4, 84); },
         "out of reach"},
        {"bonus block out of reach",
         [](Sketch& s) {
             // A 3-wide, 2-row block set at rows 4 and 5, well above the ground at row 22.
             for (int i = 0; i < 3; i++) s.set(30 + i, 4, 45 + i), s.set(30 + i, 5, 85 + i);
         },
         "cannot be bumped"},
        {"one brick row alone",
         [](Sketch& s) {
             for (int i = 0; i < 3; i++) s.set(30 + i, 16, 1 + i);
         },
         "whole object"},
        {"liquid that stops short of the bottom",
         [](Sketch& s) {
             // The liquid fills rows 22 to 25 of column 40, so rows 26 to 29 keep their ground
             // code 201.
             for (int r = 22; r < 26; r++) s.set(40, r, r == 22 ? 9 : 11);
         },
         "does not reach"},
        {"enemy at the start", [](Sketch& s) { s.enemy(0, 0, 5, 19); }, "near the start"},
        {"two enemies on one spot", [](Sketch& s) { s.enemy(0, 0, 40, 19), s.enemy(1, 2, 42, 19); },
         "on top of each other"},
        {"enemies a body apart", [](Sketch& s) { s.enemy(0, 0, 40, 19), s.enemy(1, 2, 43, 19); },
         ""},
        {"undefined enemy type", [](Sketch& s) { s.enemy(3, 50, 40, 19); }, "undefined type"},
        {"low ceiling", [](Sketch& s) { s.set(70, 20, 170); }, "three rows"},
        {"checkpoint in the first column", [](Sketch& s) { s.set(1, 20, 199); }, "checkpoint"},
        {"code that is empty in this tileset", [](Sketch& s) { s.set(80, 21, 64); }, "class 0"},
        {"pit narrower than the heroine",
         [](Sketch& s) {
             // Takes out only 2 columns of ground.
             for (int c = 40; c < 42; c++)
                 for (int r = 22; r < 30; r++) s.set(c, r, 0);
         },
         "narrower than the heroine"},
        {"pit with dark depth",
         [](Sketch& s) {
             // A 4-wide pit: open at rows 22 and 23, code 200 at row 24 and 207 below it. This
             // case expects no problems.
             for (int c = 40; c < 44; c++)
                 for (int r = 22; r < 30; r++) s.set(c, r, r < 24 ? 0 : r == 24 ? 200 : 207);
         },
         ""},
        {"exit as a bar from the top of the map",
         [](Sketch& s) {
             // Code 255 at the top, with a bar of 239 running down column 60 to the ground.
             s.set(60, 0, 255);
             for (int r = 1; r < 22; r++) s.set(60, r, 239);
         },
         "no doorway"},
        {"exit door hanging in the air",
         [](Sketch& s) {
             // A 3-by-4 door at rows 12 to 15, with nothing under it down to the ground at row 22.
             for (int c = 60; c < 63; c++)
                 for (int r = 12; r < 16; r++) s.set(c, r, 239);
         },
         "no doorway"},
        {"exit door narrower than the heroine",
         [](Sketch& s) {
             // Walls up the door's right column, 122, which leaves the door 2 columns wide.
             for (int r = 18; r < 22; r++) s.set(122, r, 170);
         },
         "no doorway"},
        {"exit door walled up on the left", [](Sketch& s) { s.set(119, 21, 170); }, "no doorway"},
        {"entrance over a pit",
         [](Sketch& s) {
             // Code 33 is set at row 16 above each of the 4 pit columns.
             for (int c = 40; c < 44; c++) {
                 for (int r = 22; r < 30; r++) s.set(c, r, 0);
                 s.set(c, 16, 33);
             }
         },
         "no ground under the entrance"},
    };
    for (const Case& test : cases) {
        // Each case starts from a fresh plain stage, so faults from earlier cases never carry
        // over.
        Sketch s = plain_stage();
        test.spoil(s);
        // Tileset 6 leaves code 64 empty; the checker must judge codes by the level's tileset.
        std::vector<std::string> problems =
            check_level({"sketch", CHECKED_STAGE, 6, 0, s.bytes}, nullptr);
        // An empty expected text means the level must give no problems at all.
        if (*test.expected == 0)
            EXPECT_TRUE(problems.empty()) << test.what << describe(problems);
        else
            EXPECT_TRUE(mentions(problems, test.expected)) << test.what << describe(problems);
    }
}

// Each case opens a gap of gap columns after column 39, raises the far ground by rise rows, and
// moves the exit with it. A gap of 12 can be crossed and 14 cannot; a rise of 6 can be climbed
// across 4 columns and 9 cannot.
TEST(LevelChecker, ReachesAcrossGapsWithinTheJumpAndNotBeyond) {
    struct Case {
        int gap;
        int rise;
        bool reachable;
    };
    const Case cases[] = {{8, 0, true}, {12, 0, true}, {14, 0, false},
                          {4, 6, true}, {4, 9, false}, {3, 7, true}};
    for (const Case& test : cases) {
        Sketch s(130);
        s.ground(0, 39, 22);
        // The far ground starts at column 40 + gap. A gap of 8 leaves columns 40 to 47 empty, and
        // the surface sits at row 22 - rise.
        s.ground(40 + test.gap, 129, 22 - test.rise);
        s.exit_gate(120, 22 - test.rise);
        LevelFacts facts;
        check_level({"gap", CHECKED_STAGE, 0, 0, s.bytes}, &facts);
        EXPECT_EQ(facts.exit_reachable, test.reachable) << test.gap << " / " << test.rise;
    }
}

// Codes 106 to 109 cover the surface cells of columns 0 to 3. The start must move to column 4 and
// sit at row 19, three rows above the ground surface at row 22.
TEST(LevelChecker, StartSearchSkipsColumnsOverHazards) {
    Sketch s = plain_stage();
    for (int c = 0; c < 4; c++) s.set(c, 22, 106 + c);
    LevelFacts facts;
    check_level({"hazard start", CHECKED_STAGE, 0, 0, s.bytes}, &facts);
    ASSERT_TRUE(facts.start_found);
    EXPECT_EQ(facts.start_col, 4);
    EXPECT_EQ(facts.start_row, 19);
}

}  // namespace
