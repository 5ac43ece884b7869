/*
 * Runs the hidden trainer screen: run_trainer_menu loads a logo, a texture and an offset table,
 * then loops drawing, pacing, scrolling and reading input until start, jump or abort_screen. A
 * TrainerScreen holds all the per-run state. step_trainer_input changes its option values, cursor
 * and frame counter, step_trainer_scroll moves the bottom message, and draw_trainer layers the
 * moving picture, translucent bands, logo and text from it. The shared black and white band
 * surfaces are made half transparent while the screen runs and opaque again on leaving. Only then
 * does store_trainer_options copy the values into the trainer globals.
 */
#include "screens/trainer.h"

#include <SDL/SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gameplay/attempt.h"
#include "gameplay/cheats.h"
#include "gameplay/contacts.h"
#include "platform/archive.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "platform/trig_tables.h"
#include "platform/video.h"

// Largest value of each option, in TrainerOption order: the two switches are 0 or 1, the status 0
// to 5, and the start level goes up to 64, TRAINER_ENDING_LEVEL.
const std::array<int32_t, TRAINER_OPTION_COUNT> trainer_option_max = {1, 1, 5, 64};

// '%' and '&' are the small font's full and empty pips.
const char* const status_pips[6] = {"&&&&&", "%&&&&", "%%&&&", "%%%&&", "%%%%&", "%%%%%"};

// The message that scrolls along the bottom band.
const char trainer_scroll_text[] =
    "        WELL DONE, SHARP-EYED PLAYER! YOU BUMPED THE SEVEN BLOCKS IN THE RIGHT ORDER "
    "AND FOUND THE SECRET ROOM OF KESTRUNE. HERE YOU MAY BEND THE RULES A LITTLE: ENDLESS "
    "LIVES, A CLOCK THAT NEVER RUNS OUT, VESSA FULLY ARMED FROM THE FIRST STEP, OR A "
    "JOURNEY THAT STARTS IN ANY STAGE YOU LIKE, EVEN RIGHT AT THE ENDING. MOVE UP AND DOWN "
    "TO PICK A LINE, LEFT AND RIGHT TO CHANGE IT, AND PRESS START OR JUMP WHEN YOU ARE "
    "READY. YOUR CHOICES LAST UNTIL YOU SWITCH THE GAME OFF. BUT REMEMBER: ILVIE IS STILL "
    "WAITING BEYOND THE SEVEN WORLDS, AND THE BOSSES WILL NOT GO EASY ON YOU JUST BECAUSE "
    "YOU KNOW A TRICK OR TWO. THANKS FOR PLAYING, AND HAVE FUN ON THE ROAD... GOOD LUCK, "
    "VESSA!             ";
// The length constant must equal the text without its terminating zero, because
// step_trainer_scroll restarts when its window reaches that length.
static_assert(sizeof trainer_scroll_text - 1 == TRAINER_SCROLL_LENGTH);

namespace {

// Alpha given to the band surfaces while the trainer runs.
constexpr int BAND_ALPHA = 128;
constexpr int LOGO_Y = 26;
constexpr int OPTIONS_Y = 128;
constexpr int OPTION_STEP_Y = 14;
constexpr int LABEL_X = 64;
constexpr int DISPLAY_X = 224;
constexpr int BOSS_DIGIT_X = 264;
constexpr int SCROLL_Y = 216;
// The scroll starts with one character at the right edge; see step_trainer_scroll.
constexpr int SCROLL_START_X = 319;

constexpr const char* option_labels[TRAINER_OPTION_COUNT] = {"INFINITE LIVES", "INFINITE TIME",
                                                             "VESSA STATUS", "START AT LEVEL"};

// Start-level values that are multiples of STAGES_PER_WORLD are the boss stages, and the quotient
// is the boss number shown.
bool boss_level(int v) {
    return v % STAGES_PER_WORLD == 0;
}

// Copies the top h rows of the band surface across the full screen width at row y; with the alpha
// from set_band_alpha it tints the picture rather than hiding it.
void fill_band(SDL_Surface* band, int y, int h) {
    if (!band) return;
    SDL_Rect from = {0, 0, Uint16(SCREEN_W), Uint16(h)};
    SDL_Rect to = {0, Sint16(y), 0, 0};
    SDL_UpperBlit(band, &from, screen, &to);
}

// Copies the top-left w x h of image to (x, y); the cursor bar is cut from the white band this
// way.
void blit_part(SDL_Surface* image, int x, int y, int w, int h) {
    if (!image) return;
    SDL_Rect from = {0, 0, Uint16(w), Uint16(h)};
    SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
    SDL_UpperBlit(image, &from, screen, &to);
}

// Each logo row j is blitted on its own, shifted sideways by 24 times a sine value divided by
// 1024. The table index moves 2 steps per frame and 3 per row and wraps at 512, so the logo waves.
void draw_logo(SDL_Surface* logo, int t) {
    if (!logo) return;
    const int left = (SCREEN_W - logo->w) / 2;
    for (int j = 0; j < logo->h; j++) {
        const int x = left + ((24 * sine_table[(2 * t + 3 * j) & 511]) >> 10);
        SDL_Rect from = {0, Sint16(j), Uint16(logo->w), 1};
        SDL_Rect to = {Sint16(x), Sint16(LOGO_Y + j), 0, 0};
        SDL_UpperBlit(logo, &from, screen, &to);
    }
}

// The start-level row is drawn here as numbers rather than through trainer_display's text. The
// ending value is the exception: it falls through to the text path and shows "ENDING".
void draw_options(const TrainerScreen& s) {
    char buffer[16];
    for (int i = 0; i < TRAINER_OPTION_COUNT; i++) {
        const int y = OPTIONS_Y + OPTION_STEP_Y * i;
        draw_small_text_n(option_labels[i], 32, LABEL_X, y, 0);
        const int v = s.value[i];
        if (i == TRAINER_START_LEVEL && v != TRAINER_ENDING_LEVEL) {
            if (boss_level(v)) {
                draw_small_text("BOSS", DISPLAY_X, y, 0);
                draw_small_number(v / STAGES_PER_WORLD, BOSS_DIGIT_X, y, 1, 0, 0);
            } else {
                // Non-boss values skip the bosses before them: with S stages per world, value v
                // shows v - v / S, so the stage just after the first boss (S + 1) shows S.
                draw_small_number(v - v / STAGES_PER_WORLD, DISPLAY_X, y, 2, 1, 0);
            }
            continue;
        }
        draw_small_text_n(trainer_display(s, i, buffer, sizeof buffer), 12, DISPLAY_X, y, 0);
    }
}

// The logo is loaded keyed and the texture unkeyed. The texture stays locked until
// free_trainer_pictures so that copy_texels can read its pixels every frame. Any load may leave a
// null, and draw_trainer_effect checks for that.
TrainerPictures load_trainer_pictures() {
    TrainerPictures p{};
    p.logo = load_bitmap(SLOT_BACK1, "tlogo", 1);
    p.texture = load_bitmap(SLOT_BACK1, "flash", 0);
    p.table = load_resource(SLOT_BACK1, "tune", "dat", &p.table_size);
    if (p.texture) SDL_LockSurface(p.texture);
    return p;
}

// Unlocks before freeing, matching the lock in load_trainer_pictures; the table pointer and size
// are zeroed so trainer_effect_ready rejects the struct afterwards.
void free_trainer_pictures(TrainerPictures& p) {
    if (p.texture) SDL_UnlockSurface(p.texture);
    free_surface(p.texture);
    free_surface(p.logo);
    std::free(p.table);
    p.table = nullptr;
    p.table_size = 0;
}

// on = 1 makes both bands half transparent; on = 0 clears the alpha flag and sets full opacity
// again.
void set_band_alpha(int on) {
    for (SDL_Surface* band : {black_surface, white_surface})
        if (band) SDL_SetAlpha(band, on ? SDL_SRCALPHA : 0, on ? BAND_ALPHA : 255);
}

}  // namespace

// Every option starts at 0 except the start level, whose range begins at 1.
TrainerScreen start_trainer_screen() {
    TrainerScreen s{};
    s.value = {0, 0, 0, 1};
    s.cursor = 0;
    s.t = 0;
    s.scroll_x = SCROLL_START_X;
    s.scroll_first = 0;
    s.scroll_count = 1;
    return s;
}

int step_trainer_input(TrainerScreen& s, int event) {
    // Start or jump leaves at once, before the frame counter moves.
    if (event == INPUT_START || event == INPUT_JUMP) return 1;
    // The reference and the limit belong to the row under the cursor before any move; up and down
    // change only the cursor and leave them unused.
    int& v = s.value[s.cursor];
    const int largest = trainer_option_max[s.cursor];
    const bool level_row = s.cursor == TRAINER_START_LEVEL;
    switch (event) {
        case INPUT_UP:
            s.cursor = s.cursor == 0 ? TRAINER_OPTION_COUNT - 1 : s.cursor - 1;
            break;
        case INPUT_DOWN:
            s.cursor = s.cursor == TRAINER_OPTION_COUNT - 1 ? 0 : s.cursor + 1;
            break;
        case INPUT_LEFT:
            // Both directions wrap within 0 to largest. On the level row 0 is not allowed: left
            // from 1 gives 0, which becomes 64, the ending, and right from 64 wraps to 0, which
            // becomes 1.
            v = v <= 0 ? largest : v - 1;
            if (level_row && v == 0) v = TRAINER_ENDING_LEVEL;
            break;
        case INPUT_RIGHT:
            v = v >= largest ? 0 : v + 1;
            if (level_row && v == 0) v = 1;
            break;
        default:
            break;
    }
    // Counts every frame the screen stays, and drives the logo wave and the picture's drift.
    s.t++;
    return 0;
}

// Characters are 8 pixels wide. Between multiples of 8, x just moves left. At each multiple of 8
// one more character joins the window, so starting from 319 the count reaches 41 when x reaches 0.
// At -8 the first character has left, so the window starts one character later at -1, which also
// takes this frame's step. When the window's end reaches the text's length, the scroll restarts at
// the right edge.
void step_trainer_scroll(TrainerScreen& s) {
    if ((s.scroll_x & 7) != 0) {
        s.scroll_x--;
    } else if (s.scroll_x == -8) {
        s.scroll_first++;
        if (s.scroll_first + s.scroll_count >= TRAINER_SCROLL_LENGTH) {
            s.scroll_x = SCROLL_START_X;
            s.scroll_first = 0;
            s.scroll_count = 1;
        } else {
            s.scroll_x = -1;
        }
    } else {
        s.scroll_count++;
        s.scroll_x--;
    }
}

// buffer is used only for the start level's number or boss text; the other cases return literals
// or status_pips entries. The status value is clamped to 0..5 before indexing.
const char* trainer_display(const TrainerScreen& s, int option, char* buffer, int size) {
    const int v = s.value[option];
    switch (option) {
        case TRAINER_INFINITE_LIVES:
        case TRAINER_INFINITE_TIME:
            return v ? "ON" : "OFF";
        case TRAINER_STATUS:
            return status_pips[v < 0 ? 0 : v > 5 ? 5 : v];
        default:
            if (v == TRAINER_ENDING_LEVEL) return "ENDING";
            if (boss_level(v)) {
                std::snprintf(buffer, size_t(size), "BOSS %d", v / STAGES_PER_WORLD);
            } else {
                std::snprintf(buffer, size_t(size), "%02d", v - v / STAGES_PER_WORLD);
            }
            return buffer;
    }
}

// Fixed bar widths from x 60: 192 for OFF, 184 for ON and plain stage numbers, 208 for the pips,
// and 216 for BOSS and ENDING.
int trainer_cursor_width(const TrainerScreen& s) {
    const int v = s.value[s.cursor];
    switch (s.cursor) {
        case TRAINER_INFINITE_LIVES:
        case TRAINER_INFINITE_TIME:
            return v ? 184 : 192;
        case TRAINER_STATUS:
            return 208;
        default:
            return v == TRAINER_ENDING_LEVEL || boss_level(v) ? 216 : 184;
    }
}

void store_trainer_options(const TrainerScreen& s) {
    trainer_infinite_lives = s.value[TRAINER_INFINITE_LIVES];
    trainer_infinite_time = s.value[TRAINER_INFINITE_TIME];
    const int status = s.value[TRAINER_STATUS];
    // Status 5 gives full arms and the shield. Below that, 1 gives the power, 2 to 4 give weapons
    // 1 to 3, and 0 gives nothing. Example: status 3 stores powered 1, weapon 2, shield 0.
    if (status == 5) {
        trainer_shield = 1;
        trainer_powered = 1;
        trainer_weapon = 3;
    } else {
        trainer_shield = 0;
        trainer_powered = status > 0 ? 1 : 0;
        trainer_weapon = status > 1 ? status - 1 : 0;
    }
    // Stored zero-based: level value 1 becomes 0, and the ending value 64 becomes 63.
    trainer_start_level = s.value[TRAINER_START_LEVEL] - 1;
}

// copy_texels reads two table bytes per screen pixel, reaches any texel of a 256 x 256 square and
// copies raw pixel bytes. The table size, the texture size and a matching 2 to 4 bytes per pixel
// must therefore all hold before it runs.
int trainer_effect_ready(const TrainerPictures& p) {
    if (!screen || !p.texture || !p.table || p.table_size != TRAINER_TABLE_SIZE) return 0;
    if (p.texture->w < TRAINER_TEXTURE_SIDE || p.texture->h < TRAINER_TEXTURE_SIDE) return 0;
    if (screen->w < SCREEN_W || screen->h < SCREEN_H) return 0;
    const int bpp = screen->format->BytesPerPixel;
    return bpp >= 2 && bpp <= 4 && p.texture->format->BytesPerPixel == bpp;
}

// Each screen pixel takes the texel its two table bytes point at, moved on by the frame.
template <int BPP>
static void copy_texels(const TrainerPictures& p, int t) {
    const uint8_t* texture = static_cast<const uint8_t*>(p.texture->pixels);
    const uint8_t* offsets = p.table;
    for (int y = 0; y < SCREEN_H; y++) {
        uint8_t* out = static_cast<uint8_t*>(screen->pixels) + y * screen->pitch;
        for (int x = 0; x < SCREEN_W; x++, offsets += 2, out += BPP) {
            // The row moves one step per frame and the column two, both wrapping at 256. Example:
            // bytes (10, 250) at t = 3 give row 13 and column (250 + 6) & 255 = 0.
            const int row = (offsets[0] + t) & 255;
            const int col = (offsets[1] + 2 * t) & 255;
            std::memcpy(out, texture + row * p.texture->pitch + col * BPP, BPP);
        }
    }
}

void draw_trainer_effect(const TrainerPictures& p, int t) {
    if (!trainer_effect_ready(p)) {
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        return;
    }
    // Only the screen is locked here; the texture has been locked since loading.
    SDL_LockSurface(screen);
    switch (screen->format->BytesPerPixel) {
        case 2:
            copy_texels<2>(p, t);
            break;
        case 3:
            copy_texels<3>(p, t);
            break;
        // Only 2, 3 and 4 pass trainer_effect_ready, so the default case is 4.
        default:
            copy_texels<4>(p, t);
            break;
    }
    SDL_UnlockSurface(screen);
}

void draw_trainer(const TrainerScreen& s, const TrainerPictures& p) {
    draw_trainer_effect(p, s.t);
    // Black bands lie behind the options (rows 112 to 191) and behind the scroll line (214 to
    // 225), edged by 2-row white lines at 110, 192, 212 and 226.
    fill_band(black_surface, 112, 80);
    fill_band(black_surface, 214, 12);
    for (int y : {110, 192, 212, 226}) fill_band(white_surface, y, 2);
    // The cursor bar starts 2 rows above its option's text (126 against 128, with the same step of
    // 14) and is 12 rows high.
    blit_part(white_surface, 60, 126 + OPTION_STEP_Y * s.cursor, trainer_cursor_width(s), 12);
    draw_logo(p.logo, s.t);
    draw_options(s);
    draw_small_text_n(trainer_scroll_text + s.scroll_first, s.scroll_count, s.scroll_x, SCROLL_Y,
                      0);
}

// Each frame draws unless skip_draw is set, then paces, moves the scroll, polls and takes the
// input. input_event and the latch are cleared first so that no earlier button is taken on the
// first step.
void run_trainer_menu() {
    TrainerPictures pictures = load_trainer_pictures();
    Mix_Music* song = load_song(MUS_ENDING);
    if (song) Mix_PlayMusic(song, -1);
    set_band_alpha(1);
    input_event = 0;
    clear_input_latch();
    reset_pacing();
    TrainerScreen s = start_trainer_screen();
    while (!abort_screen) {
        if (!skip_draw) {
            draw_trainer(s, pictures);
            present_frame();
        }
        pace_frame();
        step_trainer_scroll(s);
        poll_input();
        if (step_trainer_input(s, input_event)) break;
    }
    free_trainer_pictures(pictures);
    set_band_alpha(0);
    // The options are stored on every exit, abort_screen included.
    store_trainer_options(s);
    if (song) stop_song(song);
}
