/*
 * Draws the menu-side screens and the end-of-stage tally, switching on the game state.
 * draw_title_screen picks the parts for each title state: menu list, symbol wheel, hiscore columns
 * or options. The scroll line and footer are added only on the title, menu and hiscore states.
 * draw_tally_screen lays the status bar and a centred result picture under the tally lines,
 * perfect bonus or summary. All text goes through the font-set indices below and game_text
 * lookups.
 */
#include "screens/menu_draw.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstring>

#include "gameplay/attempt.h"
#include "gameplay/contacts.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/sprites.h"
#include "platform/trig_tables.h"
#include "platform/video.h"
#include "screens/entry.h"
#include "screens/hiscores.h"
#include "screens/passwords.h"
#include "screens/stage_view.h"
#include "screens/status_bar.h"
#include "screens/texts.h"
#include "screens/title.h"
#include "screens/wheel.h"

// Font-set indices passed to the text drawers: normal, dimmed for unselected lines, the scroll
// line, and the big font.
constexpr int SET_SMALL = 0;
constexpr int SET_SMALL_DIM = 1;
constexpr int SET_SCROLL = 2;
constexpr int SET_BIG = 3;

// The same 16x20 piece is tiled every 16 pixels across the screen width. to is rebuilt each step
// because SDL_BlitSurface writes the clipped rectangle back into it.
void draw_scroll_strip(int y) {
    if (!scroll_strip_image || !screen) return;
    SDL_Rect piece = {0, 0, 16, 20};
    for (int x = 0; x < SCREEN_W; x += 16) {
        SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
        SDL_Rect from = piece;
        SDL_BlitSurface(scroll_strip_image, &from, screen, &to);
    }
}

void draw_centred_number(int value, int y, int set) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    draw_big_text_centered(text, y, set);
}

// Shows at most SCROLL_LINE_LENGTH characters from scroll_pos, shifted left by half of scroll_x.
// Example: a 100-character text at position 95 draws 5 characters. A null text counts as length 0
// and draws nothing.
static void draw_scroll_bar_and_footer() {
    draw_scroll_strip(194);
    const int length = scroll_text ? int(std::strlen(scroll_text)) : 0;
    if (scroll_pos >= 0 && scroll_pos < length) {
        const int shown =
            length - scroll_pos < SCROLL_LINE_LENGTH ? length - scroll_pos : SCROLL_LINE_LENGTH;
        draw_big_text(scroll_text + scroll_pos, shown, -(scroll_x >> 1), 196, SET_SCROLL);
    }
    draw_small_text_centered(game_text(TEXT_FOOTER), 215, SET_SMALL);
    draw_small_text_centered(game_text(TEXT_CREDIT_LINE), 225, SET_SMALL);
}

static void draw_menu(int state) {
    // A saved password adds the CONTINUE line, so the list starts at 106 instead of 112. Lines are
    // spaced 14 apart and the current state is drawn bright.
    const bool with_continue = password_entry[0] != 0;
    int y = with_continue ? 106 : 112;
    for (int item = STATE_MENU_START; item <= STATE_MENU_EXIT; item++) {
        if (item == STATE_MENU_CONTINUE && !with_continue) continue;
        draw_small_text_centered(game_text(TEXT_START_GAME + item - STATE_MENU_START), y,
                                 item == state ? SET_SMALL : SET_SMALL_DIM);
        y += 14;
    }
}

// Symbols are spread evenly over the 512 steps of the trigonometry tables, and the sum is masked
// to wrap. Dividing the sine by 24 but the cosine by only 8 makes the path wider than it is tall,
// centred near (155, 164). Example: symbol 0 at angle 0 uses table index 0.
WheelPlace wheel_symbol_place(int i, int angle) {
    const int a = (512 * i / WHEEL_SYMBOL_COUNT + angle) & 511;
    return {(cosine_table[a] >> 3) + 155, sine_table[a] / 24 + 164};
}

static void draw_wheel(int state) {
    if (state == STATE_NAME_ENTRY) {
        draw_small_text_centered(game_text(TEXT_CONGRATULATIONS), 180, SET_SMALL);
        draw_small_text_centered(game_text(TEXT_ENTER_NAME), 148, SET_SMALL);
    } else {
        draw_small_text_centered(game_text(TEXT_ENTER_PASSWORD), 148, SET_SMALL);
    }
    for (int i = 0; i < WHEEL_SYMBOL_COUNT; i++) {
        const WheelPlace place = wheel_symbol_place(i, wheel_angle);
        const char symbol[2] = {wheel_symbol_char(i), 0};
        draw_small_text(symbol, place.x, place.y, SET_SMALL);
    }
    // Name entry shows NAME_SYMBOLS places from x 128, password entry PASSWORD_SYMBOLS places from
    // x 136.
    if (entry_buffer) {
        const int places = state == STATE_NAME_ENTRY ? NAME_SYMBOLS : PASSWORD_SYMBOLS;
        draw_small_text_n(entry_buffer, places, state == STATE_NAME_ENTRY ? 128 : 136, 164,
                          SET_SMALL);
    }
    // The cursor stays fixed while the symbols turn beneath it.
    if (wheel_cursor_image && screen) {
        SDL_Rect to = {152, 134, 0, 0};
        SDL_BlitSurface(wheel_cursor_image, nullptr, screen, &to);
    }
}

static void draw_hiscores() {
    draw_small_text_centered(game_text(TEXT_HISCORES_TITLE), 108, SET_SMALL);
    // Two columns of five: rows 0 to 4 on the left at x 30, rows 5 to 9 on the right at x 168.
    // Example: row 7 is drawn right at y 124 + 10 * 2 = 144. Scores take 7 digits, enough for
    // HISCORE_MAX_SCORE.
    for (int i = 0; i < HISCORE_COUNT; i++) {
        const bool right = i >= HISCORE_COUNT / 2;
        const int y = 124 + 10 * (i % (HISCORE_COUNT / 2));
        // A name from the file is drawn with its eight characters at most.
        draw_small_text_n(hiscore_table[i].name, HISCORE_NAME_SIZE - 1, right ? 168 : 30, y,
                          SET_SMALL);
        draw_small_number(hiscore_table[i].score, right ? 234 : 96, y, 7, 0, SET_SMALL);
    }
}

static void draw_options() {
    draw_small_text_centered(game_text(TEXT_OPTIONS), 92, SET_SMALL);
    if (binding_active) {
        // binding_step is clamped to 0 to 2 to pick one of three consecutive prompt texts. While a
        // binding is running, only that prompt is drawn.
        const int step = binding_step < 0 ? 0 : binding_step > 2 ? 2 : binding_step;
        draw_small_text_centered(game_text(TEXT_PRESS_BUTTON + step), 124, SET_SMALL);
        return;
    }
    auto set_of = [](int line) { return options_cursor == line ? SET_SMALL : SET_SMALL_DIM; };
    draw_small_text(game_text(TEXT_CONFIGURE_KEYS), OPTION_LABEL_X, 122, set_of(OPTION_KEYS));
    // The keys line always shows the not-available text, dimmed.
    draw_small_text(game_text(TEXT_NOT_AVAILABLE), OPTION_VALUE_X, 122, SET_SMALL_DIM);
    draw_small_text(game_text(TEXT_CONFIGURE_PAD), OPTION_LABEL_X, 136, set_of(OPTION_PAD));
    if (joystick) {
        draw_small_text(game_text(TEXT_OPTION_PRESS_START), OPTION_VALUE_X, 136,
                        set_of(OPTION_PAD));
    } else {
        draw_small_text(game_text(TEXT_NOT_AVAILABLE), OPTION_VALUE_X, 136, SET_SMALL_DIM);
    }
    char value[16];
    draw_small_text(game_text(TEXT_MUSIC_VOLUME), OPTION_LABEL_X, 150, set_of(OPTION_MUSIC));
    std::snprintf(value, sizeof value, "%d", music_volume_pct);
    draw_small_text(value, OPTION_VALUE_X, 150, set_of(OPTION_MUSIC));
    draw_small_text(game_text(TEXT_SFX_VOLUME), OPTION_LABEL_X, 164, set_of(OPTION_SFX));
    std::snprintf(value, sizeof value, "%d", sound_volume_pct);
    draw_small_text(value, OPTION_VALUE_X, 164, set_of(OPTION_SFX));
    draw_small_text_centered(game_text(TEXT_BACK_TO_MENU), 192, set_of(OPTION_BACK));
}

void draw_title_screen(int state) {
    switch (state) {
        case STATE_TITLE:
            // The prompt is visible while the counter is 59 or less, which makes it blink.
            if (title_blink_counter <= 59)
                draw_small_text_centered(game_text(TEXT_PRESS_START_TO_PLAY), 132, SET_SMALL);
            draw_scroll_bar_and_footer();
            break;
        case STATE_MENU_START:
        case STATE_MENU_CONTINUE:
        case STATE_MENU_PASSWORD:
        case STATE_MENU_HISCORES:
        case STATE_MENU_OPTIONS:
        case STATE_MENU_EXIT:
            draw_menu(state);
            draw_scroll_bar_and_footer();
            break;
        case STATE_PASSWORD_ENTRY:
        case STATE_NAME_ENTRY:
            draw_wheel(state);
            break;
        case STATE_HISCORES:
            draw_hiscores();
            draw_scroll_bar_and_footer();
            break;
        case STATE_OPTIONS:
            draw_options();
            break;
        default:
            break;
    }
}

// w is what remains of 108 pixels after the time word. Example: w of 40 gives time_x 16 and
// times_x 96, while w of 20 gives time_x 0 and times_x 98.
TallyHeader tally_header_places(int length) {
    const int w = 108 - BIG_GLYPH_ADVANCE * length;
    if (w < 24) return {0, 108 - (w >> 1)};
    return {16, 116 - (w >> 1)};
}

static void draw_tally_lines(int state, int amount) {
    const char* time_word = game_text(TEXT_TIME);
    const TallyHeader header = tally_header_places(time_word ? int(std::strlen(time_word)) : 0);
    draw_big_text(time_word, 0, header.time_x, 152, SET_BIG);
    draw_big_text("X", 0, header.times_x, 152, SET_BIG);
    // Singular for 0 or 1 ruby, which also moves the colon to the narrower column.
    const bool one = rubies < 2;
    draw_big_text(game_text(one ? TEXT_RUBY : TEXT_RUBIES), 0, TALLY_RUBIES_X, 152, SET_BIG);
    draw_big_text(":", 0, one ? TALLY_COLON_X_ONE : TALLY_COLON_X_MANY, 152, SET_BIG);
    draw_big_text(game_text(TEXT_TOTAL), 0, TALLY_TOTAL_X, 152, SET_BIG);
    draw_big_number(time_left, 16, 172, 4, SET_BIG);
    // While rubies are counted, amount is the count so far and the total is amount times
    // time_left. In the other state, amount is the total and the full ruby count is shown.
    if (state == STATE_TALLY_RUBIES) {
        draw_big_number(amount, TALLY_RUBIES_X, 172, 5, SET_BIG);
        draw_big_number(amount * time_left, TALLY_TOTAL_X, 172, 5, SET_BIG);
    } else {
        draw_big_number(rubies, TALLY_RUBIES_X, 172, 5, SET_BIG);
        draw_big_number(amount, TALLY_TOTAL_X, 172, 5, SET_BIG);
    }
}

void draw_tally_screen(int state, int boss_stage, int bonus_stage, int amount) {
    draw_status_bar(state, boss_stage, bonus_stage);
    SDL_Surface* picture = result_images[1];
    // The picture is centred horizontally; a missing picture counts as width 0.
    draw_result_image(1, 0, (SCREEN_W - (picture ? picture->w : 0)) >> 1, 36, 0);
    switch (state) {
        case STATE_TALLY_RUBIES:
        case STATE_TALLY_POINTS:
            draw_tally_lines(state, amount);
            break;
        case STATE_PERFECT:
        case STATE_PERFECT_POINTS:
            draw_big_text_centered(game_text(TEXT_PERFECT_BONUS), 160, SET_BIG);
            draw_centred_number(amount, 180, SET_BIG);
            break;
        case STATE_STAGE_SUMMARY:
            if (boss_stage) {
                draw_big_text_centered(game_text(TEXT_YOU_DID_IT), 160, SET_BIG);
            } else {
                draw_big_text_centered(game_text(TEXT_SCORE), 160, SET_BIG);
                draw_centred_number(score, 180, SET_BIG);
            }
            break;
        default:
            break;
    }
}
