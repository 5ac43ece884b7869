// The renderer's layer order, banners, warnings and status bar on synthetic pictures: every
// frame a plain block of its own colour, so each pixel tells which layer drew it last.
#include "screens/renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/boss_dialogue.h"
#include "gameplay/contacts.h"
#include "gameplay/draw_boss.h"
#include "gameplay/draw_map.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/picture_fixture.h"
#include "platform/settings.h"
#include "platform/sprites.h"
#include "platform/tile_tables.h"
#include "platform/tileset.h"
#include "platform/video.h"
#include "screens/play.h"
#include "screens/scene_ticks.h"
#include "screens/stage.h"
#include "screens/status_bar.h"
#include "screens/texts.h"

namespace {

using pictest::Rgb;
using pictest::rgb_at;
using pictest::unique_colour;

// Each layer gets its own colour, so the colour read at a probe shows which layer covered that
// pixel last.
constexpr Rgb BACKGROUND = {0, 64, 8};
constexpr Rgb MAIN_TILE = {8, 8, 200};
constexpr Rgb FRONT_TILE = {248, 248, 56};
constexpr Rgb ENEMY = {200, 8, 8};
constexpr Rgb HEROINE = {8, 200, 8};
constexpr Rgb POPUP = {120, 8, 120};

// Returns a new surface filled with one colour; the caller or the table it is stored in owns it.
SDL_Surface* solid(int w, int h, Rgb c) {
    SDL_Surface* s = create_screen_surface(w, h, 1);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, c.r, c.g, c.b));
    return s;
}

// A glyph set of n plain glyphs, glyph i in unique colour base + i.
SDL_Surface** glyph_set_of(int n, int size, int base) {
    // n + 1 zeroed pointers; the extra entry stays null after the loop and ends the array.
    auto glyphs = static_cast<SDL_Surface**>(std::calloc(n + 1, sizeof(SDL_Surface*)));
    for (int i = 0; i < n; i++) glyphs[i] = solid(size, size, unique_colour(base + i));
    return glyphs;
}

// A colour as the screen shows it after packing into its format.
Rgb shown(Rgb c) {
    // At lower depths, packing drops low colour bits. Expected colours are therefore sent through
    // the same map-and-read round trip as the pixels read back.
    Uint8 r, g, b;
    SDL_GetRGB(SDL_MapRGB(screen->format, c.r, c.g, c.b), screen->format, &r, &g, &b);
    return {r, g, b};
}

// Matches the small font built in SetUp, glyph_set_of(96, 8, 300): character c maps to glyph c -
// 32, which has colour 300 + c - 32.
Rgb small_glyph_colour(char c) {
    return shown(unique_colour(300 + (c - 32)));
}

// A code of world 0 that is drawn as a single tile.
int plain_tile_code() {
    // Scans codes 12 to 239 and returns the first solid one. It returns 0 if none is found, which
    // SetUp rejects.
    for (int code = 12; code < 240; code++)
        if (tile_class(0, code) == TILE_SOLID) return code;
    return 0;
}

class RendererTest : public pictest::PictureTest {
   protected:
    int code = 0;
    // All four banners start at BANNER_GONE, so no banner is drawn unless a test moves one.
    int banners[4] = {BANNER_GONE, BANNER_GONE, BANNER_GONE, BANNER_GONE};

    void SetUp() override {
        PictureTest::SetUp();
        // Zeroes every plane and mark of the level, so the only tiles drawn are those a test
        // places. The level is 800 pixels wide: 100 cells of 8.
        std::memset(&level, 0, sizeof level);
        level.width_px = 800;
        level.world = 0;
        code = plain_tile_code();
        ASSERT_NE(code, 0);
        // Only this code has a picture; the plane tests place it by cell, at 8 pixels per cell.
        tile_images[0][code] = solid(8, 8, MAIN_TILE);
        stage_background = solid(320, 240, BACKGROUND);
        for (auto& e : enemies) e = Enemy{};
        player = PlayerState{};
        player.x = 96;
        player.y = 200;  // out of the way unless a test moves her
        player.health = 5;
        player_frames[0][0][0] = solid(24, 24, HEROINE);
        enemy_frames[1][0] = solid(24, 24, ENEMY);
        popup_images[0] = solid(16, 8, POPUP);
        // Small font: 96 glyphs of 8 pixels from colour 300. Big font: 45 glyphs of 16 pixels from
        // colour 500. The text tests read these colours back.
        font_glyphs[0] = glyph_set_of(96, 8, 300);
        font_glyphs[3] = glyph_set_of(45, 16, 500);
        camera_x = 0;
        dying = death_fall = 0;
        time_left = 100;
        flash_timer = 0;
        weather_kind = -1;
        popups.count = 0;
        vscroll = 0;
        bg_scroll_y = -1;
        boss_index = -1;
        level_position = 1;
    }
    void TearDown() override {
        // Tests replace or free stage_background, so it is freed here only if still set, then
        // reset to null for the next test.
        if (stage_background) SDL_FreeSurface(stage_background);
        stage_background = nullptr;
        PictureTest::TearDown();
    }
    void render(int state, int fade = -1) {
        // Draws one full frame at the fixture's camera_x with the fixture's banners; fade defaults
        // to -1.
        render_screen_state(state, 0, 0, 1, fade, banners, camera_x);
    }
    Rgb at(int x, int y) { return rgb_at(screen, x, y); }
};

// The main plane is behind the enemies, the enemies behind the heroine, the heroine behind
// the front plane, and the popups above them all.
TEST_P(RendererTest, PlayLayersStackInTheirOrder) {
    // With the camera at 0, cell (12, 12) covers screen x 96..103 and y 96..103.
    level.tiles0[cell_index(12, 12)] = code;  // screen (96, 96)
    enemies[0] = Enemy{1, 96, 96, 1, 0, 0, 0};
    player.y = 96;
    level.tiles1[cell_index(12, 13)] = code;  // screen (96, 104), the front plane
    tile_images[0][code + 1] = solid(8, 8, FRONT_TILE);
    level.tiles1[cell_index(12, 13)] = code + 1;
    // A class at or below TILE_MARKER makes the code a plain picture rather than a solid or exit
    // cell.
    ASSERT_LE(tile_class(0, code + 1), TILE_MARKER);
    popups.count = 1;
    popups.x[0] = 96;
    popups.y[0] = 120;
    popups.kind[0] = 0;

    render(STATE_PLAY);
    // The probe at (100, 106) lies in both the front tile (y 104..111) and the heroine (y
    // 96..119), so the front plane must win. At (100, 100) only the heroine, the enemy and the
    // main tile overlap.
    EXPECT_EQ(at(100, 106), shown(FRONT_TILE));
    EXPECT_EQ(at(100, 100), shown(HEROINE));
    EXPECT_EQ(at(5, 230), shown(BACKGROUND));

    // Each later render removes the top layer: moving the heroine away reveals the enemy, and kind
    // 0 then reveals the main tile.
    player.y = 200;
    render(STATE_PLAY);
    EXPECT_EQ(at(100, 100), shown(ENEMY));
    enemies[0].kind = 0;
    render(STATE_PLAY);
    EXPECT_EQ(at(100, 100), shown(MAIN_TILE));
    // The popup wobbles sideways but stays above the front plane's row.
    bool popup_seen = false;
    // The popup stands at (96, 120) and is 16 by 8, so row 122 is searched across x 80..129 to
    // allow for its wobble.
    for (int x = 80; x < 130; x++) popup_seen |= at(x, 122) == shown(POPUP);
    EXPECT_TRUE(popup_seen);
}

// Enemies are drawn while any column of their 24 lies on the screen, each kind with the frame of
// its look: facing left, knocked out, or the second world's bobbing kind.
TEST_P(RendererTest, EnemiesShowTheirFrameInsideTheirVisibleWindow) {
    // Three extra frames in new colours tell the looks apart: frame 6 of kind 1, and frames 0 and
    // 4 of kind 7.
    const Rgb facing_left = {8, 120, 200};
    const Rgb bobber = {200, 120, 8};
    const Rgb snow_bobber = {120, 200, 200};
    enemy_frames[1][6] = solid(24, 24, facing_left);
    enemy_frames[7][0] = solid(24, 24, bobber);
    enemy_frames[7][4] = solid(24, 24, snow_bobber);
    struct Case {
        Enemy enemy;
        int position;
        int probe_x;
        Rgb expected;
    };
    // With camera 100, an enemy at x 77 is drawn from screen -23, so only its last column, at
    // screen 0, is visible. One at x 400 is drawn from screen 300, so its column at 319 is
    // visible.
    camera_x = 100;
    const Case cases[] = {
        {Enemy{1, 100 - 23, 100, 1, 0, 0, 0}, 1, 0, ENEMY},  // one column on the screen
        {Enemy{1, 100 + 300, 100, 1, 0, 0, 0}, 1, 319, ENEMY},
        {Enemy{-1, 200, 100, 1, 0, 0, 0}, 1, 110, ENEMY},  // knocked out: its kind's frame
        {Enemy{1, 200, 100, -1, 0, 0, 0}, 1, 110, facing_left},
        {Enemy{7, 200, 100, 1, 0, 0, 0}, 1, 110, bobber},
        {Enemy{7, 200, 100, 1, 0, 0, 0}, 10, 110, snow_bobber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probe_x);
        enemies[0] = c.enemy;
        level_position = c.position;
        render(STATE_PLAY);
        // The probe row adds the enemy's first bounce_arc step to y 100, so it hits the frame
        // wherever the arc puts it.
        EXPECT_EQ(at(c.probe_x, 100 + 2 - bounce_arc[0]), shown(c.expected));
    }
    enemies[0] = Enemy{};
}

// The front plane is drawn exactly once in every scene state: a half-transparent front tile
// drawn twice would be lighter than drawn once.
TEST_P(RendererTest, FrontPlaneIsDrawnOncePerSceneState) {
    // A white tile at alpha 128 gives a colour that changes with every extra pass, so each state
    // must leave the same pixel as play does.
    SDL_Surface* front = solid(8, 8, {248, 248, 248});
    SDL_SetAlpha(front, SDL_SRCALPHA, 128);
    free_surface(tile_images[0][code]);
    tile_images[0][code] = front;
    // Cell (20, 26) covers screen x 160..167 and y 208..215.
    level.tiles1[cell_index(20, 26)] = code;  // screen (160, 208), clear of every text
    black_surface = nullptr;
    render(STATE_PLAY);
    Rgb once = at(162, 210);
    EXPECT_NE(once, BACKGROUND);
    for (int state : {0, 12, 13, 14, 15, 16, 17, 18, 19, 20}) {
        render(state);
        EXPECT_EQ(at(162, 210), once) << "state " << state;
    }
}

// She blinks while invulnerable; the pause freezes the blink with her hidden, but a heroine
// who is not invulnerable stays on the half-dark pause screen.
TEST_P(RendererTest, HeroineBlinksWhileInvulnerableAndHidesInThePauseOnlyThen) {
    // From the cases: in play, invulnerability counts of 4 and 12 hide her, while 0, 3 and 8 show
    // her. In the pause, any count above 0 hides her.
    player.y = 96;
    struct Case {
        int state, invulnerable;
        bool seen;
    };
    const Case cases[] = {
        {STATE_PLAY, 0, true},   {STATE_PLAY, 3, true},   {STATE_PLAY, 4, false},
        {STATE_PLAY, 12, false}, {STATE_PLAY, 8, true},   {STATE_PAUSE, 0, true},
        {STATE_PAUSE, 3, false}, {STATE_PAUSE, 4, false},
    };
    for (const Case& c : cases) {
        player.invulnerable = c.invulnerable;
        SDL_FillRect(screen, nullptr, 0);
        draw_player(c.state, 0);
        EXPECT_EQ(at(100, 100) == shown(HEROINE), c.seen)
            << "state " << c.state << " invulnerable " << c.invulnerable;
    }
}

// A brick anchor holding code 40 (bumped) shows its pattern two pixels higher; any other code
// than the pattern's own hides it.
TEST_P(RendererTest, BumpedBrickIsDrawnTwoPixelsHigher) {
    // The frames are sized from the pattern and installed in tileset slot 0. The mark holds the
    // pattern number plus one.
    const int p = 41;  // a one-by-two brick of the first world
    const BlockPattern& brick = block_patterns[0][p];
    ASSERT_NE(brick.first_code, 40);
    ASSERT_LE(tile_class(0, 40), TILE_MARKER);
    auto frames = static_cast<SDL_Surface**>(std::calloc(brick.frames, sizeof(SDL_Surface*)));
    for (int f = 0; f < brick.frames; f++)
        frames[f] = solid(8 * brick.width, 8 * brick.height, POPUP);
    tileset_slots[0].pattern_frames[p] = frames;
    const int cell = cell_index(12, 12);  // screen (96, 96)
    level.marks0[cell] = p + 1;
    struct Case {
        int code, top;  // top: the first row drawn, -1 for nothing
    };
    // With the pattern's own first code the brick starts at row 96, with code 40 at row 94, and
    // with code 1 it is not drawn at all.
    const Case cases[] = {{brick.first_code, 96}, {40, 94}, {1, -1}};
    for (const Case& c : cases) {
        level.tiles0[cell] = c.code;
        SDL_FillRect(screen, nullptr, 0);
        draw_map_layer(0, 0, 0);
        if (c.top < 0) {
            for (int y = 90; y < 120; y++) ASSERT_NE(at(100, y), shown(POPUP)) << c.code;
            continue;
        }
        EXPECT_NE(at(100, c.top - 1), shown(POPUP)) << "code " << c.code;
        EXPECT_EQ(at(100, c.top), shown(POPUP)) << "code " << c.code;
        // The last row checked, top + 8 * height - 1, shows that the whole height is drawn,
        // shifted rather than cut.
        EXPECT_EQ(at(100, c.top + 8 * brick.height - 1), shown(POPUP)) << "code " << c.code;
    }
    level.marks0[cell] = 0;
    level.tiles0[cell] = 0;
}

TEST_P(RendererTest, HurryUpShowsFromFourteenToTenSeconds) {
    struct Case {
        int time;
        bool shown;
    };
    // Shown for 14, 12 and 10 seconds; not shown at 15 or 9.
    const Case cases[] = {{15, false}, {14, true}, {12, true}, {10, true}, {9, false}};
    // "HURRY UP!" is centred at y 116: its H starts at 160 - 4 * 9.
    for (const Case& c : cases) {
        time_left = c.time;
        render(STATE_PLAY);
        EXPECT_EQ(at(124 + 2, 118) == small_glyph_colour('H'), c.shown) << c.time << " seconds";
    }
    time_left = 12;
    // In the pause, with fade 255, 12 seconds would qualify, but the text must not appear.
    render(STATE_PAUSE, 255);
    EXPECT_NE(at(126, 118), small_glyph_colour('H')) << "only in play";
}

// The world name slides in from the right, holds at the centre and leaves to the left.
TEST_P(RendererTest, WorldIntroBannerSlides) {
    level_position = 0;
    const char* name = world_name(0);
    // Each big glyph advances 15 pixels, so the left edge is centre - width / 2.
    int width = 15 * int(std::strlen(name));
    struct Case {
        int banner_x, centre;
    };
    // From the cases: above 160 the centre follows banner_x. From 160 down to -240 it holds at
    // 160. Below that it is banner_x + 400, for example -300 gives 100 and -559 gives -159.
    const Case cases[] = {{400, 400},  {161, 161},  {160, 160},  {100, 160},
                          {-240, 160}, {-300, 100}, {-559, -159}};
    Rgb first = shown(unique_colour(500 + big_glyph_index(name[0])));
    for (const Case& c : cases) {
        banners[0] = c.banner_x;
        render(STATE_WORLD_INTRO, 255);
        int left = c.centre - width / 2;
        // Only edges that fall on the screen are probed; a banner partly off the screen checks one
        // side or none.
        if (left >= 0 && left < 320) {
            EXPECT_EQ(at(left + 1, 100), first) << "banner at " << c.banner_x;
        }
        if (left - 1 >= 0 && left - 1 < 320) {
            EXPECT_NE(at(left - 1, 100), first) << "banner at " << c.banner_x;
        }
    }
    banners[0] = BANNER_GONE;
    render(STATE_WORLD_INTRO, 255);
    for (int x = 0; x < 320; x++) ASSERT_NE(at(x, 100), first) << x;
}

TEST_P(RendererTest, StormFlashWhitensEveryScreenButNotWithThePictureStorm) {
    // Weather kind 2 with flash_timer 56 whitens play, the title and the tally. At 55 it does not.
    // Kind 4 with timer 120 does not whiten at all.
    weather_kind = 2;
    flash_timer = 56;
    for (int state : {STATE_PLAY, STATE_TITLE, STATE_TALLY_POINTS}) {
        render(state);
        EXPECT_EQ(at(5, 230), shown({255, 255, 255})) << "state " << state;
    }
    flash_timer = 55;
    render(STATE_PLAY);
    EXPECT_EQ(at(5, 230), shown(BACKGROUND));
    weather_kind = 4;
    flash_timer = 120;
    render(STATE_PLAY);
    EXPECT_EQ(at(5, 230), shown(BACKGROUND));
}

TEST_P(RendererTest, AStageWithoutAPictureIsBlackBehindTheMap) {
    // The grey fill proves that the renderer paints black over every pixel itself, rather than
    // leaving the old screen.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 90, 90, 90));
    SDL_FreeSurface(stage_background);
    stage_background = nullptr;
    render(STATE_PLAY);
    EXPECT_EQ(at(5, 230), (Rgb{0, 0, 0}));
}

// A low picture's window stays on the picture: every row is painted on every frame.
TEST_P(RendererTest, BackgroundWindowStaysOnThePicture) {
    SDL_FreeSurface(stage_background);
    // A 640 by 260 picture whose last ten rows are red. A window scrolled 1200 rows down must
    // still land on rows of the picture.
    stage_background = solid(640, 260, BACKGROUND);
    SDL_Rect bottom = {0, 250, 640, 10};
    SDL_FillRect(stage_background, &bottom, SDL_MapRGB(stage_background->format, 200, 0, 0));
    vscroll = 1;
    bg_scroll_y = 3 * 400;  // left far below the picture by an earlier stage
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 90, 90, 90));
    render(STATE_PLAY);
    // (88, 88, 88) is grey 90 packed at 16 bits. Neither value may remain at row 239, so that row
    // was painted.
    EXPECT_NE(at(5, 239), (Rgb{88, 88, 88}));
    EXPECT_NE(at(5, 239), (Rgb{90, 90, 90}));
}

struct BarCase {
    int health_bar;
    int width;
    Rgb colour;
};

TEST_P(RendererTest, StatusBarHealthWidthAndColour) {
    // The width is half the health (42 gives 21). The colour moves from green at 80 to yellow at
    // 40 and 42, then to red at 2. At 0 no bar is drawn.
    const BarCase cases[] = {{80, 40, {16, 240, 0}},
                             {40, 20, {240, 240, 0}},
                             {42, 21, {244, 240, 0}},
                             {2, 1, {240, 12, 0}},
                             {0, 0, {}}};
    for (const BarCase& c : cases) {
        health_bar = c.health_bar;
        draw_status_bar(STATE_PLAY, 0, 0);
        Rgb colour = shown(c.colour);
        if (c.width > 0) {
            EXPECT_EQ(at(3, 14), colour) << c.health_bar;
            EXPECT_EQ(at(3 + c.width - 1, 14), colour) << c.health_bar;
        }
        // The first pixel past the bar must be white; with 0 health this is x 3 itself.
        EXPECT_EQ(at(3 + c.width, 14), (Rgb{255, 255, 255})) << c.health_bar;
    }
}

TEST_P(RendererTest, StatusBarNumbers) {
    score = 1234;
    lives = 12;
    rubies = 7;
    time_left = 45;
    level_position = 10;  // world 2, stage 2: stage 10 of the game
    draw_status_bar(STATE_PLAY, 0, 0);
    // Digits are 8 pixels apart and probed 2 pixels in. The score is padded to seven digits from x
    // 52. Rubies start at 168, lives at 212, the stage at 252 and the time (three digits) at 292.
    auto digit_at = [&](int x) { return at(x + 2, 13); };
    const char* score_digits = "0001234";
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(digit_at(52 + 8 * i), small_glyph_colour(score_digits[i])) << i;
    EXPECT_EQ(digit_at(168), small_glyph_colour('0'));
    EXPECT_EQ(digit_at(176), small_glyph_colour('7'));
    EXPECT_EQ(digit_at(212), small_glyph_colour('1'));
    EXPECT_EQ(digit_at(220), small_glyph_colour('2'));
    EXPECT_EQ(digit_at(252), small_glyph_colour('1'));
    EXPECT_EQ(digit_at(260), small_glyph_colour('0'));
    EXPECT_EQ(digit_at(292), small_glyph_colour('0'));
    EXPECT_EQ(digit_at(300), small_glyph_colour('4'));
    EXPECT_EQ(digit_at(308), small_glyph_colour('5'));
}

TEST_P(RendererTest, TimeBlinksInItsLastTenSeconds) {
    struct Case {
        int time, blink;
        bool shown;
    };
    // The hundreds digit of the time is probed. At 11 it shows with phase 2. At 10 it shows with
    // phase 1 but is hidden with phases 2 and 3. At 1 it shows with phase 0.
    const Case cases[] = {
        {11, 2, true}, {10, 1, true}, {10, 2, false}, {10, 3, false}, {1, 0, true}};
    for (const Case& c : cases) {
        time_left = c.time;
        blink_phase = c.blink;
        SDL_FillRect(screen, nullptr, 0);
        draw_status_bar(STATE_PLAY, 0, 0);
        EXPECT_EQ(at(292 + 2, 13) == small_glyph_colour('0'), c.shown)
            << c.time << " s, phase " << c.blink;
    }
    blink_phase = 0;
}

// Map columns: the first at -(camera & 7), 41 columns unless the camera is on a cell edge.
TEST_P(RendererTest, MapColumnsFollowTheCamera) {
    // Tiles in columns 0, 40 and 41 of row 5 (screen y 40..47) mark both edges of the screen.
    level.tiles0[cell_index(0, 5)] = code;
    level.tiles0[cell_index(40, 5)] = code;
    level.tiles0[cell_index(41, 5)] = code;
    struct Case {
        int camera;
        int x;      // a screen column to look at, row 42
        bool tile;  // whether the tile covers it
    };
    // Camera 4 puts column 0 at -4..3 and column 40 at 316..323. Camera -2 starts the first column
    // at -(-2 & 7) = -6, so the tile covers 0 and 1. Camera 8 moves column 40 to 312..319.
    const Case cases[] = {
        {0, 0, true},   {0, 7, true},   {0, 8, false},  {0, 319, false},  // 40 columns
        {4, 3, true},   {4, 4, false},  {4, 316, true}, {4, 315, false},  // 41 columns
        {-2, 1, true},  {-2, 2, false},                                   // a shake left of 0
        {8, 312, true}, {8, 319, true}, {8, 0, false},
    };
    for (const Case& c : cases) {
        SDL_FillRect(screen, nullptr, 0);
        draw_map_layer(0, c.camera, 0);
        EXPECT_EQ(at(c.x, 42) == shown(MAIN_TILE), c.tile) << "camera " << c.camera << " x " << c.x;
    }
}

TEST_P(RendererTest, ANarrowMapIsDrawnUnshiftedExceptInTheQuakeArenas) {
    // A map 320 pixels wide fits the screen, so camera 2 does not move the tile off x 0..7. With
    // boss_index 4 it shifts by 2, to -2..5.
    level.width_px = 320;
    level.tiles0[cell_index(0, 5)] = code;
    SDL_FillRect(screen, nullptr, 0);
    draw_map_layer(0, 2, 0);
    EXPECT_EQ(at(0, 42), shown(MAIN_TILE));
    EXPECT_EQ(at(7, 42), shown(MAIN_TILE));
    boss_index = 4;
    SDL_FillRect(screen, nullptr, 0);
    draw_map_layer(0, 2, 0);
    EXPECT_EQ(at(5, 42), shown(MAIN_TILE));
    EXPECT_NE(at(6, 42), shown(MAIN_TILE));
}

TEST_P(RendererTest, ExitCellsAreBlackInOrdinaryStagesOnly) {
    // Column 3 covers screen 24..31. Column 39's probe at 314 must never turn black.
    ASSERT_EQ(tile_class(0, 239), TILE_EXIT);
    level.tiles0[cell_index(3, 5)] = 239;
    level.tiles0[cell_index(39, 5)] = 239;  // the last drawn column with the camera at 0
    for (int bonus : {0, 1}) {
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 90, 90, 90));
        draw_map_layer(0, 0, bonus);
        EXPECT_EQ(at(26, 42) == shown({0, 0, 0}), bonus == 0) << "bonus " << bonus;
        EXPECT_NE(at(314, 42), shown({0, 0, 0})) << "bonus " << bonus;
    }
}

TEST_P(RendererTest, CheckpointIsDrawnOnTheFrontPlane) {
    // Column 30, row 20 puts the 16 by 24 picture at screen (240, 160). It appears only with layer
    // 1, and not at all once camera 400 moves it off the screen.
    checkpoint_image = solid(16, 24, {8, 120, 200});
    level.checkpoint_col = 30;
    level.checkpoint_row = 20;
    SDL_FillRect(screen, nullptr, 0);
    draw_map_layer(0, 0, 0);
    EXPECT_NE(at(242, 162), shown({8, 120, 200}));
    draw_map_layer(1, 0, 0);
    EXPECT_EQ(at(242, 162), shown({8, 120, 200}));
    SDL_FillRect(screen, nullptr, 0);
    draw_map_layer(1, 400, 0);  // scrolled past
    for (int x = 0; x < 320; x++) ASSERT_NE(at(x, 162), shown({8, 120, 200}));
}

// Boss frames in unique colours: entry i has colour 700 + i.
void make_boss_frames(int count) {
    boss_frame_count = count;
    // 2 * count pictures plus a null entry, which is left zero to end the array.
    boss_frames = static_cast<SDL_Surface**>(std::calloc(2 * count + 1, sizeof(SDL_Surface*)));
    for (int i = 0; i < 2 * count; i++) boss_frames[i] = solid(80, 80, unique_colour(700 + i));
}

void free_boss_frames() {
    free_frame_array(boss_frames);
    boss_frames = nullptr;
    boss_frame_count = 0;
}

// boss_frame_count 32 gives 64 entries: facing right, an entry equals its frame (40 valid, 64
// not); facing left, frame 5 (row 1, column 1) maps to 32 + 4 + (3 - 1) = 38, while frame 32 and
// frame -1 give -1.
TEST(BossFrames, LogicalFramesOfTheBossesOwnRows) {
    boss_frame_count = 32;
    struct Case {
        int boss, state, time, frame;
    };
    const Case cases[] = {
        {5, 5, -10, 9}, {5, 5, -8, 9},  {5, 5, -7, 10}, {5, 5, -4, 10}, {5, 5, -3, 11},
        {5, 5, 0, 11},  {5, 5, 1, 4},   {5, 5, 4, 4},   {5, 5, 5, 5},   {5, 5, 8, 5},
        {5, 5, 9, 10},  {5, 5, 30, 10}, {0, 4, 0, 12},  {0, 4, 3, 15},  {0, 4, 4, 14},
        {0, 4, 6, 12},  {1, 3, 1, 9},   {1, 3, 2, 10},  {1, 3, 5, 10},  {1, 3, 6, 11},
        {3, 5, 6, 2},   {2, 2, 3, 7},   {6, 1, 2, 26},
    };
    for (const Case& c : cases) {
        boss_index = c.boss;
        boss.state = c.state;
        boss.state_time = c.time;
        EXPECT_EQ(boss_logical_frame(), c.frame)
            << "boss " << c.boss << " state " << c.state << " t " << c.time;
    }
    // Facing right reads the mirrored half, columns reversed within each row of four.
    boss.facing = 1;
    EXPECT_EQ(boss_frame_entry(5), 5);
    EXPECT_EQ(boss_frame_entry(40), 40) << "the last boss's lunge, past the first half";
    EXPECT_EQ(boss_frame_entry(64), -1);
    boss.facing = 0;
    EXPECT_EQ(boss_frame_entry(5), 32 + 4 + 3 - 1);
    EXPECT_EQ(boss_frame_entry(32), -1);
    EXPECT_EQ(boss_frame_entry(-1), -1);
    boss_frame_count = 0;
    boss_index = -1;
}

TEST_P(RendererTest, BossBlinksWhenHitButNotInThePause) {
    make_boss_frames(16);
    boss_index = 2;
    boss = BossState{};
    boss.x = 100;
    boss.y = 50;
    boss.width = boss.height = 80;
    boss.state = 1;
    boss.facing = 1;
    boss.hit_points = 10;
    boss.flash = 9;
    std::vector<bool> shown_frames;
    for (int i = 0; i < 9; i++) {
        SDL_FillRect(screen, nullptr, 0);
        draw_boss(STATE_PLAY, 0);
        // The probe (140, 90) lies inside the 80 by 80 boss at (100, 50); colour 700 is entry 0.
        shown_frames.push_back(at(140, 90) == shown(unique_colour(700)));
    }
    // flash 8..0 after each count: bit 2 hides 7, 6, 5, 4.
    EXPECT_EQ(shown_frames,
              (std::vector<bool>{true, false, false, false, false, true, true, true, true}));
    boss.flash = 6;
    // In the pause the boss is drawn without counting flash down.
    draw_boss(STATE_PAUSE, 0);
    EXPECT_EQ(boss.flash, 6);
    free_boss_frames();
}

TEST_P(RendererTest, VazedorSinksIntoTheGround) {
    make_boss_frames(20);
    // State 5 at time 5 sinks the boss 40 pixels: only rows 140..179 are drawn, from the frame's
    // top 40 rows. At time 12 the depth is 80 and nothing shows. At time 25 the depth is back to
    // 0.
    boss_index = 4;
    boss = BossState{};
    boss.x = 100;
    boss.y = 100;
    boss.width = boss.height = 80;
    boss.state = 5;
    boss.state_time = 5;
    boss.facing = 1;
    boss.hit_points = 10;
    SDL_FillRect(screen, nullptr, 0);
    draw_boss(STATE_PLAY, 0);
    // 40 pixels down, and only the top 40 rows of the frame.
    Rgb colour = shown(unique_colour(700 + boss_logical_frame()));
    EXPECT_NE(at(140, 139), colour);
    EXPECT_EQ(at(140, 140), colour);
    EXPECT_EQ(at(140, 179), colour);
    EXPECT_NE(at(140, 180), colour);
    boss.state_time = 12;
    SDL_FillRect(screen, nullptr, 0);
    draw_boss(STATE_PLAY, 0);
    for (int y = 100; y < 200; y++) ASSERT_EQ(at(140, y), shown({0, 0, 0})) << "sunk whole";
    EXPECT_EQ(boss_sink_depth(), 80);
    boss.state_time = 25;
    EXPECT_EQ(boss_sink_depth(), 0);
    free_boss_frames();
}

TEST_P(RendererTest, BossBarFollowsItsShareOfTheHitPoints) {
    // Bar 80 gives width 40 and bar 40 gives width 20, drawn on row 24 from x 3; the next pixel
    // must stay black.
    boss_index = 2;  // 80 hit points
    for (int bar : {80, 40}) {
        boss_health_bar = bar;
        SDL_FillRect(screen, nullptr, 0);
        draw_status_bar(STATE_PLAY, 1, 0);
        int width = bar / 2;
        EXPECT_NE(at(3 + width - 1, 24), shown({0, 0, 0})) << bar;
        EXPECT_EQ(at(3 + width, 24), shown({0, 0, 0})) << bar;
    }
}

// Frame numbers kept in the lists are checked before they pick a picture: numbers out of range
// draw nothing (and read nothing outside the frame tables).
TEST_P(RendererTest, OutOfRangeFrameNumbersDrawNothing) {
    // Sparkle frame 0 and popup image 0 (from SetUp) are both POPUP, so the probe at (12, 12)
    // shows whether a sparkle or popup number picked either one.
    sparkle_frames[0] = solid(16, 16, POPUP);
    sparkles.count = 3;
    sparkles.x = {10, 10, 10};
    sparkles.y = {10, 10, 10};
    sparkles.life = {0, 7, -3};
    impacts.count = 2;
    impacts.x = {10, 10};
    impacts.y = {10, 10};
    impacts.timer = {0, 9};
    dust_timer = 9;
    popups.count = 2;
    popups.x = {10, 10};
    popups.y = {10, 10};
    popups.kind = {-1, 9};
    powerup_items[0] = PowerUpItem{NO_ITEM_CELL, 10, 10, 1, 2, 9};
    powerup_items[1] = PowerUpItem{NO_ITEM_CELL, 10, 10, 1, 7, 1};
    enemies[0] = Enemy{40, 10, 10, 1, 0, 0, 0};
    enemies[1] = Enemy{-40, 10, 10, 1, 0, 9, 0};
    enemies[2] = Enemy{1, 10, 10, 1, 200, 0, 0};  // a hop countdown, not an arc step
    render(STATE_PLAY);
    EXPECT_NE(at(12, 12), shown(POPUP));
    sparkles.count = impacts.count = popups.count = 0;
    dust_timer = 0;
    powerup_items[0].state = powerup_items[1].state = -1;
    enemies[0] = enemies[1] = enemies[2] = Enemy{};
}

TEST_P(RendererTest, StormPicturesTallerThanTheirBandStillLaunch) {
    // A 40 by 130 storm picture with the heroine at (500, 100) is expected at y 160 and x
    // 820..919.
    weather_images[WEATHER_STORM] = solid(40, 130, POPUP);
    weather_kind = WEATHER_STORM;
    weather_count = 2;
    player.x = 500;
    player.y = 100;
    launch_storm_pictures();
    EXPECT_EQ(weather[0].y, 160);
    EXPECT_GE(weather[0].x, 820);
    EXPECT_LT(weather[0].x, 920);
    weather_count = 0;
    weather_kind = -1;
}

PICTURE_DEPTHS(RendererTest);

struct WarpCase {
    int fade, x;
};

TEST(RendererPositions, WarpTextSlidesWithTheFade) {
    // The text enters at 320 when fade is 240, holds at 85 from fade 160 down to 80, then leaves
    // to -150 at fade 0.
    const WarpCase cases[] = {{240, 320}, {200, 203}, {160, 85}, {80, 85},
                              {79, 73},   {40, -37},  {0, -150}};
    for (const WarpCase& c : cases) EXPECT_EQ(warp_text_x(c.fade, 75), c.x) << c.fade;
}

TEST(RendererPositions, LevelDoneOverlayHoldsAtHalf) {
    // 200 passes through unchanged, 60 is raised to 128, and -100 gives 28.
    EXPECT_EQ(level_done_overlay(200), 200);
    EXPECT_EQ(level_done_overlay(60), 128);
    EXPECT_EQ(level_done_overlay(-100), 28);
}

TEST(RendererPositions, BackgroundTargetFollowsTheHeroine) {
    struct Case {
        int y, fixed, target;
    };
    // With limit 60: y 20 gives 15, y 80 gives 30, y 200 and above give 60, and y -5 gives 0. A
    // fixed background always gives the limit, and a negative limit is returned as it is.
    const Case cases[] = {{20, 0, 15},  {80, 0, 30}, {200, 0, 60},
                          {250, 0, 60}, {-5, 0, 0},  {80, 1, 60}};
    for (const Case& c : cases) EXPECT_EQ(background_target(60, c.y, c.fixed), c.target) << c.y;
    EXPECT_EQ(background_target(-20, 80, 0), -20);
}

TEST(RendererPositions, SkyBandOffsetWrapsIntoThePicture) {
    // The result lies in 0..width - 1, so negative scrolls wrap upward (-5 gives 95). A width of 0
    // gives 0.
    EXPECT_EQ(band_offset(250, 100), 50);
    EXPECT_EQ(band_offset(-5, 100), 95);
    EXPECT_EQ(band_offset(-300, 100), 0);
    EXPECT_EQ(band_offset(7, 0), 0) << "no picture width, no division";
}

TEST(RendererPositions, BarColourAndWidthsStayInRange) {
    // Both bars are clamped to 0..40. The boss bar is its share of 40, and a maximum of 0 gives 0.
    EXPECT_EQ(health_bar_width(80), 40);
    EXPECT_EQ(health_bar_width(200), 40);
    EXPECT_EQ(health_bar_width(-4), 0);
    EXPECT_EQ(boss_bar_width(100, 100), 40);
    EXPECT_EQ(boss_bar_width(50, 100), 20);
    EXPECT_EQ(boss_bar_width(50, 0), 0);
    EXPECT_EQ(boss_bar_width(300, 100), 40);
}

}  // namespace

// A boss line stands 12 pixels above the boss, right-aligned on its side of the arena; the
// heroine's line above her on the other side. The last boss chases from the left, so there
// the sides swap.
TEST_P(RendererTest, BossDialogueLinesStandAboveTheirSpeakers) {
    struct Case {
        const char* what;
        int boss, line, x, y;
    };
    boss.y = 144;
    player.y = 176;
    language = 0;
    // The first pair puts the boss line right-aligned to 312 and the heroine line at 8, 12 rows
    // above each speaker (144 - 12, 176 - 12). In the boss 6 pair the sides swap. The x values
    // assume lines of 37 and 27 characters.
    const Case cases[] = {
        {"boss line in the arena", 0, 2, 312 - 8 * 37, 132},
        {"heroine line in the arena", 0, 3, 8, 164},
        {"boss line in the chase", 6, 36, 8, 132},
        {"heroine line in the chase", 6, 37, 312 - 8 * 27, 164},
    };
    for (const Case& c : cases) {
        boss_index = c.boss;
        boss_dialogue_line = c.line;
        const char* text = boss_dialogue_text();
        ASSERT_NE(text, nullptr);
        const int length = int(std::strlen(text));
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 90, 90, 90));
        draw_boss_dialogue_line();
        EXPECT_EQ(at(c.x + 3, c.y + 3), small_glyph_colour(text[0])) << c.what;
        EXPECT_EQ(at(c.x + 8 * (length - 1) + 3, c.y + 7), small_glyph_colour(text[length - 1]))
            << c.what;
        // Grey on either side and in the row below shows the line spans exactly 8 * length columns
        // and 8 rows.
        EXPECT_EQ(at(c.x - 1, c.y + 3), shown({90, 90, 90})) << c.what << ": nothing before it";
        EXPECT_EQ(at(c.x + 8 * length, c.y + 3), shown({90, 90, 90})) << c.what;
        EXPECT_EQ(at(c.x + 3, c.y + 8), shown({90, 90, 90})) << c.what << ": one row high";
    }
}
