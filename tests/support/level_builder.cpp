/*
 * Builds a level in memory as a column-major grid of cell codes plus 32 enemy slots, and bytes()
 * lays them out in one buffer for parse_level: a 129-byte enemy header, then the cells, then an
 * optional closing column. The shape helpers stamp fixed codes through set, which ignores any cell
 * off the map, so shapes at the edges are clipped. load_built_level passes that buffer on to
 * parse_level.
 */
#include "support/level_builder.h"

#include <cstddef>

#include "gameplay/level.h"

LevelBuilder::LevelBuilder(int column_count)
    : columns(column_count), cells(static_cast<size_t>(column_count) * 30, 0) {}

void LevelBuilder::set(int col, int row, int code) {
    if (col < 0 || col >= columns || row < 0 || row >= 30) return;
    // Cell (2, 5) sits at 2 * 30 + 5 = 65, and the code is cut down to a byte.
    cells[static_cast<size_t>(col) * 30 + row] = static_cast<uint8_t>(code);
}

int LevelBuilder::get(int col, int row) const {
    if (col < 0 || col >= columns || row < 0 || row >= 30) return 0;
    return cells[static_cast<size_t>(col) * 30 + row];
}

void LevelBuilder::fill(int first_col, int last_col, int top_row, int bottom_row, int code) {
    // Both ranges are inclusive, and parts that fall outside the map are dropped by set.
    for (int c = first_col; c <= last_col; ++c) {
        for (int r = top_row; r <= bottom_row; ++r) set(c, r, code);
    }
}

void LevelBuilder::ground(int first_col, int last_col, int top_row) {
    fill(first_col, last_col, top_row, 29, BUILDER_SOLID);
}

void LevelBuilder::ruby(int col, int row) {
    set(col, row, 43);
    set(col + 1, row, 44);
    set(col, row + 1, 83);
    set(col + 1, row + 1, 84);
}

void LevelBuilder::bonus_block(int col, int row) {
    for (int i = 0; i < 3; ++i) {
        set(col + i, row, 45 + i);
        set(col + i, row + 1, 85 + i);
    }
}

void LevelBuilder::brick(int col, int row) {
    for (int i = 0; i < 3; ++i) {
        set(col + i, row, 1 + i);
        set(col + i, row + 1, 1 + i);
    }
}

void LevelBuilder::enemy(int slot, int type, int x, int y) {
    enemies[slot] = {type, x, y};
}

std::vector<uint8_t> LevelBuilder::bytes() const {
    // Byte 0 stays 0. Enemy i takes bytes 1 + 4i to 4 + 4i as type, x high byte, x low byte and y,
    // so an x of 300 is stored as 1 and 44, and enemy 31 ends at byte 128.
    std::vector<uint8_t> out(129, 0);
    for (int i = 0; i < 32; ++i) {
        out[1 + 4 * i] = static_cast<uint8_t>(enemies[i].type);
        out[2 + 4 * i] = static_cast<uint8_t>(enemies[i].x >> 8);
        out[3 + 4 * i] = static_cast<uint8_t>(enemies[i].x & 255);
        out[4 + 4 * i] = static_cast<uint8_t>(enemies[i].y);
    }
    out.insert(out.end(), cells.begin(), cells.end());
    // The closing column is added only for maps narrower than 400 columns; its first byte is 239
    // and the other 29 are 0.
    if (end_column && columns < 400) {
        std::vector<uint8_t> end(30, 0);
        end[0] = 239;
        out.insert(out.end(), end.begin(), end.end());
    }
    return out;
}

void load_built_level(const LevelBuilder& builder, int world, int archive, const char* name) {
    const std::vector<uint8_t> data = builder.bytes();
    parse_level(data.data(), static_cast<int>(data.size()), world, archive, name);
}
