// The row-copy blit against SDL's own blitter: random pictures, windows and places (many of
// them cut by the surface edges or a clip rectangle) must give the same pixels, the same
// drawn rectangle and the same result.
#include "platform/blit.h"

#include <cstring>
#include <random>
#include <string>

#include "platform/image.h"
#include "platform/picture_fixture.h"
#include "platform/video.h"

using namespace pictest;

using BlitTest = PictureTest;
PICTURE_DEPTHS(BlitTest);

namespace {

// Random bytes, with about a third of the pixels set to the key when keyed.
SDL_Surface* random_picture(std::mt19937& rng, int w, int h, bool keyed) {
    SDL_Surface* s = create_screen_surface(w, h, keyed ? 1 : 0);
    const int bpp = s->format->BytesPerPixel;
    auto* pixels = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < h; y++) {
        uint8_t* row = pixels + y * s->pitch;
        for (int i = 0; i < w * bpp; i++) row[i] = uint8_t(rng());
        if (!keyed) continue;
        for (int x = 0; x < w; x++)
            if (rng() % 3 == 0) put_pixel(colour_key, row + x * bpp, bpp);
    }
    if (keyed) SDL_SetColorKey(s, SDL_SRCCOLORKEY, colour_key);
    return s;
}

bool same_surface_pixels(SDL_Surface* a, SDL_Surface* b) {
    const int row_bytes = a->w * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; y++)
        if (std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<uint8_t*>(b->pixels) + y * b->pitch, row_bytes) != 0)
            return false;
    return true;
}

int random_in(std::mt19937& rng, int low, int high) {
    return low + int(rng() % unsigned(high - low + 1));
}

}  // namespace

TEST_P(BlitTest, DrawsWhatSdlDrawsForEveryKindOfPictureAndWindow) {
    struct Case {
        const char* what;
        int w, h;
        bool keyed;
        int alpha;  // 255: none
        bool clipped_target;
    };
    const Case cases[] = {
        {"keyed tile", 8, 8, true, 255, false},
        {"opaque tile", 8, 8, false, 255, false},
        {"keyed odd-sized block", 13, 21, true, 255, false},
        {"background picture", 400, 260, false, 255, false},
        {"keyed tile into a clip rectangle", 8, 8, true, 255, true},
        {"opaque picture into a clip rectangle", 57, 33, false, 255, true},
        {"translucent tile (left to SDL)", 8, 8, true, 128, false},
    };
    std::mt19937 rng(1234);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* picture = random_picture(rng, c.w, c.h, c.keyed);
        if (c.alpha < 255) SDL_SetAlpha(picture, SDL_SRCALPHA, Uint8(c.alpha));
        SDL_Surface* by_sdl = random_picture(rng, 320, 240, false);
        SDL_Surface* by_copy = create_screen_surface(320, 240, 0);
        SDL_UpperBlit(by_sdl, nullptr, by_copy, nullptr);
        if (c.clipped_target) {
            SDL_Rect clip = {17, 9, 211, 150};
            SDL_SetClipRect(by_sdl, &clip);
            SDL_SetClipRect(by_copy, &clip);
        }
        for (int i = 0; i < 300; i++) {
            SDL_Rect window = {
                Sint16(random_in(rng, -12, c.w + 4)), Sint16(random_in(rng, -12, c.h + 4)),
                Uint16(random_in(rng, 0, c.w + 16)), Uint16(random_in(rng, 0, c.h + 16))};
            const bool whole = i % 4 == 0;
            SDL_Rect place_sdl = {Sint16(random_in(rng, -c.w - 20, 340)),
                                  Sint16(random_in(rng, -c.h - 20, 260)), 0, 0};
            SDL_Rect place_copy = place_sdl;
            const int r_sdl = SDL_UpperBlit(picture, whole ? nullptr : &window, by_sdl, &place_sdl);
            const int r_copy =
                blit_surface(picture, whole ? nullptr : &window, by_copy, &place_copy);
            ASSERT_EQ(r_copy, r_sdl) << i;
            ASSERT_EQ(place_copy.x, place_sdl.x) << i;
            ASSERT_EQ(place_copy.y, place_sdl.y) << i;
            ASSERT_EQ(place_copy.w, place_sdl.w) << i;
            ASSERT_EQ(place_copy.h, place_sdl.h) << i;
            ASSERT_TRUE(same_surface_pixels(by_copy, by_sdl)) << "after blit " << i;
        }
        SDL_FreeSurface(by_copy);
        SDL_FreeSurface(by_sdl);
        SDL_FreeSurface(picture);
    }
}

TEST_P(BlitTest, ANullTargetRectangleDrawsAtTheTopLeftCorner) {
    std::mt19937 rng(99);
    SDL_Surface* picture = random_picture(rng, 8, 8, true);
    SDL_Surface* by_sdl = create_screen_surface(320, 240, 0);
    SDL_Surface* by_copy = create_screen_surface(320, 240, 0);
    SDL_FillRect(by_sdl, nullptr, 0);
    SDL_FillRect(by_copy, nullptr, 0);
    SDL_Rect window = {-3, 2, 8, 8};
    EXPECT_EQ(blit_surface(picture, &window, by_copy, nullptr),
              SDL_UpperBlit(picture, &window, by_sdl, nullptr));
    EXPECT_TRUE(same_surface_pixels(by_copy, by_sdl));
    SDL_FreeSurface(by_copy);
    SDL_FreeSurface(by_sdl);
    SDL_FreeSurface(picture);
}

// The tile copy takes the top-left 8x8 of its tile; every place from wholly outside to wholly
// inside, across each edge of the surface and of a clip rectangle, against SDL.
TEST_P(BlitTest, TileCopyDrawsWhatSdlDrawsAtEveryPlace) {
    struct Case {
        const char* what;
        int w, h;
        bool keyed;
        int alpha;
        bool clipped_target;
    };
    const Case cases[] = {
        {"keyed tile", 8, 8, true, 255, false},
        {"opaque tile", 8, 8, false, 255, false},
        {"keyed tile into a clip rectangle", 8, 8, true, 255, true},
        {"larger picture: its corner", 24, 16, false, 255, false},
        {"picture smaller than a tile", 5, 8, true, 255, false},
        {"translucent tile (left to SDL)", 8, 8, false, 100, false},
    };
    std::mt19937 rng(77);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* tile = random_picture(rng, c.w, c.h, c.keyed);
        if (c.alpha < 255) SDL_SetAlpha(tile, SDL_SRCALPHA, Uint8(c.alpha));
        SDL_Surface* by_sdl = random_picture(rng, 320, 240, false);
        SDL_Surface* by_copy = create_screen_surface(320, 240, 0);
        SDL_UpperBlit(by_sdl, nullptr, by_copy, nullptr);
        if (c.clipped_target) {
            SDL_Rect clip = {40, 30, 100, 50};
            SDL_SetClipRect(by_sdl, &clip);
            SDL_SetClipRect(by_copy, &clip);
        }
        const int xs[] = {-9,  -8,  -7,  -1,  0,   1,   33,  39,  40,  41,
                          135, 136, 137, 139, 140, 311, 312, 313, 319, 320};
        const int ys[] = {-9, -8, -5, 0,  3,   25,  29,  30,  31,
                          75, 76, 79, 80, 231, 232, 233, 239, 240};
        for (int x : xs) {
            for (int y : ys) {
                SDL_Rect window = {0, 0, 8, 8};
                SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
                SDL_UpperBlit(tile, &window, by_sdl, &to);
                blit_tile8(tile, by_copy, x, y);
                ASSERT_TRUE(same_surface_pixels(by_copy, by_sdl)) << x << "," << y;
            }
        }
        SDL_FreeSurface(by_copy);
        SDL_FreeSurface(by_sdl);
        SDL_FreeSurface(tile);
    }
}

namespace {

// A keyed picture with one pixel in `gaps` set to the key (none when gaps is 0): a solid one
// is listed as runs, a speckled one as single pixels.
SDL_Surface* stamp_picture(std::mt19937& rng, int w, int h, int gaps) {
    SDL_Surface* s = random_picture(rng, w, h, false);
    const int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < h; y++) {
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; x++) {
            uint8_t* p = row + x * bpp;
            if (gaps > 0 && int(rng() % unsigned(gaps)) == 0) {
                put_pixel(colour_key, p, bpp);
            } else if (get_pixel(p, bpp) == colour_key) {
                p[0] ^= 1;
            }
        }
    }
    SDL_SetColorKey(s, SDL_SRCCOLORKEY, colour_key);
    return s;
}

// Two copies of one random screen: one drawn by the stamp, one by blit_surface.
struct ScreenPair {
    SDL_Surface* by_stamp;
    SDL_Surface* by_blit;
};

ScreenPair make_screen_pair(std::mt19937& rng) {
    ScreenPair pair = {random_picture(rng, 320, 240, false), create_screen_surface(320, 240, 0)};
    SDL_UpperBlit(pair.by_stamp, nullptr, pair.by_blit, nullptr);
    return pair;
}

void free_screen_pair(ScreenPair& pair) {
    SDL_FreeSurface(pair.by_stamp);
    SDL_FreeSurface(pair.by_blit);
}

// Draws the picture at (x, y) both ways; whether the two screens agree. They are made alike
// again afterwards, so that each drawing is judged on its own.
bool stamp_draws_as_blit(PixelStamp& stamp, SDL_Surface* picture, ScreenPair& pair, int x, int y) {
    ready_stamp(stamp, picture, pair.by_stamp);
    draw_stamp(stamp, pair.by_stamp, x, y);
    SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
    blit_surface(picture, nullptr, pair.by_blit, &to);
    const bool same = same_surface_pixels(pair.by_stamp, pair.by_blit);
    SDL_UpperBlit(pair.by_blit, nullptr, pair.by_stamp, nullptr);
    return same;
}

}  // namespace

// The weather's stamp against blit_surface: pictures up to 16x16 are listed, larger ones are
// handed on, and either way each copy, wholly inside the screen or cut by any of its edges,
// gives the pixels blit_surface gives.
TEST_P(BlitTest, StampDrawsWhatBlitSurfaceDrawsForEverySizeAndPlace) {
    struct Size {
        int w, h;
    };
    constexpr Size sizes[] = {{16, 16}, {17, 15}, {32, 8}, {8, 32}, {9, 9}};
    struct Look {
        const char* what;
        int gaps;
    };
    constexpr Look looks[] = {
        {"solid (runs)", 0}, {"few gaps (runs)", 12}, {"speckled (pixels)", 3}};
    struct Place {
        const char* what;
        // From the left and top edges; with from_right (from_bottom), x (y) counts leftward
        // (upward) from the place where the picture touches the right (bottom) edge.
        int x, y;
        bool from_right, from_bottom;
    };
    constexpr Place places[] = {
        {"inside", 100, 90, false, false},
        {"top-left corner", 0, 0, false, false},
        {"bottom-right corner", 0, 0, true, true},
        {"off the left edge", -5, 90, false, false},
        {"off the right edge", -5, 90, true, false},
        {"off the top edge", 100, -5, false, false},
        {"off the bottom edge", 100, -5, false, true},
        {"off the top-left corner", -3, -4, false, false},
    };
    std::mt19937 rng(2024);
    PixelStamp stamp = {};
    for (const Size& size : sizes) {
        for (const Look& look : looks) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " " + look.what);
            SDL_Surface* picture = stamp_picture(rng, size.w, size.h, look.gaps);
            ScreenPair pair = make_screen_pair(rng);
            for (const Place& place : places) {
                const int x = place.from_right ? 320 - size.w - place.x : place.x;
                const int y = place.from_bottom ? 240 - size.h - place.y : place.y;
                EXPECT_TRUE(stamp_draws_as_blit(stamp, picture, pair, x, y)) << place.what;
            }
            free_screen_pair(pair);
            SDL_FreeSurface(picture);
        }
    }
}

// The stamp keeps its own copy of the picture's pixels: a change to any one row, the first
// and the last included, must list it again before it is drawn.
TEST_P(BlitTest, StampIsListedAgainWhenAnyRowOfItsPictureChanges) {
    struct Change {
        const char* what;
        int w, h;
        int row;
    };
    constexpr Change changes[] = {
        {"first row of the snowflake", 9, 9, 0},
        {"middle row of the snowflake", 9, 9, 4},
        {"last row of the snowflake", 9, 9, 8},
        {"first row of the storm picture", 16, 16, 0},
        {"middle row of the storm picture", 16, 16, 7},
        {"last row of the storm picture", 16, 16, 15},
    };
    std::mt19937 rng(31);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        SDL_Surface* picture = stamp_picture(rng, c.w, c.h, 0);
        ScreenPair pair = make_screen_pair(rng);
        PixelStamp stamp = {};
        ASSERT_TRUE(stamp_draws_as_blit(stamp, picture, pair, 40, 30));
        // one shown pixel of the row takes another shown colour
        const int bpp = picture->format->BytesPerPixel;
        uint8_t* p = static_cast<uint8_t*>(picture->pixels) + c.row * picture->pitch + 3 * bpp;
        const uint32_t old_value = get_pixel(p, bpp);
        put_pixel(old_value ^ 0x1F, p, bpp);
        ASSERT_NE(get_pixel(p, bpp), colour_key);
        EXPECT_TRUE(stamp_draws_as_blit(stamp, picture, pair, 200, 150));
        free_screen_pair(pair);
        SDL_FreeSurface(picture);
    }
}
