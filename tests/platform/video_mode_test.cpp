// Video modes under SDL's dummy driver: the surfaces each mode makes, and present_frame
// running the chosen presenter from screen into zoom_screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/video.h"

namespace {

class VideoMode : public testing::Test {
   protected:
    // Each case starts on a fresh SDL video subsystem.
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override {
        // Module globals are freed and set to null so the next case starts from nothing.
        std::free(antialias_buffer);
        antialias_buffer = nullptr;
        SDL_FreeSurface(black_surface);
        SDL_FreeSurface(white_surface);
        black_surface = white_surface = nullptr;
        // Without zoom, screen is SDL's own video surface, which SDL_Quit releases; only the
        // separate screen of a zoomed mode is freed here.
        if (zoom_screen != nullptr) SDL_FreeSurface(screen);
        screen = zoom_screen = nullptr;
        SDL_Quit();
    }
    // Starts the next case of a table on a fresh SDL.
    void restart() {
        // TearDown then SetUp, in that order, so that SDL is quit before it is initialised again.
        TearDown();
        SetUp();
    }
};

struct ModeCase {
    const char* name;
    // zoom, fullscreen and bpp are passed to set_video_mode; antialias and scale2x are set on
    // globals first.
    int zoom, fullscreen, antialias, scale2x, bpp;
};

// Covers each presenter at both depths, plus windowed and fullscreen zoom.
const ModeCase MODE_CASES[] = {
    {"window16", 0, 0, 0, 0, 16},     {"window24", 0, 0, 0, 0, 24},
    {"doubled16", 1, 0, 0, 0, 16},    {"doubled24", 1, 0, 0, 0, 24},
    {"antialias16", 1, 0, 1, 0, 16},  {"antialias24", 1, 0, 1, 0, 24},
    {"scale2x16", 1, 0, 0, 1, 16},    {"scale2x24", 1, 0, 0, 1, 24},
    {"fullscreen16", 1, 1, 0, 0, 16}, {"fullscreen_aa24", 1, 1, 1, 0, 24},
};

// Fills screen with pixels of a few colours, so that all three presenters differ.
void draw_test_pattern(uint32_t seed) {
    // A fixed seed makes the pattern, and so each presenter's expected output, reproducible.
    std::mt19937 rng(seed);
    const Uint32 colours[] = {SDL_MapRGB(screen->format, 255, 0, 255),
                              SDL_MapRGB(screen->format, 0, 128, 64),
                              SDL_MapRGB(screen->format, 255, 255, 255)};
    SDL_LockSurface(screen);
    const int bpp = screen->format->BytesPerPixel;
    for (int y = 0; y < SCREEN_H; y++) {
        for (int x = 0; x < SCREEN_W; x++) {
            const Uint32 c = colours[rng() % 3];
            uint8_t* p = static_cast<uint8_t*>(screen->pixels) + y * screen->pitch + x * bpp;
            // At 16 bits the low two bytes of the mapped value are copied; at 24 bits the three
            // bytes are written low first.
            if (bpp == 2) {
                const uint16_t v = static_cast<uint16_t>(c);
                std::memcpy(p, &v, 2);
            } else {
                p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = (c >> 16) & 0xFF;
            }
        }
    }
    SDL_UnlockSurface(screen);
}

enum Expected { EXPECT_DOUBLED, EXPECT_SCALE2X, EXPECT_ANTIALIASED };

// What the named presenter makes of the current screen, computed by the plain functions.
std::vector<uint8_t> expected_output(Expected which) {
    const int bpp = screen->format->BytesPerPixel;
    // A tight pitch with no padding, which zoom_screen_shows matches by comparing row by row.
    const int pitch = ZOOM_W * bpp;
    std::vector<uint8_t> out(static_cast<size_t>(pitch) * ZOOM_H);
    const uint8_t* src = static_cast<const uint8_t*>(screen->pixels);
    if (which == EXPECT_DOUBLED) {
        double_pixels(src, screen->pitch, bpp, out.data(), pitch);
    } else if (which == EXPECT_SCALE2X) {
        scale2x_pixels(src, screen->pitch, bpp, out.data(), pitch);
    } else {
        const SDL_PixelFormat* f = screen->format;
        // A fresh work buffer, so the expected antialiased output does not depend on the
        // presenter's own buffer.
        std::vector<uint32_t> work(ANTIALIAS_BUFFER_WORDS);
        antialias_pixels(src, screen->pitch, bpp,
                         antialias_mask(bpp, f->Rshift, f->Gshift, f->Bshift), work.data(),
                         out.data(), pitch);
    }
    return out;
}

bool zoom_screen_shows(const std::vector<uint8_t>& want) {
    const int row_bytes = ZOOM_W * zoom_screen->format->BytesPerPixel;
    for (int y = 0; y < ZOOM_H; y++) {
        const uint8_t* got =
            static_cast<const uint8_t*>(zoom_screen->pixels) + y * zoom_screen->pitch;
        // zoom_screen's pitch can exceed the row bytes, so only the pixel bytes of each row are
        // compared.
        if (std::memcmp(got, want.data() + y * row_bytes, row_bytes) != 0) return false;
    }
    return true;
}

TEST_F(VideoMode, EachModeMakesItsSurfacesAndPresenter) {
    for (const ModeCase& c : MODE_CASES) {
        SCOPED_TRACE(c.name);
        zoom_antialias = c.antialias;
        zoom_scale2x = c.scale2x;
        set_video_mode(c.zoom, c.fullscreen, c.bpp);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->w, SCREEN_W);
        EXPECT_EQ(screen->h, SCREEN_H);
        EXPECT_EQ(screen->format->BitsPerPixel, c.bpp);
        if (!c.zoom) {
            EXPECT_EQ(zoom_screen, nullptr);
            EXPECT_EQ(screen, SDL_GetVideoSurface());
            EXPECT_EQ(antialias_buffer, nullptr);
            present_frame();  // a flip of screen itself
        } else {
            ASSERT_NE(zoom_screen, nullptr);
            EXPECT_EQ(zoom_screen, SDL_GetVideoSurface());
            EXPECT_NE(screen, zoom_screen);
            EXPECT_EQ(zoom_screen->w, ZOOM_W);
            EXPECT_EQ(zoom_screen->h, ZOOM_H);
            EXPECT_EQ(zoom_screen->format->BitsPerPixel, c.bpp);
            EXPECT_EQ(screen->format->Rmask, zoom_screen->format->Rmask);
            EXPECT_EQ(screen->format->Gmask, zoom_screen->format->Gmask);
            EXPECT_EQ(screen->format->Bmask, zoom_screen->format->Bmask);
            EXPECT_EQ((zoom_screen->flags & SDL_FULLSCREEN) != 0, c.fullscreen != 0);
            // The antialias work buffer exists only in antialiased modes.
            EXPECT_EQ(antialias_buffer != nullptr, c.antialias != 0);

            draw_test_pattern(42);
            present_frame();
            const Expected want = c.antialias ? EXPECT_ANTIALIASED
                                  : c.scale2x ? EXPECT_SCALE2X
                                              : EXPECT_DOUBLED;
            EXPECT_TRUE(zoom_screen_shows(expected_output(want)));
            // The frame tells the presenters apart (at 24 bits Scale2X doubles plainly).
            for (Expected other : {EXPECT_DOUBLED, EXPECT_SCALE2X, EXPECT_ANTIALIASED}) {
                // At 24 bits the doubled and Scale2X outputs match, so that pair is not asserted
                // to differ.
                const bool same_at_24 =
                    c.bpp == 24 && want != EXPECT_ANTIALIASED && other != EXPECT_ANTIALIASED;
                if (other != want && !same_at_24) {
                    EXPECT_FALSE(zoom_screen_shows(expected_output(other))) << other;
                }
            }
        }
        restart();
    }
}

TEST_F(VideoMode, AntialiasingWithoutItsBufferDoublesPlainly) {
    zoom_antialias = 1;
    set_video_mode(1, 0, 16);
    std::free(antialias_buffer);
    antialias_buffer = nullptr;  // as when the allocation fails
    draw_test_pattern(7);
    present_frame();
    EXPECT_TRUE(zoom_screen_shows(expected_output(EXPECT_DOUBLED)));
}

TEST_F(VideoMode, OverlaysMatchTheScreenFormat) {
    for (int bpp : {16, 24}) {
        SCOPED_TRACE(bpp);
        set_video_mode(1, 0, bpp);
        make_overlay_surfaces();
        const Uint32 white = SDL_MapRGB(screen->format, 255, 255, 255);
        // White sets every colour bit: all 16 bits in a 16-bit format and all 24 bits in a 24-bit
        // one.
        EXPECT_EQ(white, bpp == 16 ? 0xFFFFu : 0xFFFFFFu);
        for (SDL_Surface* s : {black_surface, white_surface}) {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->w, SCREEN_W);
            EXPECT_EQ(s->h, SCREEN_H);
            EXPECT_EQ(s->format->BitsPerPixel, bpp);
            EXPECT_EQ(s->format->Rmask, screen->format->Rmask);
            EXPECT_EQ(s->format->Bmask, screen->format->Bmask);
            const Uint32 want = s == black_surface ? 0 : white;
            const int bytes = s->format->BytesPerPixel;
            // Every 17th row and 13th column is sampled instead of every pixel.
            for (int y = 0; y < SCREEN_H; y += 17) {
                for (int x = 0; x < SCREEN_W; x += 13) {
                    // v starts at 0, so the bytes not copied at 16 or 24 bits stay zero.
                    Uint32 v = 0;
                    std::memcpy(&v, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * bytes,
                                bytes);
                    ASSERT_EQ(v, want) << x << "," << y;
                }
            }
        }
        restart();
    }
}

// The fatal message goes to standard output; the child writes it to a file for the parent.
std::string run_fatal_set_up(int zoom, const std::string& out_path) {
    // The child redirects stdout to the file, quits SDL and names a driver that does not exist, so
    // set_video_mode fails and exits with 1; the empty pattern accepts any stderr.
    EXPECT_EXIT(
        {
            std::freopen(out_path.c_str(), "w", stdout);
            SDL_Quit();
            setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
            set_video_mode(zoom, 0, 16);
        },
        testing::ExitedWithCode(1), "");
    std::ifstream in(out_path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(out_path.c_str());
    return text.str();
}

TEST_F(VideoMode, RefusedModesEndTheProgramWithTheirMessage) {
    // The threadsafe style re-runs the test binary for each child instead of forking the current
    // state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = testing::TempDir() + "video_mode_fatal.txt";
    // rfind at position 0 tests only for a prefix; zoomed and windowed modes print different
    // messages.
    EXPECT_EQ(run_fatal_set_up(1, path).rfind("Unable to set 640x480 video: ", 0), 0u);
    EXPECT_EQ(run_fatal_set_up(0, path).rfind("Unable to set video mode: ", 0), 0u);
}

}  // namespace
