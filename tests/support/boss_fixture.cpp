/*
 * Builds synthetic boss hit masks in one file-level byte vector and points boss_mask_set at a
 * BossMaskSet that describes it. Each use_*_boss_masks call goes through use_masks, which refills
 * the vector and rebuilds the set, so set_boss_mask_cell must come after one of them.
 */
#include "support/boss_fixture.h"

#include <cstddef>
#include <vector>

#include "gameplay/boss.h"

namespace {

std::vector<uint8_t> mask_cells;
BossMaskSet mask_set{};

void use_masks(int frames, int cells_per_row) {
    mask_cells.assign(size_t(frames) * cells_per_row * cells_per_row, 0);
    mask_set = BossMaskSet{mask_cells.data(), frames, cells_per_row};
    boss_mask_set = &mask_set;
}

}  // namespace

void use_uniform_boss_masks(int frames, int cells_per_row, uint8_t value) {
    use_masks(frames, cells_per_row);
    for (uint8_t& cell : mask_cells) cell = value;
}

void use_numbered_boss_masks(int frames, int cells_per_row) {
    use_masks(frames, cells_per_row);
    const size_t per_frame = size_t(cells_per_row) * cells_per_row;
    // Integer division by the frame size gives the frame number: with 4 cells per row a frame
    // holds 16 cells, so cell 20 gets 1.
    for (size_t i = 0; i < mask_cells.size(); i++) mask_cells[i] = uint8_t(i / per_frame);
}

void set_boss_mask_cell(int frame, int row, int column, uint8_t value) {
    const int cells = mask_set.cells_per_row;
    // Frames are stored one after another, then rows, then columns: with 4 cells per row, frame 1
    // row 2 column 3 is (1*4+2)*4+3 = 27.
    mask_cells[(size_t(frame) * cells + row) * cells + column] = value;
}
