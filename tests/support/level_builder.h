// Builds level files in memory for tests: map cells and enemy records to the file's bytes.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

struct LevelEnemyRecord {
    int type = 0;
    int x = 0;  // cells
    int y = 0;  // cells
};

struct LevelBuilder {
    int columns;
    std::vector<uint8_t> cells;  // column-major, 30 rows per column
    std::array<LevelEnemyRecord, 32> enemies{};
    bool end_column = true;  // append the 239 column that ends a map narrower than 400 columns

    explicit LevelBuilder(int column_count);
    void set(int col, int row, int code);
    int get(int col, int row) const;
    // Fills columns first..last and rows top..bottom with a code.
    void fill(int first_col, int last_col, int top_row, int bottom_row, int code);
    // Solid ground (code 12) from a row down to the bottom, over a range of columns.
    void ground(int first_col, int last_col, int top_row);
    void ruby(int col, int row);         // 2x2 ruby anchored at (col, row)
    void bonus_block(int col, int row);  // 3x2 bonus block anchored at (col, row)
    void brick(int col, int row);        // two stacked brick rows anchored at (col, row)
    void enemy(int slot, int type, int x, int y);
    std::vector<uint8_t> bytes() const;
};

constexpr int BUILDER_SOLID = 12;

// Parses the built level as a world stage (archive 13) of the given tileset.
void load_built_level(const LevelBuilder& builder, int world, int archive = 13,
                      const char* name = "world1_level1");
