/*
 * Steps the title, menu, password and name wheels and options screens, all held as states of
 * StageRun. step_title_run is the per-frame entry: step_title_input dispatches on the state,
 * changing it for moves within the menus and returning a TitleAction when the run must leave.
 * Leaving to play stops the title song and frees the stage background. The title blink counter and
 * the options repeat delay are both references to ruby_anim_frame, and step_title_counters also
 * scrolls the ticker text. The wheel screens write through entry_buffer.
 */
#include "screens/title.h"

#include <SDL/SDL_mixer.h>

#include <cstring>

#include "gameplay/attempt.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "screens/entry.h"
#include "screens/hiscores.h"
#include "screens/passwords.h"
#include "screens/stage.h"
#include "screens/texts.h"
#include "screens/wheel.h"

int options_cursor = 0;
// Both names refer to ruby_anim_frame, so writing one changes the other; the title uses it for
// blinking, the options for repeat delay.
int& title_blink_counter = ruby_anim_frame;
int& options_repeat_delay = ruby_anim_frame;
const char* scroll_text = "";
int scroll_pos = 0;
int scroll_x = 0;

void restart_scroll_text() {
    scroll_text = game_text(TEXT_SCROLL);
    scroll_x = 0;
    scroll_pos = 0;
}

// A direction given by its release this frame or held down.
static bool direction(int bit) {
    // A release counts only when it is this bit alone; a held bit counts whatever else is held.
    return input_event == bit || (input_held & bit) != 0;
}

static bool saved_code_exists() {
    // A zero first character means no code; once password entry opens, its dashes make the buffer
    // non-empty.
    return password_entry[0] != 0;
}

int menu_home_state() {
    return saved_code_exists() ? STATE_MENU_CONTINUE : STATE_MENU_START;
}

static void open_password_entry() {
    wheel_angle = wheel_angles[0];
    entry_cursor = 0;
    wheel_symbol = 0;
    wheel_turn = 0;
    // Six dashes and the terminator; entry_buffer then points at password_entry, so typed symbols
    // overwrite the saved code directly.
    std::memcpy(password_entry, "------", PASSWORD_SYMBOLS + 1);
    entry_buffer = password_entry;
}

static TitleAction confirm_menu_item(int& state) {
    switch (state) {
        case STATE_MENU_START:
            return TITLE_START_GAME;
        case STATE_MENU_CONTINUE:
            return TITLE_GIVE_CODE;
        case STATE_MENU_PASSWORD:
            open_password_entry();
            state = STATE_PASSWORD_ENTRY;
            break;
        case STATE_MENU_HISCORES:
            state = STATE_HISCORES;
            break;
        case STATE_MENU_OPTIONS:
            options_repeat_delay = 0;
            options_cursor = 0;
            binding_active = 0;
            state = STATE_OPTIONS;
            break;
        case STATE_MENU_EXIT:
            // The frame is still drawn; the next one leaves the run.
            abort_screen = 1;
            break;
        default:
            break;
    }
    return TITLE_GO_ON;
}

static TitleAction step_menu(int& state) {
    if (start_or_jump_released()) return confirm_menu_item(state);
    if (input_event == INPUT_UP) {
        // Up from the first item wraps to exit, and down from exit to the first, using the states'
        // consecutive numbers. Without a saved code, continue is skipped: down from start lands on
        // password, and up from password on start.
        state = state == STATE_MENU_START ? STATE_MENU_EXIT : state - 1;
        if (state == STATE_MENU_CONTINUE && !saved_code_exists()) state = STATE_MENU_START;
        play_sound(SND_MENUITEMCHANGE);
    } else if (input_event == INPUT_DOWN) {
        state = state == STATE_MENU_EXIT ? STATE_MENU_START : state + 1;
        if (state == STATE_MENU_CONTINUE && !saved_code_exists()) state = STATE_MENU_PASSWORD;
        play_sound(SND_MENUITEMCHANGE);
    }
    return TITLE_GO_ON;
}

void step_wheel_turn() {
    // A positive turn swings the angle up 2 per frame; on its last frame the symbol steps back
    // one, wrapping, and the angle is set to that symbol's table value. Negative turns mirror
    // this.
    if (wheel_turn > 0) {
        wheel_turn--;
        wheel_angle += 2;
        if (wheel_turn == 0) {
            wheel_symbol = wheel_symbol == 0 ? WHEEL_SYMBOL_COUNT - 1 : wheel_symbol - 1;
            wheel_angle = wheel_angles[wheel_symbol];
        }
    } else if (wheel_turn < 0) {
        wheel_turn++;
        wheel_angle -= 2;
        if (wheel_turn == 0) {
            wheel_symbol = wheel_symbol == WHEEL_SYMBOL_COUNT - 1 ? 0 : wheel_symbol + 1;
            wheel_angle = wheel_angles[wheel_symbol];
        }
    }
}

// The password wheel (six symbols) and the name wheel (eight).
static TitleAction step_wheel(int& state) {
    const bool name_entry = state == STATE_NAME_ENTRY;
    const int places = name_entry ? NAME_SYMBOLS : PASSWORD_SYMBOLS;
    step_wheel_turn();
    if (input_event == INPUT_START) {
        if (name_entry) {
            insert_hiscore_and_save();
            return TITLE_NAME_STORED;
        }
        // Start accepts a password only when every place is filled; otherwise the saved password
        // is restored and the menu shown.
        if (entry_cursor == places) return TITLE_GIVE_CODE;
        load_saved_password();
        state = menu_home_state();
    } else if (direction(INPUT_LEFT)) {
        // A turn starts only while the wheel is at rest, so a held direction turns one symbol per
        // turn.
        if (wheel_turn == 0) wheel_turn = WHEEL_TURN_FRAMES;
    } else if (direction(INPUT_RIGHT)) {
        if (wheel_turn == 0) wheel_turn = -WHEEL_TURN_FRAMES;
    } else if (input_event == INPUT_JUMP) {
        // Jump is ignored mid-turn, so the symbol written is always the one at rest.
        if (wheel_turn != 0) return TITLE_GO_ON;
        // With every place filled, jump confirms like start.
        if (entry_cursor >= places) {
            if (!name_entry) return TITLE_GIVE_CODE;
            insert_hiscore_and_save();
            return TITLE_NAME_STORED;
        }
        entry_buffer[entry_cursor++] = wheel_symbol_char(wheel_symbol);
    } else if (input_event == INPUT_FIRE) {
        // Fire steps back and blanks that place; at the first place it does nothing.
        if (entry_cursor > 0) entry_buffer[--entry_cursor] = '-';
    }
    return TITLE_GO_ON;
}

static int step_percent(int pct) {
    // Right raises by 5 up to 100; otherwise the value drops by 5 down to 0: 97 becomes 100, 3
    // becomes 0.
    if (direction(INPUT_RIGHT)) return pct > 95 ? 100 : pct + 5;
    return pct < 5 ? 0 : pct - 5;
}

static void step_binding() {
    if (options_repeat_delay != 0) {
        options_repeat_delay--;
        return;
    }
    // -1 means no button has been pressed yet; a binding step outside 0 to 2 passes null.
    if (last_button == -1) return;
    int* const targets[] = {&joy_start, &joy_jump, &joy_fire};
    capture_button_binding(binding_step >= 0 && binding_step < 3 ? targets[binding_step] : nullptr);
}

static void confirm_option(int& state) {
    // Waits for the confirming button to be released before acting on the item.
    wait_input_released();
    switch (options_cursor) {
        case OPTION_KEYS:
            binding_step = 0;
            options_repeat_delay = OPTION_REPEAT_DELAY;
            break;
        case OPTION_PAD:
            // The three pad bindings are cleared to -1 before capture begins.
            joy_start = joy_jump = joy_fire = -1;
            binding_active = 1;
            binding_step = 0;
            options_repeat_delay = OPTION_REPEAT_DELAY;
            break;
        case OPTION_BACK:
            state = menu_home_state();
            break;
        default:
            break;
    }
}

static void step_options(int& state) {
    if (binding_active) {
        step_binding();
        return;
    }
    if (start_or_jump_released()) {
        confirm_option(state);
    } else if (options_repeat_delay != 0) {
        options_repeat_delay--;
    } else if (direction(INPUT_UP)) {
        options_cursor = options_cursor == 0 ? OPTION_COUNT - 1 : options_cursor - 1;
        options_repeat_delay = OPTION_REPEAT_DELAY;
    } else if (direction(INPUT_DOWN)) {
        options_cursor = options_cursor == OPTION_COUNT - 1 ? 0 : options_cursor + 1;
        options_repeat_delay = OPTION_REPEAT_DELAY;
    } else if (!direction(INPUT_LEFT) && !direction(INPUT_RIGHT)) {
        return;
    } else if (options_cursor == OPTION_MUSIC) {
        music_volume_pct = step_percent(music_volume_pct);
        // Percent to the mixer's 0 to 128 scale: 50 gives 64.
        music_volume = music_volume_pct * 128 / 100;
        Mix_VolumeMusic(music_volume);
        options_repeat_delay = OPTION_REPEAT_DELAY;
    } else if (options_cursor == OPTION_SFX) {
        sound_volume_pct = step_percent(sound_volume_pct);
        sound_volume = sound_volume_pct * 128 / 100;
        // Channel -1 sets every channel; the sample then plays at the new volume.
        Mix_Volume(-1, sound_volume);
        play_sound(SND_MENUSOUND3);
        options_repeat_delay = OPTION_REPEAT_DELAY;
    }
}

TitleAction step_title_input(int& state) {
    switch (state) {
        case STATE_TITLE:
        case STATE_HISCORES:
            if (start_or_jump_released()) state = menu_home_state();
            return TITLE_GO_ON;
        case STATE_MENU_START:
        case STATE_MENU_CONTINUE:
        case STATE_MENU_PASSWORD:
        case STATE_MENU_HISCORES:
        case STATE_MENU_OPTIONS:
        case STATE_MENU_EXIT:
            return step_menu(state);
        case STATE_PASSWORD_ENTRY:
        case STATE_NAME_ENTRY:
            return step_wheel(state);
        case STATE_OPTIONS:
            step_options(state);
            return TITLE_GO_ON;
        default:
            return TITLE_GO_ON;
    }
}

void step_title_counters(int state) {
    // The title's blink counter runs 0 to 79, and only on the title screen.
    if (state == STATE_TITLE && ++title_blink_counter > 79) title_blink_counter = 0;
    // The ticker moves one character every 10 frames: 3 per frame, reset at 30.
    scroll_x += 3;
    if (scroll_x < 30) return;
    scroll_x = 0;
    scroll_pos++;
    // The line starts again before fewer than a screen's width of characters remain.
    const int length = scroll_text ? int(std::strlen(scroll_text)) : 0;
    if (scroll_pos + SCROLL_LINE_LENGTH >= length) scroll_pos = 0;
}

int step_title_run(StageRun& run) {
    const TitleAction action = step_title_input(run.state);
    switch (action) {
        case TITLE_START_GAME:
        case TITLE_GIVE_CODE:
            // Leaving for play stops the title song and frees the stage background before the
            // outcome is set.
            stop_song(run.stage_song);
            run.stage_song = nullptr;
            free_surface(stage_background);
            run.outcome = action == TITLE_GIVE_CODE ? TITLE_CODE_GIVEN : TITLE_NEW_GAME;
            return 1;
        case TITLE_NAME_STORED:
            run.outcome = 0;
            return 1;
        default:
            return 0;
    }
}
