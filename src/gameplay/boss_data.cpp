/*
 * Holds the bosses' built-in geometry and behaviour tables and turns the current boss's pictures
 * into SDL surfaces. load_boss_graphics is the entry point: it frees what the last boss left, cuts
 * the body sheet into boss_frames, cuts the wave strip for RIVUDI, and then either cuts a weapon
 * strip or, for ZURAV, paints each weapon frame from a computed shape and a texture. Every loader
 * checks the picture against the tables and, on a mismatch, frees the sheet and ends the game
 * through fail_bitmap. boss_param, boss_state_first_frame and boss_full_hit_points read the tables
 * with bounds checks and answer 0 when no boss is known or the index is outside them.
 */
#include "gameplay/boss_data.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gameplay/boss.h"
#include "gameplay/boss_masks.h"
#include "platform/archive.h"
#include "platform/image.h"
#include "platform/video.h"

// Short aliases keep each table row on one line; the last row uses the chase frame side instead.
constexpr int SIDE = BOSS_FRAME_SIDE;
constexpr int CHASE_SIDE = CHASE_BOSS_FRAME_SIDE;
constexpr int SHOT = BOSS_WEAPON_SIDE;

// clang-format off
const int32_t boss_geometry[BOSS_COUNT][10] = {
    {SIDE, SIDE, 0, 4, 4, 4, 8, 4, 12, 7},
    {SIDE, SIDE, 0, 4, 4, 4, 8, 4, 12, 4},
    {SIDE, SIDE, 0, 4, 4, 4, 8, 4, 12, 4},
    {SIDE, SIDE, 0, 4, 4, 4, 8, 4, 12, 4},
    {SIDE, SIDE, 0, 4, 4, 4, 8, 4, 12, 8},
    {SIDE, SIDE, 0, 4, 4, 4, 8, 4, 12, 4},
    {CHASE_SIDE, CHASE_SIDE, 24, 8, 0, 24, 32, 16, 12, 4},
};

// The chance columns are thresholds for draw_chance, whose results stay under 100, and the AIs act
// only on r > chance: a far chance of 95 leaves r of 96 to 99, four draws in a hundred, while 97
// leaves two.
const int32_t boss_params[BOSS_COUNT][13] = {
    {96, 6, 0, 0, 0, 0, 0, 0, 0, 96, 80, 80, 90},
    {96, 6, 1, 0, 2, ZURAV_WEAPON_W, ZURAV_WEAPON_H, ZURAV_WEAPON_FRAMES, 100, 140, 96, 97, 85},
    {80, 5, 1, 48, 2, SHOT, SHOT, BOSS_WEAPON_FRAMES, 50, 64, 128, 70, 85},
    {80, 5, 0, 0, 0, 0, 0, 0, 30, 160, 0, 50, 90},
    {80, 5, 0, 0, 0, 0, 0, 0, 50, 128, 96, 80, 95},
    {80, 5, 1, 48, 3, SHOT, SHOT, BOSS_WEAPON_FRAMES, 50, 64, 80, 70, 85},
    {64, 4, 0, 0, 0, 0, 0, 0, 50, 64, 64, 97, 97},
};
// clang-format on

BossShotList boss_shots{};
SDL_Surface** boss_frames = nullptr;
int boss_frame_count = 0;
SDL_Surface** boss_weapon_frames = nullptr;
SDL_Surface* wave_frames[WAVE_FRAME_COUNT] = {};
int overlay_tick = 0;

// The pointer is taken by reference and left null, and a null array returns at once, so a second
// call is harmless; count must not exceed the entries the array was made with.
static void free_frames(SDL_Surface**& frames, int count) {
    if (!frames) return;
    for (int i = 0; i < count; i++)
        if (frames[i]) SDL_FreeSurface(frames[i]);
    std::free(frames);
    frames = nullptr;
}

void free_boss_graphics() {
    // boss_frame_count counts one facing only, so the array holds twice that many surfaces.
    free_frames(boss_frames, 2 * boss_frame_count);
    boss_frame_count = 0;
    free_frame_array(boss_weapon_frames);
    boss_weapon_frames = nullptr;
    for (SDL_Surface*& frame : wave_frames) free_surface(frame);
}

int boss_state_first_frame(int state) {
    // Poses are stored as pairs from column GEOMETRY_STATES: POSE_IDLE reads column 2, the next
    // pose column 4, and so on, each followed by its frame count.
    if (!boss_known() || state < POSE_IDLE || state > POSE_FAR_ACTION) return 0;
    return boss_geometry[boss_index][GEOMETRY_STATES + 2 * (state - POSE_IDLE)];
}

int boss_param(int column) {
    return boss_known() ? boss_params[boss_index][column] : 0;
}

// Takes an explicit boss instead of boss_index, so it answers outside boss stages as well.
int boss_full_hit_points(int b) {
    if (b < 0 || b >= BOSS_COUNT) return 0;
    return boss_params[b][PARAM_HIT_POINTS];
}

// Marked noreturn, so callers use the surface right after their failure test; callers that hold a
// sheet free it before calling.
[[noreturn]] static void fail_bitmap(const char* name) {
    exit_with_error("Unable to load bitmap", name);
}

static SDL_Surface* load_boss_picture(int slot, const char* name, int keyed) {
    SDL_Surface* sheet = load_bitmap(slot, name, keyed);
    if (!sheet) fail_bitmap(name);
    return sheet;
}

// A null-terminated frame array of count entries.
static SDL_Surface** new_frame_array(int count) {
    // The extra zeroed slot is the terminator, and calloc also leaves null any slot a loader fails
    // to fill, so the array ends at the first missing frame.
    auto** frames =
        static_cast<SDL_Surface**>(std::calloc(size_t(count) + 1, sizeof(SDL_Surface*)));
    if (!frames) exit_with_error("Out of memory", "boss frames");
    return frames;
}

// A sheet holds exactly the frames of its layout, as many as the boss has hit masks: those
// facing left, then those facing right.
static void cut_boss_frames(SDL_Surface* sheet, const char* name) {
    const BossSheetLayout& layout = boss_sheet_layouts[boss_index];
    const int w = layout.frame_w, h = layout.frame_h;
    const int total = layout.columns * layout.rows;
    // Any mismatch ends the game instead of cutting a partial set, because masks and pose tables
    // index frames by number.
    if (sheet->w != layout.columns * w || sheet->h != layout.rows * h ||
        total != boss_hit_masks[boss_index].frame_count || total != 2 * layout.facing_frames ||
        w != boss_geometry[boss_index][GEOMETRY_WIDTH] ||
        h != boss_geometry[boss_index][GEOMETRY_HEIGHT]) {
        SDL_FreeSurface(sheet);
        fail_bitmap(name);
    }
    boss_frames = new_frame_array(total);
    for (int i = 0; i < total; i++) {
        // Row-major order: with 4 columns, frame 5 comes from x = w, y = h.
        const int x = (i % layout.columns) * w, y = (i / layout.columns) * h;
        boss_frames[i] = extract_subimage(sheet, w, h, x, y, 1);
    }
    SDL_FreeSurface(sheet);
    boss_frame_count = layout.facing_frames;
}

// Frame i of a horizontal strip of w x h frames, as a keyed surface of its own (none when the
// surface cannot be made).
static SDL_Surface* cut_strip_frame(SDL_Surface* sheet, int i, int w, int h) {
    SDL_Surface* frame = create_screen_surface(w, h, 1);
    if (!frame) return nullptr;
    // SDL 1.2 rectangles use Sint16 and Uint16 fields, hence the casts; strip frames sit side by
    // side on row 0, frame i starting at x = i * w.
    SDL_Rect from = {Sint16(i * w), 0, Uint16(w), Uint16(h)};
    SDL_Rect to = {0, 0, 0, 0};
    SDL_UpperBlit(sheet, &from, frame, &to);
    SDL_SetColorKey(frame, SDL_SRCCOLORKEY, colour_key);
    return frame;
}

void cut_boss_weapon_frames(const char* name) {
    const int w = boss_params[boss_index][PARAM_WEAPON_W];
    const int h = boss_params[boss_index][PARAM_WEAPON_H];
    const int count = boss_params[boss_index][PARAM_WEAPON_FRAMES];
    SDL_Surface* sheet = load_boss_picture(SLOT_BOSS, name, 0);
    // Only the top-left count * w by h area is used, so a larger strip passes.
    if (sheet->w < count * w || sheet->h < h) {
        SDL_FreeSurface(sheet);
        fail_bitmap(name);
    }
    boss_weapon_frames = new_frame_array(count);
    for (int i = 0; i < count; i++) {
        SDL_Surface* frame = cut_strip_frame(sheet, i, w, h);
        // A failed surface stops the cutting; the remaining slots stay null from new_frame_array.
        if (!frame) break;
        boss_weapon_frames[i] = frame;
    }
    SDL_FreeSurface(sheet);
}

int boss1_weapon_pixel(int frame, int row, int column) {
    // An ellipse with eight rounded bumps on its rim that turn by one bump across the frames.
    const double dx = (column - 31.5) / 31.0;
    const double dy = (row - 21.5) / 21.0;
    const double r = std::sqrt(dx * dx + dy * dy);
    // A full pass through ZURAV_WEAPON_FRAMES turns the shape by 2π/8, the spacing of the eight
    // bumps cos²(4θ) makes, so the last frame leads back into the first.
    const double turn = 2.0 * M_PI * frame / (8.0 * ZURAV_WEAPON_FRAMES);
    // The rim radius swings between 0.86 in the hollows and 0.98 on the bumps.
    const double rim = 0.86 + 0.12 * std::pow(std::cos(4.0 * (std::atan2(dy, dx) - turn)), 2.0);
    if (r > rim) return 0;
    // Returning on the core first also keeps the division by r below away from zero.
    if (r < 0.5) return 255;
    // Distance to the rim in pixels along the ray from the middle.
    const double along = std::sqrt(31.0 * 31.0 * dx * dx + 21.0 * 21.0 * dy * dy) / r;
    const double band = (rim - r) * along;
    if (band >= 2.0) return 255;
    // Only the last two pixels inside the rim are shaded, from 31 at the edge down to 16; band 0.5
    // gives 31 - 4 = 27, which the builder draws as blue (27 * 8) & 0xF8 = 216.
    return 31 - int(band * 8.0);
}

void build_boss1_weapon_frames(const char* name) {
    SDL_Surface* texture = load_boss_picture(SLOT_BOSS, name, 0);
    // Texture pixels are copied raw into screen-format frames, so its bytes per pixel must match
    // the screen's.
    if (texture->w < ZURAV_TEXTURE_MIN_W || texture->h < 1 ||
        texture->format->BytesPerPixel != screen->format->BytesPerPixel) {
        SDL_FreeSurface(texture);
        fail_bitmap(name);
    }
    boss_weapon_frames = new_frame_array(ZURAV_WEAPON_FRAMES);
    const int bpp = screen->format->BytesPerPixel;
    SDL_LockSurface(texture);
    for (int f = 0; f < ZURAV_WEAPON_FRAMES; f++) {
        SDL_Surface* frame = create_screen_surface(ZURAV_WEAPON_W, ZURAV_WEAPON_H, 1);
        if (!frame) break;
        SDL_LockSurface(frame);
        for (int r = 0; r < ZURAV_WEAPON_H; r++) {
            auto* out = static_cast<uint8_t*>(frame->pixels) + r * frame->pitch;
            const auto* in =
                static_cast<const uint8_t*>(texture->pixels) + (r % texture->h) * texture->pitch;
            for (int c = 0; c < ZURAV_WEAPON_W; c++) {
                const int v = boss1_weapon_pixel(f, r, c);
                uint32_t value = colour_key;
                if (v == 255) {
                    // Reading from column f + c shifts the texture by one pixel per frame, so the
                    // inside scrolls as the rim turns.
                    value = get_pixel(in + (f + c) * bpp, bpp);
                } else if (v != 0) {
                    value = SDL_MapRGB(screen->format, 0, 0, uint8_t((v * 8) & 0xF8));
                }
                put_pixel(value, out + c * bpp, bpp);
            }
        }
        SDL_UnlockSurface(frame);
        SDL_SetColorKey(frame, SDL_SRCCOLORKEY, colour_key);
        boss_weapon_frames[f] = frame;
    }
    SDL_UnlockSurface(texture);
    SDL_FreeSurface(texture);
}

void cut_wave_frames() {
    const int side = wave_strip.frame_w;
    SDL_Surface* sheet = load_boss_picture(wave_strip.slot, wave_strip.name, 0);
    if (sheet->w < WAVE_FRAME_COUNT * side || sheet->h < wave_strip.frame_h) {
        SDL_FreeSurface(sheet);
        fail_bitmap(wave_strip.name);
    }
    for (int i = 0; i < WAVE_FRAME_COUNT; i++)
        wave_frames[i] = cut_strip_frame(sheet, i, side, side);
    SDL_FreeSurface(sheet);
}

void load_boss_graphics() {
    // Freeing first lets a new boss load without leaking the last one's surfaces; an unknown boss
    // leaves everything empty.
    free_boss_graphics();
    if (!boss_known()) return;
    const char* name = boss_sheet_layouts[boss_index].name;
    cut_boss_frames(load_boss_picture(SLOT_BOSS, name, 1), name);
    if (boss_index == RIVUDI) cut_wave_frames();
    if (boss_params[boss_index][PARAM_WEAPON_SHEET]) {
        char weapon[16];
        // For boss_index 2 the name is boss2w; 16 bytes hold any index the table allows.
        std::snprintf(weapon, sizeof weapon, "boss%dw", boss_index);
        if (boss_index == ZURAV) {
            build_boss1_weapon_frames(weapon);
        } else {
            cut_boss_weapon_frames(weapon);
        }
    }
}
