// Shared fixture of the picture tests: a 320x240 dummy-driver screen at 16 or 24 bits in a
// scratch working directory, and small BMP and archive writers for synthetic pictures.
#pragma once
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zda_writer.h"

// Helpers of the picture tests, kept apart from the other suites' helpers.
namespace pictest {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Colours that survive 16-bit packing unchanged and are neither magenta nor black.
Rgb unique_colour(int i);

// A 24-bit BMP whose pixel (x, y) has colour(x, y).
template <typename F>
std::vector<uint8_t> make_bmp24(int w, int h, F colour);
// An 8-bit paletted BMP whose pixel (x, y) has palette index index(x, y).
std::vector<uint8_t> make_bmp8(int w, int h, const std::vector<Rgb>& palette,
                               const std::vector<uint8_t>& indexes);
std::vector<uint8_t> bmp24_from_pixels(int w, int h, const std::vector<Rgb>& pixels);

template <typename F>
std::vector<uint8_t> make_bmp24(int w, int h, F colour) {
    std::vector<Rgb> pixels(size_t(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) pixels[size_t(y) * w + x] = colour(x, y);
    return bmp24_from_pixels(w, h, pixels);
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Writes data/<archive name of slot>.zda with the given entries and opens it in the slot.
void install_archive(int slot, const std::vector<ZdaEntry>& entries);
ZdaEntry picture_entry(const std::string& name, const std::vector<uint8_t>& bmp);

uint32_t pixel_at(SDL_Surface* surface, int x, int y);
Rgb rgb_at(SDL_Surface* surface, int x, int y);
uint32_t map_rgb(Rgb c);
bool has_key(SDL_Surface* surface);
// Whether the w x h surface equals the rectangle at (x, y) of the sheet, pixel for pixel;
// pixels outside the sheet must be the key colour.
::testing::AssertionResult same_pixels(SDL_Surface* image, SDL_Surface* sheet, int x, int y);

class PictureTest : public ::testing::TestWithParam<int> {
   protected:
    void SetUp() override;
    void TearDown() override;
    // Fills the screen with a colour that no synthetic picture uses.
    void clear_screen();
    Rgb background() const { return {40, 200, 96}; }
    std::string scratch_dir;
    std::string old_dir;
};

}  // namespace pictest

// Runs a test suite at 16 and 24 bits per pixel.
#define PICTURE_DEPTHS(Suite)                                                \
    INSTANTIATE_TEST_SUITE_P(Depths, Suite, ::testing::Values(16, 24),       \
                             [](const ::testing::TestParamInfo<int>& info) { \
                                 return std::to_string(info.param) + "bpp";  \
                             })
