/*
 * Draws one frame of the state loop into screen. render_screen_state first paints a background: a
 * white flash, black for the tally screens and for play with alt_graphics, the stage picture for
 * scene states, or the menu picture otherwise. It then draws the title or tally screens, and for
 * scene states the base layers followed by the layers of the current state. The front map plane is
 * drawn at most once a frame; a front_drawn flag passed through draw_base_layers,
 * draw_state_layers and draw_front_plane records whether it is already down. Sprite lists clip by
 * turning level x into a 16-bit screen x and skipping sprites with no column on the 320-pixel
 * width.
 */
#include "screens/renderer.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstring>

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
#include "gameplay/shots.h"
#include "platform/blit.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/settings.h"
#include "platform/sprites.h"
#include "platform/tileset.h"
#include "platform/trig_tables.h"
#include "platform/video.h"
#include "screens/menu_draw.h"
#include "screens/passwords.h"
#include "screens/stage_view.h"
#include "screens/status_bar.h"
#include "screens/texts.h"

// Target vertical offset of the stage picture, in picture rows. draw_scene_picture sets it from
// the heroine's height except while dying, and bg_scroll_y eases toward three times this value.
int bg_scroll_target = 0;

static void fill_screen(Uint32 colour) {
    SDL_FillRect(screen, nullptr, colour);
}

static void blit_at(SDL_Surface* image, SDL_Rect* source, int x, int y) {
    if (!image) return;
    SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
    blit_surface(image, source, screen, &to);
}

// Screen x of a level-positioned sprite, as the 16-bit screen coordinate it is drawn at.
static int screen_x_of(int level_x, int view_x) {
    // The difference wraps to 16 bits, so a level x far ahead of the view comes out wrapped rather
    // than as a large positive number, e.g. 70000 becomes 4464.
    return int16_t(level_x - view_x);
}

// Visible if any column of a sprite this wide lands on 0..319; a 24-wide sprite at sx = -23 still
// shows its last column.
static bool visible_for(int sx, int width) {
    return sx >= -(width - 1) && sx <= 319;
}

// Play and the range from boss dialogue to level done get the stage picture and the layer passes;
// every other state is treated as a menu screen.
static bool scene_state(int state) {
    return state == STATE_PLAY || (state >= STATE_BOSS_DIALOGUE && state <= STATE_LEVEL_DONE);
}

// *** Background

int background_target(int range, int y, int fixed) {
    if (fixed || range <= 0) return range;
    int h = range >> 1;
    if (y < 0) return 0;
    if (y < 40) return h - ((40 - y) * h) / 40;
    if (y <= 105) return h;
    if (y <= 240) return h + ((y - 106) * h) / 94;
    return 2 * h;
}

static void draw_scene_picture(int bonus_stage, int boss_stage, int view_x) {
    SDL_Surface* picture = stage_background;
    if (!picture) {
        // A stage without a picture of its own shows black behind the map.
        fill_screen(0);
        return;
    }
    int w = picture->w, h = picture->h;
    // Horizontal parallax at one eighth of the view, e.g. view_x 800 scrolls the picture by 100
    // columns.
    int sx = view_x >= 0 ? view_x >> 3 : 0;
    // Pull the window back so it ends at the picture's right edge; a picture narrower than the
    // screen drives sx negative, and the next line resets it to 0.
    if (w < sx + SCREEN_W) sx = w - SCREEN_W;
    if (sx < 0) sx = 0;
    int range = h - SCREEN_H;
    // While dying the target is frozen, so the picture holds still during the death.
    if (!dying)
        bg_scroll_target =
            background_target(range, player.y, boss_stage || bonus_stage || vscroll == 0);
    // A negative bg_scroll_y marks an offset not yet set; it jumps straight to the goal instead of
    // easing there.
    if (bg_scroll_y < 0) {
        bg_scroll_y = 3 * bg_scroll_target;
    } else if (jump_velocity == 0 && fall_speed == 0 && player.speed != 0 && !dying) {
        int goal = 3 * bg_scroll_target;
        bg_scroll_y += bg_scroll_y < goal ? 1 : bg_scroll_y > goal ? -1 : 0;
    }
    int sy = bg_scroll_y / 3;
    // The window stays on the picture, so every row of the screen is painted each frame.
    int max_sy = range > 0 ? range : 0;
    if (sy > max_sy) sy = max_sy;
    if (sy < 0) sy = 0;
    // A picture smaller than the screen would leave parts of the screen unpainted, so the screen
    // is cleared to black first.
    if (w < SCREEN_W || h < SCREEN_H) fill_screen(0);
    draw_wrapping_strip(picture, 0, h < SCREEN_H ? h : SCREEN_H, sx, sy);
}

// Menus show the picture's top-left screen-sized window. A picture narrower than the screen is
// drawn a second time to its right, covering the remaining width from its left edge.
static void draw_menu_picture() {
    SDL_Surface* picture = stage_background;
    if (!picture) {
        fill_screen(0);
        return;
    }
    if (picture->w >= SCREEN_W) {
        SDL_Rect window = {0, 0, SCREEN_W, SCREEN_H};
        blit_at(picture, &window, 0, 0);
        return;
    }
    SDL_Rect left = {0, 0, Uint16(picture->w), SCREEN_H};
    blit_at(picture, &left, 0, 0);
    SDL_Rect again = {0, 0, Uint16(SCREEN_W - picture->w), SCREEN_H};
    blit_at(picture, &again, picture->w, 0);
}

static void draw_background(int state, int bonus_stage, int boss_stage, int draw_scene,
                            int view_x) {
    // The white flash replaces the whole background, but not while weather_kind is 4.
    if (weather_kind != 4 && flash_timer > 55) {
        fill_screen(SDL_MapRGB(screen->format, 255, 255, 255));
        return;
    }
    if (state >= STATE_TALLY_RUBIES && state <= STATE_STAGE_SUMMARY) {
        fill_screen(0);
        return;
    }
    if (state == STATE_PLAY && alt_graphics) {
        fill_screen(0);
        return;
    }
    if (scene_state(state)) {
        draw_scene_picture(bonus_stage, boss_stage, view_x);
    } else {
        draw_menu_picture();
    }
    // The backdrop bands go over the picture, and only outside bonus stages.
    if (draw_scene && !bonus_stage) draw_backdrop_bands();
}

// *** Sprite lists

static int enemy_frame_index(const Enemy& enemy) {
    // Kind 7 adds 4 in the second world, and kinds 10 and below 0 use the plain frame. A parked
    // enemy shows frame 0 or 2 only (anim_frame & 2). Otherwise facing left adds 6, e.g.
    // anim_frame 3 facing left gives frame 9.
    int kind = enemy.kind;
    if (kind == 7)
        return level_position / STAGES_PER_WORLD == 1 ? enemy.anim_frame + 4  // world 2
                                                      : enemy.anim_frame;
    if (kind == 10 || kind < 0) return enemy.anim_frame;
    if (enemy.parked) return enemy.anim_frame & 2;
    return enemy.anim_frame + (enemy.direction < 0 ? 6 : 0);
}

static void draw_enemies(int view_x) {
    for (const Enemy& enemy : enemies) {
        // Kind 0 marks an empty slot; y above 239 is below the screen.
        if (enemy.kind == 0 || enemy.y > 239) continue;
        int sx = screen_x_of(enemy.x, view_x);
        if (!visible_for(sx, 24)) continue;
        // A negative kind is drawn with the images of its positive kind.
        int kind = enemy.kind < 0 ? -enemy.kind : enemy.kind;
        int f = enemy_frame_index(enemy);
        if (kind >= ENEMY_KIND_COUNT || f < 0 || f >= ENEMY_FRAMES) continue;
        int y = enemy.y;
        // Kinds 7 and 10 are always lifted by bounce_arc, others only while jump_phase is 1..127;
        // the mask keeps the index in the table.
        if (enemy.kind == 7 || enemy.kind == 10 ||
            (enemy.jump_phase >= 1 && enemy.jump_phase <= 127))
            y -= bounce_arc[enemy.jump_phase & 127];
        SDL_Rect source = {0, 0, 24, Uint16(enemy_heights[kind])};
        blit_at(enemy_frames[kind][f], &source, sx, y);
    }
}

static void draw_powerup_items(int view_x) {
    for (const PowerUpItem& item : powerup_items) {
        // The item's state doubles as its frame; a negative state hides it.
        if (item.state < 0 || item.state >= POWERUP_FRAMES) continue;
        if (item.kind < 0 || item.kind >= POWERUP_KIND_COUNT) continue;
        int sx = screen_x_of(item.x, view_x);
        if (!visible_for(sx, 24)) continue;
        SDL_Rect source = {0, 0, 18, 16};
        blit_at(powerup_frames[item.kind][item.state], &source, sx, item.y);
    }
}

static void draw_flying_rubies(int view_x) {
    // Both the live count and the array capacity bound the loop, so an oversized count cannot read
    // past the array.
    for (int i = 0; i < flying_ruby_count && i < FLYING_RUBY_CAPACITY; i++) {
        int sx = screen_x_of(flying_rubies[i].x, view_x);
        if (!visible_for(sx, 8)) continue;
        SDL_Rect source = {0, 0, 8, 8};
        blit_at(ruby_image, &source, sx, flying_rubies[i].y);
    }
}

static void draw_player_shots(int view_x) {
    for (int i = 0; i < player_shot_count && i < MAX_PLAYER_SHOTS; i++) {
        // Shot positions carry 10 fractional bits; fine_x 5120 gives pixel 5.
        int sx = screen_x_of(player_shots[i].fine_x >> 10, view_x);
        if (!visible_for(sx, 8)) continue;
        SDL_Rect source = {0, 0, 8, 8};
        blit_at(shot_image, &source, sx, player_shots[i].fine_y >> 10);
    }
}

// A list of 16x16 effects whose counter, 1 up to the frame count, picks the frame.
static void draw_counted_effects(int count, int capacity, const int32_t* xs, const int32_t* ys,
                                 const int32_t* counters, SDL_Surface* const* frames,
                                 int frame_count, int view_x) {
    // A counter of 0 or past the frame count means the effect is idle or finished; counter 3 draws
    // frames[2].
    for (int i = 0; i < count && i < capacity; i++) {
        int n = counters[i];
        if (n < 1 || n > frame_count) continue;
        int sx = screen_x_of(xs[i], view_x);
        if (!visible_for(sx, 16)) continue;
        SDL_Rect source = {0, 0, 16, 16};
        blit_at(frames[n - 1], &source, sx, ys[i]);
    }
}

static void draw_sparkles(int view_x) {
    draw_counted_effects(sparkles.count, SPARKLE_CAPACITY, sparkles.x.data(), sparkles.y.data(),
                         sparkles.life.data(), sparkle_frames, SPARKLE_FRAME_COUNT, view_x);
}

static void draw_impacts(int view_x) {
    draw_counted_effects(impacts.count, IMPACT_CAPACITY, impacts.x.data(), impacts.y.data(),
                         impacts.timer.data(), impact_frames, IMPACT_FRAME_COUNT, view_x);
}

static void draw_debris(int view_x) {
    // Debris is skipped in alt graphics, and its images come from the current world's rotated
    // sprites, so the world must index a tileset slot.
    if (alt_graphics) return;
    int world = level.world;
    if (world < 0 || world >= TILESET_SLOT_COUNT) return;
    for (int i = 0; i < debris.count && i < DEBRIS_CAPACITY; i++) {
        // Debris x is kept at four times pixel scale.
        int sx = screen_x_of((debris.x[i] >> 2), view_x);
        // y below -7 leaves the 8-pixel piece wholly above the screen.
        if (!visible_for(sx, 8) || debris.y[i] < -7) continue;
        int kind = debris.kind[i];
        if (kind < 0 || kind >= ROTATED_SPRITE_COUNT) continue;
        // Eight rotation steps, one every four frames of age. Pieces moving right count the steps
        // backwards so they spin the other way; age 12 gives step 3, or 4 when dx >= 0.
        int step = (debris.age[i] >> 2) & 7;
        if (debris.dx[i] >= 0) step = 7 - step;
        blit_at(rotated_sprites[world][kind][step], nullptr, sx, debris.y[i]);
    }
}

static void draw_falling_rocks(int view_x) {
    int world = level.world;
    if (world < 0 || world >= TILESET_SLOT_COUNT) return;
    // The rock image is the first frame of the world's second pattern set; without it no rock is
    // drawn.
    SDL_Surface** frames = tileset_slots[world].pattern_frames[1];
    SDL_Surface* rock = frames ? frames[0] : nullptr;
    if (!rock) return;
    for (int i = 0; i < falling_rocks.count && i < ROCK_CAPACITY; i++) {
        int sx = screen_x_of(falling_rocks.x[i], view_x);
        if (!visible_for(sx, 24)) continue;
        blit_at(rock, nullptr, sx, falling_rocks.y[i]);
        // Each rock is two copies of the image, stacked one image height apart.
        blit_at(rock, nullptr, sx, falling_rocks.y[i] + rock->h);
    }
}

static void draw_jump_dust(int view_x) {
    // The timer from 1 to DUST_FRAME_COUNT picks frame dust_timer - 1. run_six_frame_steps counts
    // it down, so each dust frame stays for six frames.
    if (dust_timer < 1 || dust_timer > DUST_FRAME_COUNT) return;
    SDL_Rect source = {0, 0, 8, 8};
    blit_at(dust_frames[dust_timer - 1], &source, dust_x - view_x, dust_y);
}

static void draw_popups(int view_x) {
    for (int i = 0; i < popups.count && i < POPUP_CAPACITY; i++) {
        int kind = popups.kind[i];
        if (kind < 0 || kind >= POPUP_IMAGE_COUNT) continue;
        // Kinds 0..5 are 16 pixels wide, kind 6 is 32, and the rest are 6.
        int w = kind <= 5 ? 16 : kind == 6 ? 32 : 6;
        int x = popups.x[i], y = popups.y[i];
        // A sideways wobble taken from sine_table at an index mixed from the popup's own x and y,
        // shifted right by 7, plus 4. Popups get no visibility test; clipping is left to the blit.
        int sx = x + (sine_table[(7 * x + 5 * y) & 511] >> 7) - view_x + 4;
        SDL_Rect source = {0, 0, Uint16(w), 8};
        blit_at(popup_images[kind], &source, sx, y);
    }
}

// A dead boss is hidden. During POSE_OWN_SEQUENCE, ZURAV, ZAVUZUV and VORUVOD are hidden for the
// whole sequence, and VEZOD only while state_time is 0..8.
static bool boss_hidden() {
    if (boss.hit_points <= 0) return true;
    if (boss.state != POSE_OWN_SEQUENCE) return false;
    if (boss_index == ZURAV || boss_index == ZAVUZUV || boss_index == VORUVOD) return true;
    return boss_index == VEZOD && boss.state_time >= 0 && boss.state_time <= 8;
}

static void draw_boss_shots() {
    int b = boss_index;
    if (!boss_known() || !boss_weapon_frames) return;
    int frames = count_frames(boss_weapon_frames);
    int cycle = boss_params[b][PARAM_WEAPON_FRAMES];
    if (cycle <= 0 || frames <= 0) return;
    SDL_Rect source = {0, 0, Uint16(boss_params[b][PARAM_WEAPON_W]),
                       Uint16(boss_params[b][PARAM_WEAPON_H])};
    for (int i = 0; i < boss_shots.count && i < BOSS_SHOT_CAPACITY; i++) {
        int age = boss_shots.age[i];
        // The frame advances every four frames of age and repeats with the boss's weapon cycle.
        // Frames past the ones actually loaded are skipped.
        int f = (age >> 2) % cycle;
        if (f < 0 || f >= frames) continue;
        SDL_Surface* frame = boss_weapon_frames[f];
        if (!frame) continue;
        // ZURAV's shots fade over each 64 frames of age: age 10 gives alpha 215, and age 64 starts
        // again at 255.
        if (b == ZURAV) SDL_SetAlpha(frame, SDL_SRCALPHA, Uint8(255 - 4 * (age & 63)));
        SDL_Rect copy = source;
        blit_at(frame, &copy, boss_shots.x[i], boss_shots.y[i]);
    }
}

// *** Layers

static void draw_black_overlay(int level) {
    draw_faded_image(level, black_surface, 0);
}

// Back to front: weather particles, the heroine while she falls through the map in death, map
// layer 0, enemies, then the boss. During play RIVUDI is left out here; draw_play_layers draws it
// above the front plane. In the game over states the front plane is laid before the boss, so the
// boss stays on top of it.
static void draw_base_layers(int state, int bonus_stage, int boss_stage_drawn, int view_x,
                             bool* front_drawn) {
    if (!bonus_stage && !alt_graphics && weather_count > 0) draw_weather_particles();
    if (dying && death_fall) draw_player(state, 1);
    draw_map_layer(0, view_x, bonus_stage);
    draw_enemies(view_x);
    *front_drawn = false;
    if (boss_stage_drawn && !boss_hidden() && !(boss_index == RIVUDI && state == STATE_PLAY)) {
        if (state == STATE_GAME_OVER || state == STATE_GAME_OVER_WAIT) {
            draw_map_layer(1, view_x, bonus_stage);
            *front_drawn = true;
        }
        draw_boss(state, view_x);
    }
}

static void draw_front_plane(int view_x, int bonus_stage, bool* front_drawn) {
    if (*front_drawn) return;
    draw_map_layer(1, view_x, bonus_stage);
    *front_drawn = true;
}

// Play order: items, flying rubies, shots, effects, debris, rocks, the heroine, dust, boss shots,
// the front plane, and a second heroine pass with argument 0 when the first draw_player call
// returns nonzero. Popups, RIVUDI and the chase wave come after that, then the hurry text, the
// fade, the banner and the status bar.
static void draw_play_layers(int bonus_stage, int boss_stage, int fade, const int* banner_x,
                             int view_x, bool* front_drawn) {
    draw_powerup_items(view_x);
    if (!dying) draw_flying_rubies(view_x);
    draw_player_shots(view_x);
    draw_sparkles(view_x);
    draw_impacts(view_x);
    draw_debris(view_x);
    draw_falling_rocks(view_x);
    int above_top = 0;
    if (!(dying && death_fall)) above_top = draw_player(STATE_PLAY, 1);
    draw_jump_dust(view_x);
    if (boss_stage) draw_boss_shots();
    draw_front_plane(view_x, bonus_stage, front_drawn);
    if (above_top) draw_player(STATE_PLAY, 0);
    draw_popups(view_x);
    if (boss_stage && boss_index == RIVUDI) {
        if (boss.hit_points > 0) draw_boss(STATE_PLAY, view_x);
        draw_chase_wave();
    }
    if (time_left >= 10 && time_left <= 14)
        draw_small_text_centered(game_text(TEXT_HURRY_UP), 116, 0);
    // A negative fade means no overlay; bonus stages fade through white, the others through black.
    if (fade >= 0) draw_faded_image(fade, bonus_stage ? white_surface : black_surface, 0);
    if (banner_x[3] > BANNER_GONE) draw_stage_banner(STATE_PLAY, banner_x, boss_stage, bonus_stage);
    draw_status_bar(STATE_PLAY, boss_stage, bonus_stage);
    // While dying, flying rubies are drawn after the status bar instead of before, so spilled
    // rubies show over everything.
    if (dying) draw_flying_rubies(view_x);
}

// Warp, unlock and level done draw the heroine and the front plane themselves. This list leaves
// out player shots, sparkles, impacts and the heroine.
static void draw_stage_layers(int state, int bonus_stage, int boss_stage, const int* banner_x,
                              int view_x) {
    draw_powerup_items(view_x);
    if (!dying) draw_flying_rubies(view_x);
    draw_debris(view_x);
    draw_falling_rocks(view_x);
    draw_jump_dust(view_x);
    if (boss_stage) draw_boss_shots();
    if (boss_stage && boss_index == RIVUDI) draw_chase_wave();
    if (state == STATE_LEVEL_DONE && bonus_stage && banner_x[3] > BANNER_GONE)
        draw_stage_banner(STATE_LEVEL_DONE, banner_x, boss_stage, bonus_stage);
    draw_status_bar(state, boss_stage, bonus_stage);
    if (dying) draw_flying_rubies(view_x);
}

// Above 160 the text slides in from the right: at fade 240 its left edge is at SCREEN_W. From 80
// to 160 it holds centred at SCREEN_CENTRE_X - hw. Below 80 it moves left: at fade 80 the edge is
// hw, and at fade 0 it is -2*hw.
int warp_text_x(int fade, int hw) {
    if (fade > 160) return SCREEN_W - ((hw + SCREEN_CENTRE_X) * (240 - fade)) / 80;
    if (fade >= 80) return SCREEN_CENTRE_X - hw;
    return hw - (hw * (240 - 3 * fade)) / 80;
}

// A negative fade gives fade + 128, otherwise at least 128: -20 gives 108, 50 gives 128 and 200
// gives 200.
int level_done_overlay(int fade) {
    int floor = fade < 0 ? fade + 128 : 128;
    return fade > floor ? fade : floor;
}

static void draw_game_over_picture() {
    SDL_Surface* picture = result_images[0];
    int w = picture ? picture->w : 0;
    // Centred on its own width, 38 rows down; a missing picture counts as width 0.
    draw_result_image(0, 0, SCREEN_CENTRE_X - (w >> 1), 38, 0);
}

static void draw_state_layers(int state, int bonus_stage, int boss_stage, int fade,
                              const int* banner_x, int view_x, bool* front_drawn) {
    switch (state) {
        case STATE_PLAY:
            draw_play_layers(bonus_stage, boss_stage, fade, banner_x, view_x, front_drawn);
            break;
        case STATE_BOSS_DIALOGUE:
        case STATE_WORLD_INTRO:
        case STATE_GET_READY:
        case STATE_PAUSE:
            // The heroine is drawn here in boss dialogue and pause, and for world intro and
            // get-ready only on boss stages.
            if (state == STATE_BOSS_DIALOGUE || state == STATE_PAUSE || boss_stage)
                draw_player(state, 1);
            draw_front_plane(view_x, bonus_stage, front_drawn);
            if (state == STATE_PAUSE && boss_stage && boss_index == RIVUDI) draw_chase_wave();
            draw_black_overlay(fade);
            if (state == STATE_BOSS_DIALOGUE) {
                draw_boss_dialogue_line();
            } else {
                draw_stage_banner(state, banner_x, boss_stage, bonus_stage);
            }
            break;
        case STATE_GAME_OVER:
            draw_front_plane(view_x, bonus_stage, front_drawn);
            draw_game_over_picture();
            break;
        case STATE_GAME_OVER_WAIT: {
            draw_front_plane(view_x, bonus_stage, front_drawn);
            if (black_surface) {
                // The alpha of 143 set here stays on black_surface after this blit.
                SDL_SetAlpha(black_surface, SDL_SRCALPHA, 143);
                blit_at(black_surface, nullptr, 0, 0);
            }
            draw_game_over_picture();
            draw_big_text_centered(game_text(TEXT_GAME_OVER_COMFORT), 136, 3);
            char line[48];
            std::snprintf(line, sizeof line, "SCORE : %d", score);
            draw_big_text_centered(line, 156, 3);
            break;
        }
        case STATE_WARP_ZONE: {
            draw_player(STATE_WARP_ZONE, 1);
            draw_front_plane(view_x, bonus_stage, front_drawn);
            draw_black_overlay(fade);
            const char* text = game_text(TEXT_WARP_ZONE);
            // Half width at 15 pixels per character, e.g. 10 characters give 75.
            int hw = (15 * int(std::strlen(text))) >> 1;
            draw_big_text(text, 0, warp_text_x(fade, hw), 112, 3);
            draw_stage_layers(state, bonus_stage, boss_stage, banner_x, view_x);
            break;
        }
        case STATE_UNLOCKED:
            draw_player(STATE_UNLOCKED, 1);
            draw_front_plane(view_x, bonus_stage, front_drawn);
            draw_black_overlay(fade);
            draw_small_text_centered(
                game_text(rubies == 7 ? TEXT_TRAINER_UNLOCKED : TEXT_GREETINGS_UNLOCKED), 116, 0);
            draw_stage_layers(state, bonus_stage, boss_stage, banner_x, view_x);
            break;
        case STATE_LEVEL_DONE:
            draw_player(STATE_LEVEL_DONE, 1);
            draw_front_plane(view_x, bonus_stage, front_drawn);
            // Bonus stages use the fade as it is; other stages keep the overlay at 128 or darker
            // through level_done_overlay.
            draw_black_overlay(bonus_stage ? fade : level_done_overlay(fade));
            if (!bonus_stage) {
                SDL_Surface* picture = result_images[1];
                int w = picture ? picture->w : 0;
                draw_result_image(1, 0, (SCREEN_W - w) >> 1, 36, 0);
                draw_big_text_centered(game_text(TEXT_WELL_DONE), 160, 3);
            }
            draw_stage_layers(state, bonus_stage, boss_stage, banner_x, view_x);
            break;
        default:
            break;
    }
}

void render_screen_state(int state, int bonus_stage, int boss_stage, int draw_scene, int fade,
                         const int* banner_x, int view_x) {
    // Nothing is drawn before a screen surface exists.
    if (!screen) return;
    draw_background(state, bonus_stage, boss_stage, draw_scene, view_x);
    if (state >= STATE_TITLE && state <= STATE_NAME_ENTRY) draw_title_screen(state);
    if (state >= STATE_TALLY_RUBIES && state <= STATE_STAGE_SUMMARY)
        draw_tally_screen(state, boss_stage, bonus_stage, fade);
    // Menu, title and tally states end after their own screens; only scene states go on to the map
    // and sprite layers.
    if (!scene_state(state)) return;
    bool front_drawn = false;
    draw_base_layers(state, bonus_stage, boss_stage, view_x, &front_drawn);
    draw_state_layers(state, bonus_stage, boss_stage, fade, banner_x, view_x, &front_drawn);
}

// *** Banners

static void format_stage_lines(int boss_stage, char* stage_line, int stage_size,
                               char* password_line, int password_size) {
    // Boss stages leave the stage line empty.
    stage_line[0] = '\0';
    if (!boss_stage)
        std::snprintf(stage_line, stage_size, "%s %02d", game_text(TEXT_STAGE),
                      shown_stage_number(level_position));
    char code[7];
    // Only the first six characters of password_entry are used, terminated here whatever follows
    // them.
    std::memcpy(code, password_entry, 6);
    code[6] = '\0';
    std::snprintf(password_line, password_size, "%s: %s", game_text(TEXT_PASSWORD), code);
}

void draw_stage_banner(int state, const int* banner_x, int boss_stage, int bonus_stage) {
    char stage_line[48], password_line[48];
    format_stage_lines(boss_stage, stage_line, sizeof stage_line, password_line,
                       sizeof password_line);
    // The password line is left off at the very first stage position.
    bool password_shown = level_position > 0;
    auto slide_big = [&](const char* text, int i, int y) {
        // Each line slides on its own slot of banner_x and is drawn only while that slot is above
        // BANNER_GONE.
        if (banner_x[i] > BANNER_GONE) draw_big_text_centered_at(text, y, banner_x[i], 3);
    };
    auto slide_small = [&](const char* text, int i, int y) {
        if (banner_x[i] > BANNER_GONE) draw_small_text_centered_at(text, y, banner_x[i], 0);
    };
    switch (state) {
        case STATE_WORLD_INTRO:
            slide_big(world_name(level_position / STAGES_PER_WORLD), 0, 96);
            break;
        case STATE_PLAY:
        case STATE_GET_READY:
            slide_big(game_text(TEXT_GET_READY), 0, boss_stage ? 90 : 96);
            slide_small(stage_line, 1, 124);
            if (password_shown)
                slide_small(password_line, level_position % STAGES_PER_WORLD == 0 ? 3 : 2, 138);
            break;
        // Pause draws its lines at fixed centred positions and ignores banner_x.
        case STATE_PAUSE:
            draw_big_text_centered(game_text(TEXT_PAUSE), 56, 3);
            draw_small_text_centered(game_text(TEXT_PAUSE_CONTINUE), 92, 0);
            draw_small_text_centered(game_text(TEXT_PAUSE_EXIT), 102, 0);
            draw_small_text_centered(stage_line, 124, 0);
            if (password_shown) draw_small_text_centered(password_line, 138, 0);
            break;
        case STATE_LEVEL_DONE:
            if (bonus_stage) slide_big(game_text(TEXT_BAD_LUCK), 3, 110);
            break;
        default:
            break;
    }
}
