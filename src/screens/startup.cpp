/*
 * Runs the start-up sequence in order: a publisher logo that slides in over a jingle, a licence
 * notice, library credits, a memorial, paged team credits over panning pictures, and a language
 * choice. Each screen polls input in its own loop and ends on its own input (confirm, left then
 * right, or up) or on abort_screen; all but the logo clear abort_screen as they return, so the
 * next screen still runs. run_startup_screens skips the later screens only once quit_requested is
 * set. The team credits keep their line positions, holds and fades in the shared team_run and load
 * their pictures into stage_background.
 */
#include "screens/startup.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstring>

#include "platform/archive.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/sprites.h"
#include "platform/timer.h"
#include "platform/trig_tables.h"
#include "platform/video.h"
#include "screens/stage.h"
#include "screens/texts.h"

// Holds one showing of the team credits; prepare_team_credits wipes and refills it each time.
TeamCreditsRun team_run = {};

const char* const licence_heading = "FREE SOFTWARE";

const char* const licence_lines[LICENCE_LINE_COUNT] = {
    "Kestrune (C) 2025-2026 Hollowfen Games", "",
    "Kestrune is free software: you may",     "share it and change it under the terms",
    "of the GNU General Public License as",   "published by the Free Software",
    "Foundation, version 2 or any later",     "version. This covers the game's code",
    "and its data set. It comes WITHOUT ANY", "WARRANTY. The file LICENSE tells where",
    "to find the full text of the licence.",  "",
    "Press LEFT, then RIGHT to go on",
};

// Drawn from fixed places: (52, 70), (52, 80), (32, 90), (52, 110), (100, 120), (52, 140),
// (56, 150), (56, 160), (84, 170) and the prompt at (60, 200).
const char* const library_credit_lines[LIBRARY_CREDIT_COUNT] = {
    "Kestrune is built with free",
    "libraries: SDL 1.2, SDL_mixer",
    "1.2 with MikMod for the songs, zlib.",
    "Many thanks to all their authors!",
    "Their source code is at",
    "www.libsdl.org (SDL, mixer),",
    "mikmod.sourceforge.net and",
    "zlib.net, and in Debian.",
    "Thank you for playing!",
    "PUSH UP TO START THE GAME",
};
// Only x and y are read, one pair for each entry of library_credit_lines in the same order.
static const SDL_Rect library_credit_places[LIBRARY_CREDIT_COUNT] = {
    {52, 70, 0, 0},  {52, 80, 0, 0},  {32, 90, 0, 0},  {52, 110, 0, 0}, {100, 120, 0, 0},
    {52, 140, 0, 0}, {56, 150, 0, 0}, {56, 160, 0, 0}, {84, 170, 0, 0}, {60, 200, 0, 0},
};

const char* const memorial_lines[MEMORIAL_LINE_COUNT] = {"IN MEMORY OF", "EDWIN TALLACK",
                                                         "1951 - 2024"};

// clang-format off
const char* const team_credit_lines[TEAM_CREDIT_ENTRIES] = {
    "A GAME BY", "HOLLOWFEN GAMES", nullptr,
    "PROGRAMMING", "MARTA KELLSEY", "OREN DALWICK", "PIM VANDERLOO", "SUNNIVA ROKK",
    "TEODOR GRAHL", "LISANNE FERRO", nullptr,
    "GRAPHICS", "ALBA FENWICK", "JURI MOSSEL", nullptr,
    "MUSIC AND SOUND", "CORIN ASHDALE", nullptr,
    "LEVEL DESIGN", "NELL BRANDT", "TOMAS ELDERY", "RIA OKANDE", nullptr,
    "TESTING", "THE HOLLOWFEN CREW", "AND OUR FRIENDS", nullptr,
    "0", "1", "2", nullptr,
    "0", "1", "2", nullptr,
    "0", "1", "2", nullptr,
    "0", "1", "2", nullptr,
};
// clang-format on

// Pages 1 to 9; page 0 shows "background1".
const int team_credit_backgrounds[TEAM_CREDIT_PAGES - 1] = {4, 9, 5, 7, 8, 6, 6, 6, 6};
// Page 0's picture index; later pages take theirs from team_credit_backgrounds.
constexpr int TEAM_FIRST_BACKGROUND = 1;

constexpr int SMALL_FONT = 0;
constexpr int BIG_FONT = 3;
// Start or jump counts as confirming on every screen that tests CONFIRM.
constexpr int CONFIRM = INPUT_START | INPUT_JUMP;
constexpr int FADE_FRAME_MS = 20;
constexpr int POLL_MS = 100;
constexpr int TEAM_HOLD_FRAMES = 120;
constexpr int TEAM_STEP = 4;
constexpr const char* TEAM_HEADING = "KESTRUNE TEAM";

// Null text measures as 0, so a missing translation centres like an empty line.
static int length_of(const char* text) {
    return text ? int(std::strlen(text)) : 0;
}

// A picture that failed to load measures as 0 by 0, so layout and erasing still work without it.
static int width_of(SDL_Surface* picture) {
    return picture ? picture->w : 0;
}
static int height_of(SDL_Surface* picture) {
    return picture ? picture->h : 0;
}

// Skips a null picture; SDL ignores the target rect's size, so the whole picture lands at x, y.
static void blit_at(SDL_Surface* picture, int x, int y) {
    if (!picture) return;
    SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
    SDL_BlitSurface(picture, nullptr, screen, &to);
}

static void clear_screen() {
    SDL_FillRect(screen, nullptr, 0);
}

static void draw_overlay(int fade) {
    draw_faded_image(fade, black_surface, 0);
}

// ---- Publisher logo ----

struct LogoScene {
    SDL_Surface* mascot;
    SDL_Surface* logo;
    // The rectangle the mascot was last drawn in, so the next frame can blank just that area.
    SDL_Rect mascot_drawn;
    int logo_x, logo_y, rest_x;
};

// Blacks out only the mascot's last rectangle and the logo's current place, not the whole screen,
// so it must run before logo_x changes.
static void erase_logo_scene(LogoScene& scene) {
    SDL_FillRect(screen, &scene.mascot_drawn, 0);
    SDL_Rect logo = {Sint16(scene.logo_x), Sint16(scene.logo_y), Uint16(width_of(scene.logo)),
                     Uint16(height_of(scene.logo))};
    SDL_FillRect(screen, &logo, 0);
}

static void draw_logo_scene(LogoScene& scene, int a, int b) {
    // The tables have 512 entries, hence the mask; with a advancing 1 and b 3 a frame, the
    // mascot's centre loops round (160, 100) with its vertical swing cycling three times as fast
    // as its horizontal one.
    const int mx = (cosine_table[a & 511] >> 7) - width_of(scene.mascot) / 2 + 160;
    const int my = (sine_table[b & 511] >> 7) - height_of(scene.mascot) / 2 + 100;
    blit_at(scene.mascot, mx, my);
    scene.mascot_drawn = {Sint16(mx), Sint16(my), Uint16(width_of(scene.mascot)),
                          Uint16(height_of(scene.mascot))};
    blit_at(scene.logo, scene.logo_x, scene.logo_y);
    present_frame();
}

void show_publisher_logo() {
    LogoScene scene = {};
    scene.mascot = load_bitmap(SLOT_TITLE, "zt-kelp", 1);
    scene.logo = load_bitmap(SLOT_TITLE, "zt-logo", 1);
    // A missing song is allowed: the logo then ends only on a confirm or an abort.
    Mix_Music* song = load_song(MUS_JINGLE);
    clear_screen();
    delay_ms(200);
    reset_pacing();
    clear_input_latch();
    // The logo starts at x 360 and creeps 1 pixel a frame to the centred rest_x. Buttons are
    // ignored until it arrives; on arrival the song plays once, and after that a confirm or the
    // song's end closes the screen.
    scene.logo_x = 360;
    scene.rest_x = (SCREEN_W - width_of(scene.logo)) >> 1;
    scene.logo_y = 180 - height_of(scene.logo);
    int a = 0, b = 0;
    int song_started = 0;
    while (!abort_screen) {
        // skip_draw is read once per frame so the erase and the draw stay paired.
        const int drawn = !skip_draw;
        if (drawn) erase_logo_scene(scene);
        poll_input();
        if (scene.logo_x > scene.rest_x) {
            scene.logo_x--;
            if (scene.logo_x == scene.rest_x && song) {
                Mix_PlayMusic(song, 0);
                song_started = 1;
            }
        } else if (input_event & CONFIRM) {
            break;
        } else if (song_started && !Mix_PlayingMusic()) {
            break;
        }
        if (drawn) draw_logo_scene(scene, a, b);
        a += 1;
        b += 3;
        pace_frame();
    }
    // Freed whether the loop ended on input or abort; abort_screen itself stays set for the
    // caller.
    free_surface(scene.mascot);
    free_surface(scene.logo);
    clear_screen();
    stop_song(song);
}

// ---- Licence notice and library credits ----

void show_licence_notice() {
    // Lines sit 12 pixels apart from y 52, so the thirteenth, the prompt, lands at y 196.
    clear_screen();
    draw_big_text_centered(licence_heading, 36, BIG_FONT);
    for (int i = 0; i < LICENCE_LINE_COUNT; i++)
        draw_small_text_centered(licence_lines[i], 52 + 12 * i, SMALL_FONT);
    present_frame();
    clear_input_latch();
    // Right counts only after left has been seen: right first does nothing, and left again keeps
    // waiting for right.
    int seen_left = 0;
    for (;;) {
        poll_input();
        // Closing the window ends the notice; no button is needed then.
        if (quit_requested) break;
        if (input_event & INPUT_LEFT) {
            seen_left = 1;
        } else if (seen_left && (input_event & INPUT_RIGHT)) {
            break;
        }
        delay_ms(POLL_MS);
    }
    // abort_screen is cleared so the following screens do not end at once.
    abort_screen = 0;
}

void show_library_credits() {
    clear_screen();
    draw_big_text("CREDITS", 0, 108, 30, BIG_FONT);
    for (int i = 0; i < LIBRARY_CREDIT_COUNT; i++) {
        draw_small_text(library_credit_lines[i], library_credit_places[i].x,
                        library_credit_places[i].y, SMALL_FONT);
    }
    present_frame();
    input_event = 0;
    clear_input_latch();
    for (;;) {
        poll_input();
        // Up or closing the window ends the credits; the page is drawn once and then only polled
        // every 100 ms.
        if (quit_requested || (input_event & INPUT_UP)) break;
        delay_ms(POLL_MS);
    }
    abort_screen = 0;
}

// ---- Memorial ----

static void draw_memorial_lines() {
    draw_big_text_centered(memorial_lines[0], 84, BIG_FONT);
    draw_big_text_centered(memorial_lines[1], 112, BIG_FONT);
    draw_big_text_centered(memorial_lines[2], 132, BIG_FONT);
}

// Fade frames from level from in steps of step while the level stays above limit; returns 1
// when a button cut them short.
static int fade_memorial(int from, int step, int count) {
    // f runs from, from + step and on: the opening uses 0 to 240 over 31 frames and the closing
    // 240 down to 8 over 30. The lines are redrawn under a new overlay each frame, and a confirm
    // returns 1 at once.
    for (int i = 0, f = from; i < count && !abort_screen; i++, f += step) {
        poll_input();
        if (input_event & CONFIRM) return 1;
        draw_memorial_lines();
        draw_overlay(f);
        present_frame();
        delay_ms(FADE_FRAME_MS);
    }
    return 0;
}

void show_memorial() {
    clear_input_latch();
    draw_overlay(0);
    if (!abort_screen) fade_memorial(0, 8, 31);
    draw_memorial_lines();
    present_frame();
    int faded_out = 0;
    // The text stays for up to MEMORIAL_HOLD_POLLS polls 100 ms apart; a confirm cuts the hold
    // short but the fade-out still runs, while an abort skips it.
    for (int i = 0; i < MEMORIAL_HOLD_POLLS; i++) {
        if (abort_screen) {
            faded_out = 1;  // leave at once
            break;
        }
        poll_input();
        if (input_event & CONFIRM) break;
        delay_ms(POLL_MS);
    }
    if (!faded_out && !abort_screen) fade_memorial(240, -8, 30);
    abort_screen = 0;
}

// ---- Team credits ----

static const char* team_credit_text(const char* entry, int lang) {
    // Single-digit entries 0 to 2 pick game_texts entries from TEXT_TRANSLATION on in language
    // lang; any other text is shown as written.
    if (entry && entry[0] >= '0' && entry[0] <= '2' && entry[1] == '\0') {
        return game_texts[lang * GAME_TEXT_COUNT + TEXT_TRANSLATION + (entry[0] - '0')];
    }
    return entry;
}

void prepare_team_credits(TeamCreditsRun& run) {
    run = TeamCreditsRun{};
    int page = 0, k = 0;
    // A null entry closes a page and k counts lines within it, so k 0 is the page's small heading;
    // filling stops after TEAM_CREDIT_PAGES pages.
    for (int i = 0; i < TEAM_CREDIT_ENTRIES && page < TEAM_CREDIT_PAGES; i++) {
        if (!team_credit_lines[i]) {
            page++;
            k = 0;
            continue;
        }
        // The translation pages show languages 0 to 3 in turn; their lines are measured in
        // the language they show, so that they are centred.
        const int lang = page >= TEAM_TRANSLATION_PAGE ? page - TEAM_TRANSLATION_PAGE : 0;
        TeamCreditLine& line = run.lines[run.line_count++];
        line.text = team_credit_text(team_credit_lines[i], lang);
        const int n = length_of(line.text);
        line.glyph_width = k == 0 ? SMALL_GLYPH_ADVANCE : BIG_GLYPH_ADVANCE;
        line.x = k == 0 ? 352 : 416 + 32 * k;
        // rest_x centres the text on x 160, and exit_x puts its right end 32 pixels past the left
        // edge.
        line.rest_x = 160 - ((line.glyph_width * n) >> 1);
        line.exit_x = -32 - line.glyph_width * n;
        line.y = k == 0 ? 88 : 96 + 20 * k;
        line.hold = TEAM_HOLD_FRAMES;
        line.page = page;
        k++;
    }
}

// While arriving, a line moves 4 pixels a frame until it is at or left of rest_x, stopping up to 3
// pixels past it, and moved stays 0 only once every line on the page has arrived. Leaving lines
// first use up what is left of their hold, then slide out and set the overlay to drop by 2 a
// frame. A return of 0 ends the phase.
int move_team_credit_lines(TeamCreditsRun& run) {
    int moved = 0;
    for (int i = 0; i < run.line_count; i++) {
        TeamCreditLine& line = run.lines[i];
        if (line.page != run.page) continue;
        if (run.phase == TEAM_ARRIVING) {
            if (line.x > line.rest_x) {
                line.x -= TEAM_STEP;
                moved = 1;
            } else {
                // The hold runs down while the line waits for the others, so a line that waited
                // longer than TEAM_HOLD_FRAMES leaves without pausing.
                line.hold--;
            }
        } else if (line.hold > 0) {
            line.hold--;
            moved = 1;
        } else if (line.x > line.exit_x) {
            line.x -= TEAM_STEP;
            moved = 1;
            run.fade_step = -2;
        }
    }
    return moved;
}

static void draw_team_credit_lines(const TeamCreditsRun& run) {
    for (int i = 0; i < run.line_count; i++) {
        const TeamCreditLine& line = run.lines[i];
        if (line.page != run.page) continue;
        // The glyph width chosen in prepare_team_credits also picks the font.
        if (line.glyph_width == SMALL_GLYPH_ADVANCE) {
            draw_small_text(line.text, line.x, line.y, SMALL_FONT);
        } else {
            draw_big_text(line.text, 0, line.x, line.y, BIG_FONT);
        }
    }
}

// Frees the previous page's picture before loading the new one into the shared stage_background,
// and restarts the pan and a rising overlay for the arrival.
static void start_team_page(TeamCreditsRun& run, int background) {
    free_surface(stage_background);
    stage_background = load_bitmap(SLOT_BACK0, background_names[background], 0);
    run.phase = TEAM_ARRIVING;
    run.pan = 0;
    run.pan_step = 1;
    run.fade = 0;
    run.fade_step = 4;
}

// The picture is shown from pan / 2, so it scrolls at half speed, and pan turns round when the
// next half step would pass the picture's extra width or fall below 0. A picture 80 pixels wider
// than the screen pans from 0 up to 161, source x 80, then back down to 1 and up again.
static void pan_team_background(TeamCreditsRun& run) {
    if (stage_background) {
        SDL_Rect from = {Sint16(run.pan >> 1), 0, SCREEN_W, SCREEN_H};
        SDL_Rect to = {0, 0, 0, 0};
        SDL_BlitSurface(stage_background, &from, screen, &to);
    }
    // A missing picture pans as if it were as wide as the screen.
    const int width = stage_background ? stage_background->w : SCREEN_W;
    const int next = run.pan + run.pan_step;
    if (width < SCREEN_W + next / 2 || next < 0) run.pan_step = -run.pan_step;
    run.pan += run.pan_step;
}

// The heading over the fade for the opening and the closing; returns 1 on a button.
static int fade_team_heading(int from, int step, int count) {
    // The opening runs levels 0 to 224 over 15 frames and the closing 240 down to 16; each frame
    // redraws the heading under a new overlay.
    for (int i = 0, f = from; i < count; i++, f += step) {
        poll_input();
        if (input_event & CONFIRM) return 1;
        draw_big_text_centered(TEAM_HEADING, 36, BIG_FONT);
        draw_overlay(f);
        present_frame();
        delay_ms(FADE_FRAME_MS);
    }
    return 0;
}

// Returns 1 when the last page has left.
static int end_team_page(TeamCreditsRun& run) {
    // Pages after TEAM_TRANSLATION_PAGE also step run.language. Page p takes its picture from
    // entry p - 1 of team_credit_backgrounds, and past the last page nothing is loaded.
    run.page++;
    if (run.page > TEAM_TRANSLATION_PAGE) run.language++;
    if (run.page >= TEAM_CREDIT_PAGES) return 1;
    start_team_page(run, team_credit_backgrounds[run.page - 1]);
    return 0;
}

void show_team_credits() {
    prepare_team_credits(team_run);
    clear_input_latch();
    draw_overlay(0);
    // The return is not used, so a confirm during the opening fade only cuts the fade short.
    if (!abort_screen) fade_team_heading(0, 16, 15);
    start_team_page(team_run, TEAM_FIRST_BACKGROUND);
    while (!abort_screen) {
        poll_input();
        if (input_event & CONFIRM) break;
        pan_team_background(team_run);
        // fade_step is +4 after each page start and -2 once lines leave; the level is held within
        // 0 to 255.
        team_run.fade += team_run.fade_step;
        if (team_run.fade < 0) team_run.fade = 0;
        if (team_run.fade > 255) team_run.fade = 255;
        draw_overlay(team_run.fade);
        draw_big_text_centered(TEAM_HEADING, 36, BIG_FONT);
        draw_team_credit_lines(team_run);
        // When nothing moved, the page either turns from arriving to leaving or gives way to the
        // next page; the frame is still presented.
        if (!move_team_credit_lines(team_run)) {
            if (team_run.phase == TEAM_ARRIVING) {
                team_run.phase = TEAM_LEAVING;
            } else if (end_team_page(team_run)) {
                break;
            }
        }
        present_frame();
        delay_ms(FADE_FRAME_MS);
    }
    free_surface(stage_background);
    // A confirm that ends the credits still gets the closing fade; an abort skips it.
    if (!abort_screen) fade_team_heading(240, -16, 15);
    abort_screen = 0;
}

// ---- Language choice ----

int next_language(int current, int event) {
    // Left and right wrap round all languages; up and down flip bit 1, swapping 0 with 2 and 1
    // with 3, which matches the two-column grid the cursor is drawn in.
    if (event & INPUT_LEFT) return current == 0 ? LANGUAGE_COUNT - 1 : current - 1;
    if (event & INPUT_RIGHT) return current == LANGUAGE_COUNT - 1 ? 0 : current + 1;
    if (event & (INPUT_UP | INPUT_DOWN)) return current ^ 2;
    return current;
}

void run_language_select() {
    SDL_Surface* background = load_bitmap(SLOT_BACK2, "boss6bkg", 0);
    SDL_Surface* flags[LANGUAGE_COUNT];
    for (int l = 0; l < LANGUAGE_COUNT; l++)
        flags[l] = load_bitmap(SLOT_TITLE, flag_image_names[l], 0);
    static const int flag_x[LANGUAGE_COUNT] = {50, 180, 50, 180};
    static const int flag_y[LANGUAGE_COUNT] = {50, 50, 130, 130};
    // A language out of range falls back to 0 before it is used as an index.
    if (language < 0 || language >= LANGUAGE_COUNT) language = 0;
    reset_pacing();
    clear_input_latch();
    while (!abort_screen) {
        poll_input();
        if (input_event & CONFIRM) break;
        // The choice takes effect at once and stays in language when confirm leaves; the cursor
        // goes to x 90 or 220 by bit 0 and to y 114 or 194 by language / 2.
        language = next_language(language, input_event);
        if (!skip_draw) {
            clear_screen();
            blit_at(background, 0, 0);
            for (int l = 0; l < LANGUAGE_COUNT; l++) blit_at(flags[l], flag_x[l], flag_y[l]);
            blit_at(wheel_cursor_image, 90 + 130 * (language & 1), 114 + 80 * (language / 2));
            present_frame();
        }
        pace_frame();
    }
    free_surface(background);
    for (SDL_Surface*& flag : flags) free_surface(flag);
    abort_screen = 0;
}

// The logo always runs; each later screen is skipped once quit_requested is set, while an abort
// ends only the screen it happens in.
void run_startup_screens() {
    show_publisher_logo();
    if (!quit_requested) show_licence_notice();
    if (!quit_requested) show_library_credits();
    if (!quit_requested) show_memorial();
    if (!quit_requested) show_team_credits();
    if (!quit_requested) run_language_select();
}
