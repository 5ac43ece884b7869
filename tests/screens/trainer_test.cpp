// The hidden trainer: its options, displays and stored words, the scroll line, the picture
// effect on the real data set (at 16 and 24 bits and with damaged resources), and the whole
// screen with a scripted pad.
#include "screens/trainer.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>
#include <string>

#include "gameplay/attempt.h"
#include "gameplay/cheats.h"
#include "gameplay/contacts.h"
#include "platform/archive.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/video.h"
#include "support/game_driver.h"

namespace {

// Lives and time toggle between 0 and 1 in either direction, and status wraps within 0..5. The
// start level runs 1..64 with no 0 between 64 and 1. FIRE changes no value, yet every case returns
// 0 and leaves t at 1.
TEST(Trainer, OptionsWrapAroundAndTheStartLevelSkipsZero) {
    struct Case {
        int option, value, event, want;
    };
    const Case cases[] = {
        {TRAINER_INFINITE_LIVES, 0, INPUT_RIGHT, 1}, {TRAINER_INFINITE_LIVES, 1, INPUT_RIGHT, 0},
        {TRAINER_INFINITE_TIME, 0, INPUT_LEFT, 1},   {TRAINER_STATUS, 5, INPUT_RIGHT, 0},
        {TRAINER_STATUS, 0, INPUT_LEFT, 5},          {TRAINER_STATUS, 2, INPUT_FIRE, 2},
        {TRAINER_START_LEVEL, 1, INPUT_LEFT, 64},    {TRAINER_START_LEVEL, 64, INPUT_RIGHT, 1},
        {TRAINER_START_LEVEL, 63, INPUT_RIGHT, 64},  {TRAINER_START_LEVEL, 2, INPUT_LEFT, 1},
    };
    for (const Case& c : cases) {
        TrainerScreen s = start_trainer_screen();
        s.cursor = c.option;
        s.value[c.option] = c.value;
        EXPECT_EQ(step_trainer_input(s, c.event), 0);
        EXPECT_EQ(s.value[c.option], c.want) << c.option << " from " << c.value;
        EXPECT_EQ(s.t, 1);
    }
    TrainerScreen s = start_trainer_screen();
    step_trainer_input(s, INPUT_UP);
    // The cursor has four rows: UP from row 0 wraps to 3, and DOWN from 3 goes back to 0.
    EXPECT_EQ(s.cursor, 3);
    step_trainer_input(s, INPUT_DOWN);
    EXPECT_EQ(s.cursor, 0);
    for (const int leave : {INPUT_START, INPUT_JUMP}) {
        TrainerScreen left = start_trainer_screen();
        // START and JUMP both leave the screen, returning 1 with t at 0.
        EXPECT_EQ(step_trainer_input(left, leave), 1);
        EXPECT_EQ(left.t, 0);
    }
}

// Status is five marks: % for each level reached and & for the rest. Multiples of 9 show BOSS v /
// 9, so 63 is BOSS 7, and 64 shows ENDING. Any other v shows stage v - v / 9, so 10 gives 09 and
// 62 gives 56. The bar is 168 plus 8 per character shown: 184 for two, 192 for three, 208 for
// five, 216 for six.
TEST(Trainer, RowsShowTheirValuesAndTheCursorBarFitsThem) {
    struct Case {
        int option, value;
        const char* shown;
        int bar;
    };
    const Case cases[] = {
        {TRAINER_INFINITE_LIVES, 0, "OFF", 192},  {TRAINER_INFINITE_TIME, 1, "ON", 184},
        {TRAINER_STATUS, 0, "&&&&&", 208},        {TRAINER_STATUS, 3, "%%%&&", 208},
        {TRAINER_STATUS, 5, "%%%%%", 208},        {TRAINER_START_LEVEL, 1, "01", 184},
        {TRAINER_START_LEVEL, 9, "BOSS 1", 216},  {TRAINER_START_LEVEL, 10, "09", 184},
        {TRAINER_START_LEVEL, 62, "56", 184},     {TRAINER_START_LEVEL, 63, "BOSS 7", 216},
        {TRAINER_START_LEVEL, 64, "ENDING", 216},
    };
    for (const Case& c : cases) {
        TrainerScreen s = start_trainer_screen();
        s.cursor = c.option;
        s.value[c.option] = c.value;
        char buffer[16];
        EXPECT_STREQ(trainer_display(s, c.option, buffer, sizeof buffer), c.shown);
        EXPECT_EQ(trainer_cursor_width(s), c.bar) << c.shown;
    }
}

// Status 0 gives nothing and 1 only powered. Statuses 2 to 4 add weapons 1 to 3, and 5 adds the
// shield. The stored start level is one less than the shown one, so 28 becomes 27.
TEST(Trainer, TheOptionsBecomeTheTrainerWords) {
    struct Case {
        int status;
        int shield, powered, weapon;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {1, 0, 1, 0}, {2, 0, 1, 1}, {3, 0, 1, 2}, {4, 0, 1, 3}, {5, 1, 1, 3},
    };
    for (const Case& c : cases) {
        TrainerScreen s = start_trainer_screen();
        // value holds lives, time, status and start level, in row order.
        s.value = {1, 0, c.status, 28};
        store_trainer_options(s);
        EXPECT_EQ(trainer_infinite_lives, 1);
        EXPECT_EQ(trainer_infinite_time, 0);
        EXPECT_EQ(trainer_shield, c.shield) << c.status;
        EXPECT_EQ(trainer_powered, c.powered) << c.status;
        EXPECT_EQ(trainer_weapon, c.weapon) << c.status;
        EXPECT_EQ(trainer_start_level, 27);
    }
}

TEST(Trainer, TheScrollLineGrowsMovesOnAndStartsAgainAtTheEnd) {
    ASSERT_EQ(std::strlen(trainer_scroll_text), size_t(TRAINER_SCROLL_LENGTH));
    EXPECT_EQ(std::string(trainer_scroll_text, 8), "        ");
    TrainerScreen s = start_trainer_screen();
    int most = 0, frames = 0;
    // The loop steps until scroll_x is 319 again, which happens when the line starts over. The cap
    // of 100000 only stops a loop that never restarts.
    while (frames < 100000) {
        step_trainer_scroll(s);
        frames++;
        if (s.scroll_count > most) most = s.scroll_count;
        // The window of shown characters never runs past the end of the text.
        ASSERT_LE(s.scroll_first + s.scroll_count, TRAINER_SCROLL_LENGTH);
        if (s.scroll_x == 319) break;
    }
    // At most 41 characters share the line, and the restart shows only the first one.
    EXPECT_EQ(most, 41);
    EXPECT_EQ(s.scroll_first, 0);
    EXPECT_EQ(s.scroll_count, 1);
    // In from the right one pixel a frame (320 frames to fill the line), then a character
    // every 8 frames until the last one has gone by.
    EXPECT_EQ(frames, 320 + 8 * (TRAINER_SCROLL_LENGTH - 41));
}

// The data set's offset table makes a smooth moving pattern: neighbouring pixels look at
// neighbouring texels almost everywhere, and the whole texture is used.
TEST(Trainer, TheDataSetsOffsetTableIsASmoothPatternOverTheTexture) {
    GameDriver game{std::vector<std::string>{}};
    int size = 0;
    uint8_t* table = load_resource(SLOT_BACK1, "tune", "dat", &size);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(size, TRAINER_TABLE_SIZE);
    std::set<int> rows, cols;
    int jumps = 0;
    for (int y = 0; y < 240; y++) {
        for (int x = 0; x < 320; x++) {
            // Each screen pixel has two bytes, the row first and then the column, as
            // expect_effect_pixels reads them. p[k - 2] is the same byte of the pixel to the left.
            const uint8_t* p = table + 2 * (320 * y + x);
            rows.insert(p[0]);
            cols.insert(p[1]);
            if (x == 0) continue;
            for (int k = 0; k < 2; k++) {
                int d = std::abs(p[k] - p[k - 2]);
                // Differences are taken around the 256 texels, so 250 beside 3 counts as 9 rather
                // than 247.
                if (d > 128) d = 256 - d;  // the texture wraps
                if (d > 8) jumps++;
            }
        }
    }
    free(table);
    // At most 3071 of the 76800 pixels (fewer than 320 * 240 / 25) may jump by more than 8 from
    // their left neighbour.
    EXPECT_LT(jumps, 320 * 240 / 25) << "mostly smooth; random bytes would jump almost everywhere";
    // More than 96 distinct rows and more than 128 distinct columns show that the pattern spreads
    // over the texture.
    EXPECT_GT(rows.size(), 96u);
    EXPECT_GT(cols.size(), 128u);
}

// pixel_at returns the raw value in the surface's own layout. A screen pixel equals a texel only
// when the effect wrote the texture's value in a layout that matches.
uint32_t pixel_at(SDL_Surface* s, int x, int y) {
    SDL_LockSurface(s);
    const uint8_t* p =
        static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    const uint32_t v = get_pixel(p, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    return v;
}

TrainerPictures data_set_pictures() {
    TrainerPictures p{};
    // These are the logo, the texture and the offset table, all loaded from the BACK1 slot.
    p.logo = load_bitmap(SLOT_BACK1, "tlogo", 1);
    p.texture = load_bitmap(SLOT_BACK1, "flash", 0);
    p.table = load_resource(SLOT_BACK1, "tune", "dat", &p.table_size);
    return p;
}

void free_pictures(TrainerPictures& p) {
    free_surface(p.logo);
    free_surface(p.texture);
    // The table is released with free, as it is at the end of the table test.
    free(p.table);
}

// Every screen pixel comes from the texel its table bytes and the frame name.
void expect_effect_pixels(const TrainerPictures& p, int t) {
    draw_trainer_effect(p, t);
    // The points checked are the corners, the centre and one irregular point.
    for (const auto& [x, y] : {std::pair{0, 0}, {319, 0}, {160, 120}, {17, 203}, {319, 239}}) {
        const uint8_t* offs = p.table + 2 * (320 * y + x);
        const int row = (offs[0] + t) & 255, col = (offs[1] + 2 * t) & 255;
        EXPECT_EQ(pixel_at(screen, x, y), pixel_at(p.texture, col, row)) << x << "," << y;
    }
}

TEST(Trainer, ThePictureEffectCopiesTexelsInTheScreensOwnFormat) {
    // Each depth gets a fresh driver, so the effect is checked at both screen depths.
    for (const char* depth : {"-b16", "-b24"}) {
        SCOPED_TRACE(depth);
        GameDriver game({depth});
        TrainerPictures p = data_set_pictures();
        ASSERT_TRUE(trainer_effect_ready(p));
        expect_effect_pixels(p, 0);
        expect_effect_pixels(p, 77);
        free_pictures(p);
    }
}

TEST(Trainer, MissingOrShortResourcesLeaveABlackScreen) {
    struct Case {
        const char* what;
        int table_size;
        int texture_side;
        bool texture;
    };
    // The effect must refuse each of these: a table two bytes short, a table two bytes long, no
    // table, a texture one texel short of 256, and no texture.
    const Case cases[] = {
        {"a short table", TRAINER_TABLE_SIZE - 2, 256, true},
        {"a long table", TRAINER_TABLE_SIZE + 2, 256, true},
        {"no table", 0, 256, true},
        {"a small texture", TRAINER_TABLE_SIZE, 255, true},
        {"no texture", TRAINER_TABLE_SIZE, 256, false},
    };
    GameDriver game{std::vector<std::string>{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrainerPictures p{};
        // The vector owns the table bytes, so p.table is not freed here.
        std::vector<uint8_t> table(size_t(c.table_size), 7);
        p.table = c.table_size ? table.data() : nullptr;
        p.table_size = c.table_size;
        p.texture = c.texture ? create_screen_surface(c.texture_side, c.texture_side, 0) : nullptr;
        if (p.texture)
            SDL_FillRect(p.texture, nullptr, SDL_MapRGB(p.texture->format, 255, 255, 255));
        // The screen is painted green first, so black at the two points shows that the draw
        // cleared it rather than leaving it as it was.
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 255, 0));
        EXPECT_FALSE(trainer_effect_ready(p));
        draw_trainer_effect(p, 3);
        EXPECT_EQ(game.rgb(160, 120), 0u);
        EXPECT_EQ(game.rgb(319, 239), 0u);
        free_surface(p.texture);
    }
}

// The screen as the game runs it, on a queue of taps.
std::deque<int> taps;
// These are shared with trainer_pad, which the screen polls each frame; each run resets them.
int tap_phase = 0;
int trainer_frames = 0;
int abort_after = -1;
std::string shots;

// The buttons are cleared on every poll, so a tap lasts one poll. tap_phase keeps the poll after a
// tap empty, so each tap is a press followed by a release. Taps begin at frame 100, one every
// other frame, so five taps land on frames 100 to 108.
void trainer_pad(PadButtons& buttons) {
    buttons.fill(0);
    trainer_frames++;
    // When a folder is named, pictures are taken at frame 90, before any tap, and at frame 115,
    // after some taps.
    if (trainer_frames == 90 && !shots.empty())
        SDL_SaveBMP(screen, (shots + "/trainer.bmp").c_str());
    if (trainer_frames == 115 && !shots.empty())
        SDL_SaveBMP(screen, (shots + "/trainer_options.bmp").c_str());
    // Raising abort_screen acts as closing the window in the middle of the run.
    if (trainer_frames == abort_after) abort_screen = 1;
    if (trainer_frames < 100) return;  // the player looks first
    if (tap_phase == 1 || taps.empty()) {
        tap_phase = 0;
        return;
    }
    buttons[taps.front()] = 1;
    taps.pop_front();
    tap_phase = 1;
}

// Case 1 turns lives and time on, wraps status from 0 to 5 (shield, powered, weapon 3) and wraps
// the start level from 1 to 64, stored as 63. In case 2, UP wraps to the start level and nine
// RIGHTs make it 10, stored as 9, while status 2 gives powered with weapon 1. Case 3's five taps
// end at frame 108, before the close at 130, and its start level 1 is stored as 0.
TEST(Trainer, TheScreenTakesThePlayersChoicesAndStoresThemOnLeaving) {
    struct Case {
        const char* what;
        std::deque<int> taps;
        int abort_after;
        int lives, time, shield, powered, weapon, start;
    };
    const Case cases[] = {
        {"all on, the ending, left by start",
         {PAD_RIGHT, PAD_DOWN, PAD_RIGHT, PAD_DOWN, PAD_LEFT, PAD_DOWN, PAD_LEFT, PAD_START},
         -1,
         1,
         1,
         1,
         1,
         3,
         63},
        {"status 2, stage 10, left by jump",
         {PAD_UP, PAD_RIGHT, PAD_RIGHT, PAD_RIGHT, PAD_RIGHT, PAD_RIGHT, PAD_RIGHT, PAD_RIGHT,
          PAD_RIGHT, PAD_RIGHT, PAD_UP, PAD_RIGHT, PAD_RIGHT, PAD_JUMP},
         -1,
         0,
         0,
         0,
         1,
         1,
         9},
        {"a closed window keeps the choices so far",
         {PAD_RIGHT, PAD_DOWN, PAD_RIGHT, PAD_DOWN, PAD_RIGHT},
         130,
         1,
         1,
         0,
         1,
         0,
         0},
    };
    const char* dir = std::getenv("KESTRUNE_SCREENSHOTS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameDriver game{std::vector<std::string>{}};
        // Only the first case is pictured, so its shots are not overwritten by the later cases.
        shots = dir && &c == &cases[0] ? dir : "";
        taps = c.taps;
        tap_phase = 0;
        trainer_frames = 0;
        abort_after = c.abort_after;
        pad_state_source = trainer_pad;
        // This impossible value lets the expected start levels show that the screen stored them.
        trainer_start_level = -1;
        run_trainer_menu();
        EXPECT_TRUE(taps.empty());
        EXPECT_EQ(trainer_infinite_lives, c.lives);
        EXPECT_EQ(trainer_infinite_time, c.time);
        EXPECT_EQ(trainer_shield, c.shield);
        EXPECT_EQ(trainer_powered, c.powered);
        EXPECT_EQ(trainer_weapon, c.weapon);
        EXPECT_EQ(trainer_start_level, c.start);
        // The screen's music is stopped on every way out, the closed window included.
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        // The bands' surfaces are opaque again for the fades of the other screens.
        EXPECT_EQ(black_surface->flags & SDL_SRCALPHA, 0u);
        EXPECT_EQ(white_surface->flags & SDL_SRCALPHA, 0u);
    }
}

TEST(Trainer, WithoutItsPicturesTheMenuStillWorksOverBlack) {
    GameDriver game{std::vector<std::string>{}};
    // With the archive closed, RIGHT still turns infinite lives on and START still leaves.
    close_archive(SLOT_BACK1);  // no "tlogo", "flash" or "tune"
    taps = {PAD_RIGHT, PAD_START};
    tap_phase = 0;
    trainer_frames = 0;
    abort_after = -1;
    shots.clear();
    pad_state_source = trainer_pad;
    run_trainer_menu();
    EXPECT_TRUE(taps.empty());
    EXPECT_EQ(trainer_infinite_lives, 1);
    EXPECT_EQ(game.rgb(10, 60), 0u) << "black where the picture would move";
    EXPECT_NE(game.rgb(70, 130), game.rgb(10, 60)) << "the options are drawn";
}

}  // namespace
