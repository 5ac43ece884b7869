/*
 * Builds small pictures and archives for picture tests and compares surfaces pixel by pixel. The
 * bitmap writers lay out 24-bit and 8-bit palette BMP files in memory: header, optional palette,
 * then padded rows stored bottom-up. install_archive writes such pictures into a .zda under data/
 * in the current directory and opens it into a slot. The pixel readers lock a surface and decode
 * one pixel through get_pixel. PictureTest::SetUp must run first, because it moves into a fresh
 * temporary directory and sets the video mode at the test parameter's depth; TearDown frees the
 * game's pictures, closes archives, quits SDL and deletes that directory.
 */
#include "platform/picture_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/archive.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/sprites.h"
#include "platform/tileset.h"
#include "platform/video.h"

namespace pictest {

// Example: i = 1057 gives r = 8 * 1 = 8, g = 8 * (33 % 32) = 8 and b = 8 + 16 * 1 = 24.
Rgb unique_colour(int i) {
    // 32 x 32 x 15 distinct colours; blue never 0 or 248, so never black or magenta.
    return {uint8_t(8 * (i % 32)), uint8_t(8 * ((i / 32) % 32)),
            uint8_t(8 + 16 * ((i / 1024) % 15))};
}

static void put_le16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}
static void put_le32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; i++) v[at + i] = uint8_t(x >> (8 * i));
}

// 54 bytes are the 14-byte file header plus the 40-byte info header; the palette follows at 4
// bytes a colour, so 2 colours put the pixels at 62.
static std::vector<uint8_t> bmp_header(int w, int h, int bits, int colours, size_t data_size) {
    size_t offset = 54 + 4 * size_t(colours);
    // Zero-filled, so compression (0, none) and every field not written below stay zero.
    std::vector<uint8_t> v(offset + data_size, 0);
    v[0] = 'B';
    v[1] = 'M';
    put_le32(v, 2, uint32_t(v.size()));
    put_le32(v, 10, uint32_t(offset));
    put_le32(v, 14, 40);
    put_le32(v, 18, uint32_t(w));
    // A positive height means the rows are stored bottom-up, which the writers follow.
    put_le32(v, 22, uint32_t(h));
    put_le16(v, 26, 1);
    put_le16(v, 28, uint32_t(bits));
    put_le32(v, 34, uint32_t(data_size));
    put_le32(v, 46, uint32_t(colours));
    return v;
}

std::vector<uint8_t> bmp24_from_pixels(int w, int h, const std::vector<Rgb>& pixels) {
    // Rows are padded to a multiple of 4 bytes: w = 5 gives 15 bytes, rounded up to 16.
    size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> v = bmp_header(w, h, 24, 0, row * h);
    for (int y = 0; y < h; y++) {
        // 54 works here only because a 24-bit file is written with no palette.
        uint8_t* out = v.data() + 54 + row * (h - 1 - y);  // bottom-up rows
        for (int x = 0; x < w; x++) {
            const Rgb& c = pixels[size_t(y) * w + x];
            out[3 * x] = c.b;
            out[3 * x + 1] = c.g;
            out[3 * x + 2] = c.r;
        }
    }
    return v;
}

std::vector<uint8_t> make_bmp8(int w, int h, const std::vector<Rgb>& palette,
                               const std::vector<uint8_t>& indexes) {
    // One byte per pixel, padded to 4 bytes: w = 5 gives 8.
    size_t row = (size_t(w) + 3) & ~size_t(3);
    int colours = int(palette.size());
    std::vector<uint8_t> v = bmp_header(w, h, 8, colours, row * h);
    for (int i = 0; i < colours; i++) {
        v[54 + 4 * i] = palette[i].b;
        v[54 + 4 * i + 1] = palette[i].g;
        v[54 + 4 * i + 2] = palette[i].r;
        v[54 + 4 * i + 3] = 0x5A;  // the fourth byte means nothing
    }
    size_t data = 54 + 4 * size_t(colours);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) v[data + row * (h - 1 - y) + x] = indexes[size_t(y) * w + x];
    return v;
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

ZdaEntry picture_entry(const std::string& name, const std::vector<uint8_t>& bmp) {
    return ZdaEntry{name + ".bmp", bmp};
}

void install_archive(int slot, const std::vector<ZdaEntry>& entries) {
    // Closes the slot first so its previous archive is let go before the file is rewritten; data/
    // is relative to the scratch directory chosen in SetUp.
    close_archive(slot);
    std::filesystem::create_directories("data");
    std::string error;
    std::string path = std::string("data/") + archive_names[slot] + ".zda";
    ASSERT_EQ(write_zda(path, entries, &error), 0) << error;
    ASSERT_EQ(open_archive(archive_names[slot], slot), 0) << path;
}

uint32_t pixel_at(SDL_Surface* surface, int x, int y) {
    // Locked so that pixels is usable; the pixel sits y * pitch bytes in, which covers any row
    // padding.
    SDL_LockSurface(surface);
    int bpp = surface->format->BytesPerPixel;
    uint32_t v =
        get_pixel(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * bpp, bpp);
    SDL_UnlockSurface(surface);
    return v;
}

Rgb rgb_at(SDL_Surface* surface, int x, int y) {
    Rgb c;
    SDL_GetRGB(pixel_at(surface, x, y), surface->format, &c.r, &c.g, &c.b);
    return c;
}

uint32_t map_rgb(Rgb c) {
    return SDL_MapRGB(screen->format, c.r, c.g, c.b);
}

bool has_key(SDL_Surface* surface) {
    return (surface->flags & SDL_SRCCOLORKEY) != 0;
}

::testing::AssertionResult same_pixels(SDL_Surface* image, SDL_Surface* sheet, int x, int y) {
    // A missing image fails instead of being dereferenced.
    if (!image) return ::testing::AssertionFailure() << "no image";
    for (int iy = 0; iy < image->h; iy++) {
        for (int ix = 0; ix < image->w; ix++) {
            int sx = x + ix, sy = y + iy;
            bool inside = sx >= 0 && sy >= 0 && sx < sheet->w && sy < sheet->h;
            // Image pixels lying beyond the sheet's edge must hold the colour key, so a cut that
            // overhangs the sheet is expected to pad with it.
            uint32_t want = inside ? pixel_at(sheet, sx, sy) : colour_key;
            uint32_t got = pixel_at(image, ix, iy);
            if (got != want)
                return ::testing::AssertionFailure()
                       << "pixel (" << ix << ", " << iy << ") of the " << image->w << "x"
                       << image->h << " image differs from sheet pixel (" << sx << ", " << sy
                       << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

void PictureTest::SetUp() {
    char buffer[4096];
    // The directory is saved so TearDown can return to it; if getcwd fails, "." is used.
    old_dir = getcwd(buffer, sizeof buffer) ? buffer : ".";
    char dir[] = "/tmp/kestrune-pictures-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    scratch_dir = dir;
    ASSERT_EQ(chdir(dir), 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The parameter is the depth in bits; the check after it fails the test if SDL picks another
    // depth.
    screen = SDL_SetVideoMode(SCREEN_W, SCREEN_H, GetParam(), SDL_SWSURFACE);
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    ASSERT_EQ(screen->format->BitsPerPixel, GetParam());
    // Magenta in the screen's format, which same_pixels expects wherever an image overhangs its
    // sheet.
    colour_key = SDL_MapRGB(screen->format, 255, 0, 255);
}

void PictureTest::TearDown() {
    free_fonts();
    free_sprite_frames();
    free_weather_images();
    free_all_tilesets();
    free_liquid_frames();
    free_result_images();
    free_scene_pictures();
    if (black_surface) SDL_FreeSurface(black_surface);
    if (white_surface) SDL_FreeSurface(white_surface);
    black_surface = white_surface = nullptr;
    // Running the whole binary in one process starts each test afresh too.
    sky_backdrop_index = 0;
    loading_len = 0;
    loading_text[0] = '\0';
    close_all_archives();
    SDL_Quit();
    screen = nullptr;
    if (chdir(old_dir.c_str()) != 0) ADD_FAILURE() << "cannot return to " << old_dir;
    // Removed only after chdir has left it.
    if (!scratch_dir.empty()) std::filesystem::remove_all(scratch_dir);
}

void PictureTest::clear_screen() {
    SDL_FillRect(screen, nullptr, map_rgb(background()));
}

}  // namespace pictest
