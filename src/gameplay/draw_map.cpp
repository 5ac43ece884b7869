/*
 * Draws the view of one map plane tile by tile. Each cell's code and mark choose a lone tile, a
 * liquid texture window, a block pattern drawn from its anchor, an animated tile or one column of
 * a pattern. Liquid cells share one 64-by-64 texture whose wobbling offsets and frame are fixed
 * once per draw, so neighbouring cells join up. Plane 1 also gets the checkpoint and, in RIVUDI's
 * stage, the star on the last ruby. The sky bands scroll with the camera and a sky counter, and
 * the heroine is drawn at her screen place with her pickup flash and extra-life ring.
 */
#include "gameplay/draw_map.h"

#include <SDL/SDL.h>

#include <cstdint>
#include <cstring>

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/blit.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/sprites.h"
#include "platform/tile_tables.h"
#include "platform/tileset.h"
#include "platform/trig_tables.h"
#include "platform/video.h"

// Stages with heavy weather (44 particles or more) show a second, faster sky band.
static bool heavy_weather_stage() {
    return weather_count_at(level_position) >= 44;
}

static void blit_cut(SDL_Surface* image, int sx, int sy, int w, int h, int x, int y) {
    if (!image || w <= 0 || h <= 0) return;
    // The source window never reaches past the screen's right or bottom edge.
    if (x + w >= SCREEN_W) w = SCREEN_W - x;
    if (y + h > SCREEN_H - 1) h = SCREEN_H - y;
    if (w <= 0 || h <= 0) return;
    SDL_Rect source = {Sint16(sx), Sint16(sy), Uint16(w), Uint16(h)};
    SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
    blit_surface(image, &source, screen, &to);
}

static void blit_whole(SDL_Surface* image, int x, int y) {
    if (!image) return;
    SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
    blit_surface(image, nullptr, screen, &to);
}

struct LiquidView {
    int lx, ly;
    SDL_Surface* frame;
    SDL_Surface* strip;
};

static LiquidView liquid_view() {
    LiquidView v;
    int px = liquid_phase_x & 511, py = liquid_phase_y & 511;
    // The texture window wobbles with two phases: x and y offsets are sums of table values scaled
    // by 6/1024.
    v.lx = ((2 * cosine_table[py] - sine_table[px]) * 6 >> 10) + 18;
    v.ly = (sine_table[(px + py) & 511] * 6 >> 10) + 6;
    // The frame changes every 2 ticks through 16 frames.
    int t = (liquid_tick & 31) / 2;
    v.frame = liquid_frames[t];
    v.strip = liquid_strips[t];
    return v;
}

static void draw_liquid_surface(const LiquidView& v, int c, int r, int x, int y) {
    // The window follows the cell's map position, so neighbouring cells continue the texture; it
    // wraps at 64.
    int wx = (v.lx + 8 * c) & 63, wy = (v.ly + 8 * r) & 63;
    // With a key surface, the frame and its strip are first stacked there, then the result is
    // drawn.
    if (alt_graphics || !liquid_key_surface) {
        blit_cut(v.frame, wx, wy, 8, 8, x, y);
        return;
    }
    if (!v.frame) return;
    SDL_Rect window = {Sint16(wx), Sint16(wy), 8, 8};
    SDL_Rect origin = {0, 0, 0, 0};
    blit_surface(v.frame, &window, liquid_key_surface, &origin);
    if (v.strip) {
        origin = {0, 0, 0, 0};
        blit_surface(v.strip, &window, liquid_key_surface, &origin);
    }
    blit_cut(liquid_key_surface, 0, 0, 8, 8, x, y);
}

static SDL_Surface* single_tile(int world, int code) {
    // Codes 1-239 are plain tiles. Codes 240-251 and 280-291 are special tiles, the latter from
    // index 12, so 285 is 17. Codes 320-325 are object tiles; other codes draw nothing.
    if (code >= 1 && code <= 239) return tile_images[world][code];
    if (code >= 240 && code <= 251) return special_tile_images[world][code - 240];
    if (code >= 280 && code <= 291) return special_tile_images[world][code - 280 + 12];
    if (code >= 320 && code <= 325) return object_tile_images[world][code - 320];
    return nullptr;
}

static SDL_Surface* pattern_frame(int world, int p, int code) {
    const BlockPattern& pattern = block_patterns[world][p];
    SDL_Surface** frames = tileset_slots[world].pattern_frames[p];
    if (!frames || pattern.frames <= 0) return nullptr;
    int f;
    // Codes 43-44 follow the ruby animation and 45-47 the block animation. Other codes follow the
    // blink phase unless the pattern has one frame. A frame out of range gives null, which
    // blit_cut ignores.
    if (code == 43 || code == 44) {
        f = ruby_anim_frame;
    } else if (code >= 45 && code <= 47) {
        f = block_anim_frame;
    } else {
        f = pattern.frames == 1 ? 0 : blink_phase;
    }
    if (f < 0 || f >= pattern.frames) return nullptr;
    return frames[f];
}

static void draw_cell(const LiquidView& v, int world, int c, int i, int r, int x, int code,
                      int mark, int last_column, int bonus) {
    int y = 8 * r;
    // The common cell first: a lone tile that is not liquid.
    if (mark == 0 && (code < 8 || code > 10) && code != LIQUID_CODE &&
        tile_class(world, code) <= TILE_MARKER) {
        if (SDL_Surface* tile = single_tile(world, code)) blit_tile8(tile, screen, x, y);
        return;
    }
    // Column-top marks carry the column within the pattern in bits 8 to 11.
    bool column_top = mark != MARK_COVERED && mark >= MARK_TOP_COLUMN;
    int j = column_top ? (mark >> 8) & 15 : 0;
    // A cell is drawable with a class up to TILE_MARKER, not covered, and a mark up to 57 or a
    // column-top whose screen column i is below j.
    bool drawable = tile_class(world, code) <= TILE_MARKER && mark != MARK_COVERED &&
                    (mark <= 57 || (column_top && i < j));
    if (!drawable) {
        // Otherwise only code 239 leaves a black hole, except in a bonus stage and in the last
        // column.
        if (code == 239 && !bonus && !last_column) {
            SDL_Rect hole = {Sint16(x), Sint16(y), 8, 8};
            SDL_FillRect(screen, &hole, 0);
        }
        return;
    }
    if (code >= 8 && code <= 10) {
        draw_liquid_surface(v, c, r, x, y);
        return;
    }
    // A liquid code shows the texture window at its position, unless it anchors the first pattern
    // (mark 1) or tops a column.
    if (code == LIQUID_CODE && mark != 1 && !column_top) {
        blit_cut(v.frame, (v.lx + 8 * c) & 63, (v.ly + 8 * r) & 63, 8, 8, x, y);
        return;
    }
    if (mark == 0) {
        if (SDL_Surface* tile = single_tile(world, code)) blit_tile8(tile, screen, x, y);
        return;
    }
    // Marks 1 to BLOCK_PATTERN_COUNT name pattern mark - 1, drawn whole from its anchor cell; its
    // other cells draw nothing. Pattern 0 is cut from the liquid frame.
    if (mark <= BLOCK_PATTERN_COUNT) {
        int p = mark - 1;
        const BlockPattern& pattern = block_patterns[world][p];
        if (code != pattern.first_code) {
            if (code != 40) return;  // a bumped brick shows 2 pixels higher
            y -= 2;
        }
        int w = pattern.width * 8, h = pattern.height * 8;
        if (p == 0) {
            blit_cut(v.frame, v.lx, v.ly, w, h, x, y);
        } else {
            blit_cut(pattern_frame(world, p, code), 0, 0, w, h, x, y);
        }
        return;
    }
    if (mark <= 57) {
        // Marks up to 57 are animated single tiles, with four frames stepped by the blink phase.
        SDL_Surface** frames = tileset_slots[world].anim_tile_frames[mark - MARK_LONE_MARKER];
        if (frames) blit_cut(frames[blink_phase & 3], 0, 0, 8, 8, x, y);
        return;
    }
    // For column-top marks, the low byte names the pattern, and column j of it is drawn at full
    // height.
    int p = mark & 255;
    if (p >= BLOCK_PATTERN_COUNT) return;
    int h = block_patterns[world][p].height * 8;
    if (p == 0) {
        if (code == LIQUID_CODE) {
            blit_cut(v.frame, 8 * j + v.lx, v.ly, 8, h, x, y);
        } else {
            blit_cut(v.frame, 8 * j, 0, 8, h, x, y);
        }
        return;
    }
    blit_cut(pattern_frame(world, p, code), 8 * j, 0, 8, h, x, y);
}

static void draw_plane_markers(int camera) {
    SDL_Surface* cp = checkpoint_image;
    if (level.checkpoint_col > 0 && cp) {
        int cx = level.checkpoint_col * 8;
        // The checkpoint is drawn only when its image overlaps the view.
        if (camera < cx + cp->w && cx < camera + SCREEN_W)
            blit_whole(cp, cx - camera, level.checkpoint_row * 8);
    }
    if (boss_index == RIVUDI && rubies_to_collect > 0 && star_image) {
        // The 16-bit cast wraps the position as SDL's Sint16 does. The star sheet holds four
        // 32-pixel frames stepped by the blink phase.
        int x = int16_t(last_ruby_col * 8 - camera - 8);
        if (x < SCREEN_W) {
            SDL_Rect source = {Sint16(32 * (blink_phase & 3)), 0, 32, 32};
            SDL_Rect to = {Sint16(x), Sint16(last_ruby_row * 8 - 8), 0, 0};
            SDL_UpperBlit(star_image, &source, screen, &to);
        }
    }
}

void draw_map_layer(int plane, int camera, int bonus) {
    int world = level.world;
    if (world < 0 || world >= WORLD_TABLE_COUNT) return;
    // first is the leftmost column in view and x0 the sub-tile shift: camera 13 gives first 1, x0
    // -5 and 41 columns, ending at 42.
    int first = camera > 0 ? camera / 8 : 0;
    int x0 = -(camera & 7);
    int end = x0 != 0 ? first + 41 : first + 40;
    // When the level is too narrow to fill the span, the span moves back one column. Except for
    // ZAVUZUV and VAZEDOR, it also loses its shift.
    if (level.width_px < end * 8) {
        if (first > 0) first--;
        end--;
        if (boss_index != ZAVUZUV && boss_index != VAZEDOR) x0 = 0;
    }
    int columns = map_columns(level);
    if (end > columns) end = columns;
    const uint16_t* tiles = plane == 0 ? level.tiles0 : level.tiles1;
    const uint16_t* marks = plane == 0 ? level.marks0 : level.marks1;
    LiquidView v = liquid_view();
    for (int c = first; c < end; c++) {
        int i = c - first;
        int x = x0 + 8 * i;
        const uint16_t* column = tiles + cell_index(c, 0);
        const uint16_t* column_marks = marks + cell_index(c, 0);
        // Most cells are empty: the column is read as eight words of four cells, and a word
        // of four empty cells is passed over with one test.
        static_assert(MAP_ROWS <= 32);
        uint64_t words[8] = {};
        // MAP_ROWS cells of 2 bytes go into the zeroed 64 bytes, so words past the column's end
        // stay zero.
        std::memcpy(words, column, MAP_ROWS * sizeof *column);
        for (int k = 0; k < 8; k++) {
            if (words[k] == 0) continue;
            // The last word may hold fewer than four cells.
            const int last = 4 * k + 4 < MAP_ROWS ? 4 * k + 4 : MAP_ROWS;
            for (int r = 4 * k; r < last; r++) {
                const int code = column[r];
                // The last drawn column is flagged for draw_cell's hole rule.
                if (code != 0)
                    draw_cell(v, world, c, i, r, x, code, column_marks[r], c + 1 >= end, bonus);
            }
        }
    }
    if (plane == 1) draw_plane_markers(camera);
}

int band_offset(int scroll_part, int width) {
    if (width <= 0) return 0;
    int offset = scroll_part % width;
    // The sign is read as a 16-bit value. A negative rest is raised by width, so -5 with width 320
    // gives 315.
    if (int16_t(offset) < 0) offset += width;
    return offset;
}

static void draw_band(SDL_Surface* sky, int offset, int source_y, int height) {
    int w = sky->w;
    int x = 0, sx = offset;
    // The band is drawn from the offset to the sky's right end, then again from its left edge
    // until the screen is covered. With width 320 and offset 100 on a 320-wide screen, the pieces
    // are 220 and 100.
    while (x < SCREEN_W) {
        int piece = w - sx;
        if (piece > SCREEN_W - x) piece = SCREEN_W - x;
        if (piece <= 0) break;
        SDL_Rect source = {Sint16(sx), Sint16(source_y), Uint16(piece), Uint16(height)};
        SDL_Rect to = {Sint16(x), 0, 0, 0};
        blit_row_runs(sky_runs, sky, &source, screen, &to);
        x += piece;
        sx = 0;
    }
}

void draw_backdrop_bands() {
    SDL_Surface* sky = sky_backdrop;
    if (!sky || sky->w <= 0) return;
    // The slow band (rows 32-63) moves at a sixteenth of sky_scroll and the fast one (rows 0-18)
    // at an eighth, both at a quarter of the camera. 3200 is added when sky_scroll is negative.
    int wrap = sky_scroll < 0 ? 3200 : 0;
    draw_band(sky, band_offset((sky_scroll >> 4) + (camera_x >> 2) + wrap, sky->w), 32, 32);
    if (heavy_weather_stage())
        draw_band(sky, band_offset((sky_scroll >> 3) + (camera_x >> 2) + wrap, sky->w), 0, 19);
}

int player_screen_x() {
    // RIVUDI's camera is used directly. Elsewhere she stays at the centre except near either end
    // of the level.
    if (boss_index == RIVUDI) return player.x - camera_x;
    if (player.x < SCREEN_CENTRE_X) return player.x;
    if (player.x >= level.width_px - SCREEN_CENTRE_X) return player.x - (level.width_px - SCREEN_W);
    return SCREEN_CENTRE_X;
}

static int player_frame_set() {
    // Set 2 is the shielded look. During the pickup flash the look alternates every 4 ticks
    // between the new and the old one.
    if (trainer_shield > 0) return 2;
    if (powerup_flash == 0) return player_shield == 1 ? 2 : player_powered;
    int f = powerup_flash & 7;
    if (player_shield == 1) return f <= 3 ? 2 : 1;
    if (player_weapon < 1) return f <= 3 ? player_powered : 0;
    return player_powered;
}

static void draw_effects_around(int x, int y) {
    if (powerup_flash != 0 && star_image) {
        // (flash * 8) & 0x60 steps through four 32-pixel frames, each for 4 ticks.
        SDL_Rect source = {Sint16((powerup_flash * 8) & 0x60), 0, 32, 32};
        SDL_Rect to = {Sint16(x - 4), Sint16(y - 4), 0, 0};
        SDL_UpperBlit(star_image, &source, screen, &to);
    }
    if (extra_life_orbit != 0) {
        int n = extra_life_orbit;
        // The ring grows to radius 32 at 32 and shrinks back. Its eight icons are 64 angle steps
        // apart and turn 4 steps per tick.
        int radius = n <= 32 ? n : 64 - n;
        for (int k = 0; k < 8; k++) {
            int a = (4 * n + 64 * k) & 511;
            blit_whole(hud_icons[0], x + 10 + (cosine_table[a] * radius >> 10),
                       y + 8 + (sine_table[a] * radius >> 10));
        }
    }
}

int draw_player(int state, int marker_flag) {
    int x = player_screen_x(), y = player.y;
    // Her blink is frozen in the pause: an invulnerable heroine stays hidden there.
    bool hidden =
        player.invulnerable != 0 && ((player.invulnerable & 4) != 0 || state == STATE_PAUSE);
    // Above the screen, a cursor at row 18 marks her position unless marker_flag is set; either
    // way 1 is returned.
    if (y <= -24) {
        if (marker_flag == 0) {
            if (!hidden) blit_whole(wheel_cursor_image, x + 4, 18);
            return 1;
        }
        draw_effects_around(x, y);
        return 1;
    }
    // After more than 40 ticks of ledge slip, a font glyph is shown above her.
    if (ledge_slip && ledge_slip_timer > 40 && font_glyphs[3] && count_frames(font_glyphs[3]) > 42)
        blit_whole(font_glyphs[3][42], player.facing == 0 ? x + 8 : x, y - 16);
    if (!hidden) {
        int set = player_frame_set();
        int facing = player.facing == 1 ? 1 : 0;
        int frame = player.frame;
        // A set or frame out of range draws no sprite, but the effects are still drawn.
        if (set >= 0 && set < PLAYER_FRAME_SETS && frame >= 0 && frame < PLAYER_FRAMES)
            blit_whole(player_frames[set][facing][frame], x, y);
    }
    draw_effects_around(x, y);
    return 0;
}
