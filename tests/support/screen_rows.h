// The screen's pixels as numbers, for comparing what two ways of drawing left on it.
#pragma once
#include <cstdint>
#include <vector>

// The pixels of the screen's rows y to y + height - 1, row by row, in the screen's format.
std::vector<uint32_t> screen_rows(int y, int height);
