/*
 * Draws the status bar each frame from the game's shared counters: health bar, score, power icons,
 * rubies, lives and, outside boss stages, stage number and time. A second row holds the boss's bar
 * and name in a boss stage, or the bonus room's own rubies and time in a bonus stage. Both bar
 * widths pass through clamp_width, so bars and colours stay within 0 to 40 pixels. The countdown
 * tick is also played from here, on frames whose blink_phase is 0.
 */
#include "screens/status_bar.h"

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/contacts.h"
#include "platform/blit.h"
#include "platform/font.h"
#include "platform/sound.h"
#include "platform/sprites.h"
#include "platform/video.h"
#include "screens/stage_view.h"
#include "screens/texts.h"

static int clamp_width(int v) {
    return v < 0 ? 0 : v > STATUS_BAR_MAX_WIDTH ? STATUS_BAR_MAX_WIDTH : v;
}

// Halves the raw value before clamping: 50 gives 25, and anything from 80 up gives the full 40.
int health_bar_width(int bar) {
    return clamp_width(bar >> 1);
}

// Scales the boss's remaining value to 40 pixels: 30 of 60 gives 20. A full value of zero or less
// gives an empty bar rather than a division by zero.
int boss_bar_width(int bar, int full_hit_points) {
    if (full_hit_points <= 0) return 0;
    return clamp_width(bar * STATUS_BAR_MAX_WIDTH / full_hit_points);
}

// Up to 20 pixels, red stays at 240 and green climbs by 12 per pixel, so 10 pixels gives 240, 120,
// 0.
Uint32 bar_colour(int v) {
    v = clamp_width(v);
    Uint8 red = v <= 20 ? 240 : Uint8((240 - 12 * v) & 255);
    Uint8 green = v <= 20 ? Uint8(12 * v) : 240;
    return SDL_MapRGB(screen->format, red, green, 0);
}

static void blit_whole(SDL_Surface* image, int x, int y) {
    if (!image) return;
    SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
    blit_surface(image, nullptr, screen, &to);
}

static void fill_bar(int x, int y, int width) {
    if (width <= 0) return;
    SDL_Rect bar = {Sint16(x), Sint16(y), Uint16(width), 6};
    fill_rect(screen, &bar, bar_colour(width));
}

static void draw_power_icons() {
    // With a shield on, four icons blink in place of the weapon level; they show only while
    // ruby_anim_frame is 6 or less.
    if (trainer_shield == 1 || player_shield == 1) {
        if (ruby_anim_frame > 6) return;
        for (int x = 116; x <= 146; x += 10) blit_whole(hud_icons[4], x, 11);
        return;
    }
    if (player_weapon >= 1) blit_whole(hud_icons[4], 120, 11);
    if (player_weapon >= 2) blit_whole(hud_icons[4], 128, 11);
    if (player_weapon >= 3) blit_whole(hud_icons[4], 136, 11);
}

static void draw_second_row_rubies(int count) {
    blit_whole(hud_icons[5], 156, 21);
    draw_small_number(count, 168, 21, count > 99 ? 3 : 2, 1, 0);
}

static void draw_rubies(int state, int bonus_stage) {
    blit_whole(hud_icons[2], 156, 11);
    // In a bonus stage the first row shows the count from before the visit while playing, and the
    // running total once done; the second row shows the room's rubies blinking, or the tally still
    // to count.
    if (!bonus_stage) {
        draw_small_number(rubies, 168, 11, 2, 1, 0);
    } else if (state == STATE_LEVEL_DONE) {
        draw_small_number(rubies, 168, 11, 2, 1, 0);
        if (bonus_ruby_tally != 0) draw_second_row_rubies(bonus_ruby_tally);
    } else {
        draw_small_number(bonus_return_rubies, 168, 11, 2, 1, 0);
        if (blink_phase <= 1) draw_second_row_rubies(rubies);
    }
}

static void draw_time(int state, int bonus_stage) {
    blit_whole(hud_icons[1], 280, 11);
    bool blink_off = blink_phase == 2 || blink_phase == 3;
    if (!bonus_stage) {
        // At 10 seconds or less the count blinks, and the tick sounds once per blink cycle from 9
        // down to 2, only while playing.
        if (time_left <= 10 && blink_off) return;
        draw_small_number(time_left, 292, 11, 3, 1, 0);
        if (state == STATE_PLAY && time_left >= 2 && time_left <= 9 && blink_phase == 0)
            play_sound(SND_TICK);
        return;
    }
    // The room's own clock sits on the second row, hidden at 0 and blinking in its last 6 seconds.
    draw_small_number(bonus_return_time, 292, 11, 3, 1, 0);
    blit_whole(hud_icons[1], 280, 21);
    if (time_left <= 0) return;
    if (state == STATE_PLAY && time_left <= 6 && blink_off) return;
    draw_small_number(time_left, 292, 21, 3, 1, 0);
    if (state == STATE_PLAY && time_left >= 2 && time_left <= 6 && blink_phase == 0)
        play_sound(SND_TICK);
}

void draw_status_bar(int state, int boss_stage, int bonus_stage) {
    SDL_Rect strip = {0, 10, SCREEN_W, 10};
    fill_rect(screen, &strip, SDL_MapRGB(screen->format, 255, 255, 255));
    blit_whole(hud_piece_image, 2, 11);
    fill_bar(3, 12, health_bar_width(health_bar));
    if (boss_stage && boss_known()) {
        blit_whole(hud_piece_image, 2, 21);
        fill_bar(3, 22, boss_bar_width(boss_health_bar, boss_full_hit_points(boss_index)));
        draw_small_text(boss_name(boss_index), BOSS_NAME_X, 21, 0);
    }
    draw_small_number(score, 52, 11, 7, 1, 0);
    draw_power_icons();
    draw_rubies(state, bonus_stage);
    blit_whole(hud_icons[0], 200, 11);
    draw_small_number(lives, 212, 11, 0, 0, 0);
    // Boss stages show neither stage number nor time.
    if (boss_stage) return;
    blit_whole(hud_icons[3], 240, 11);
    draw_small_number(shown_stage_number(level_position), 252, 11, 2, 1, 0);
    draw_time(state, bonus_stage);
}
