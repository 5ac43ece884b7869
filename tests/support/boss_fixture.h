// Small synthetic hit masks for boss tests, in the table shape the game reads.
#pragma once
#include <cstdint>

// Every cell of every frame holds value.
void use_uniform_boss_masks(int frames, int cells_per_row, uint8_t value);
// Each cell holds the number of its frame (frame 0's cells are 0, so empty).
void use_numbered_boss_masks(int frames, int cells_per_row);
// One cell of one frame of the masks in use.
void set_boss_mask_cell(int frame, int row, int column, uint8_t value);
