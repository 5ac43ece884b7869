/*
 * Builds each tileset slot's graphics from one keyed sheet, and the animated liquid of the current
 * world. load_tileset puts the sheet in tile_sheets, cut_tileset slices it into pattern frames,
 * animated tiles and plain, object and special tiles, build_rotated_sprites turns three small
 * sprites, and the sheet is then freed. The rotations and liquid strips copy colour_key_pixel, so
 * the sprite sheet must be sliced before them.
 */
#include "platform/tileset.h"

#include <cstdlib>
#include <cstring>

#include "platform/archive.h"
#include "platform/image.h"
#include "platform/sprites.h"
#include "platform/trig_tables.h"
#include "platform/video.h"

SDL_Surface* tile_sheets[TILESET_SLOT_COUNT] = {};
TilesetSlot tileset_slots[TILESET_SLOT_COUNT] = {};
SDL_Surface* tile_images[TILESET_SLOT_COUNT][PLAIN_TILE_COUNT] = {};
SDL_Surface* special_tile_images[TILESET_SLOT_COUNT][SPECIAL_TILE_COUNT] = {};
SDL_Surface* object_tile_images[TILESET_SLOT_COUNT][OBJECT_TILE_COUNT] = {};
SDL_Surface* rotated_sprites[TILESET_SLOT_COUNT][ROTATED_SPRITE_COUNT][ROTATION_COUNT] = {};

int liquid_world = -1;
const char* const liquid_names[WORLD_TABLE_COUNT] = {"water", "water", "cave",  "lava",
                                                     "sand",  "water", "swamp", "water"};
const LiquidColour liquid_colours[WORLD_TABLE_COUNT] = {
    {0, 0, 224},    {0, 0, 224}, {128, 0, 224}, {128, 0, 0},
    {160, 128, 64}, {0, 0, 224}, {0, 112, 224}, {0, 0, 224},
};
SDL_Surface* liquid_frames[LIQUID_FRAME_COUNT] = {};
SDL_Surface* liquid_strips[LIQUID_FRAME_COUNT] = {};
SDL_Surface* liquid_key_surface = nullptr;

static bool valid_slot(int slot) {
    return slot >= 0 && slot < TILESET_SLOT_COUNT;
}

// Only pattern 0 is checked, so a world whose pattern 0 is unused never counts as built, even
// after cutting.
int tileset_built(int slot) {
    return valid_slot(slot) && tileset_slots[slot].pattern_frames[0] != nullptr;
}

// Where frame j of a block pattern starting at tile code c lies on the sheet.
static void pattern_frame_origin(int c, int j, int* x, int* y) {
    // Codes 60 to 63 give x = 8c + 32j - 320 on row 72, so code 61 frame 1 is at x 200; codes 106
    // to 109 start at x 96 on row 64; any other code uses the 40-per-row grid, code 85 lying at
    // (40, 16).
    if (c >= 60 && c <= 63) {
        *x = 8 * c + 32 * j - 320;
        *y = 72;
    } else if (c == 43) {  // ruby
        *x = 16 * j;
        *y = 72;
    } else if (c == 45) {  // bonus block
        *x = 96 + 24 * j;
        *y = 48;
    } else if (c >= 106 && c <= 109) {
        *x = 8 * c + 32 * j - 752;
        *y = 64;
    } else {
        *x = (c % 40) * 8;
        *y = (c / 40) * 8;
    }
}

// At least one slot is allocated, so a pattern with zero frames still gets a non-null array;
// calloc leaves unfilled entries null.
static SDL_Surface** alloc_frames(int n) {
    return static_cast<SDL_Surface**>(std::calloc(n > 0 ? n : 1, sizeof(SDL_Surface*)));
}

void cut_tileset(int slot) {
    // Without a sheet the slot, and any previous cut, stays as it is.
    if (!valid_slot(slot) || !tile_sheets[slot]) return;
    free_tileset(slot);  // cutting again replaces the old cut
    SDL_Surface* sheet = tile_sheets[slot];
    TilesetSlot& set = tileset_slots[slot];
    for (int p = 0; p < BLOCK_PATTERN_COUNT; p++) {
        const BlockPattern& pattern = block_patterns[slot][p];
        // A first_code of 0 marks an unused pattern: its entry stays null and free_tileset skips
        // it.
        if (pattern.first_code == 0) continue;
        SDL_Surface** frames = alloc_frames(pattern.frames);
        if (!frames) continue;
        for (int j = 0; j < pattern.frames; j++) {
            int x, y;
            pattern_frame_origin(pattern.first_code, j, &x, &y);
            // Pattern sizes are in 8-pixel cells: a 2 by 2 pattern gives 16x16 frames.
            frames[j] = extract_subimage(sheet, pattern.width * 8, pattern.height * 8, x, y, 0);
        }
        set.pattern_frames[p] = frames;
    }
    for (int k = 0; k < ANIM_TILE_COUNT; k++) {
        SDL_Surface** frames = alloc_frames(ANIM_TILE_FRAMES);
        if (!frames) continue;
        for (int f = 0; f < ANIM_TILE_FRAMES; f++)
            frames[f] = extract_subimage(sheet, 8, 8, 160 + 8 * k + 32 * f, 72, 1);
        set.anim_tile_frames[k] = frames;
    }
    for (int i = 0; i < PLAIN_TILE_COUNT; i++) {
        // Tiles in rows of 40 fill the sheet's top 48 pixel rows: tile 239 is at (312, 40).
        tile_images[slot][i] = extract_subimage(sheet, 8, 8, (i % 40) * 8, (i / 40) * 8, 0);
    }
    for (int i = 0; i < OBJECT_TILE_COUNT; i++) {
        object_tile_images[slot][i] = extract_subimage(sheet, 8, 8, 8 * i, 64, 1);
    }
    for (int i = 0; i < 12; i++) {
        special_tile_images[slot][i] = extract_subimage(sheet, 8, 8, 8 * i, 48, 1);
        special_tile_images[slot][12 + i] = extract_subimage(sheet, 8, 8, 8 * i, 56, 1);
    }
}

void free_tileset(int slot) {
    if (!valid_slot(slot)) return;
    TilesetSlot& set = tileset_slots[slot];
    // Everything found is released, also when the first pattern of the world is empty
    // and the slot therefore never counted as built.
    for (int p = 0; p < BLOCK_PATTERN_COUNT; p++) {
        if (!set.pattern_frames[p]) continue;
        for (int j = 0; j < block_patterns[slot][p].frames; j++)
            free_surface(set.pattern_frames[p][j]);
        std::free(set.pattern_frames[p]);
        set.pattern_frames[p] = nullptr;
    }
    for (int k = 0; k < ANIM_TILE_COUNT; k++) {
        if (!set.anim_tile_frames[k]) continue;
        for (int f = 0; f < ANIM_TILE_FRAMES; f++) free_surface(set.anim_tile_frames[k][f]);
        std::free(set.anim_tile_frames[k]);
        set.anim_tile_frames[k] = nullptr;
    }
    for (auto& tile : tile_images[slot]) free_surface(tile);
    for (auto& tile : object_tile_images[slot]) free_surface(tile);
    for (auto& tile : special_tile_images[slot]) free_surface(tile);
}

void build_rotated_sprites(int slot) {
    if (!valid_slot(slot) || !tile_sheets[slot]) return;
    free_rotated_sprites(slot);
    SDL_Surface* sheet = tile_sheets[slot];
    const int size = ROTATED_SPRITE_SIZE, centre = size / 2;
    // Sprite n is the 8x8 tile at x 8 + 8n on row 0, copied to (2, 2) of a 12x12 key-filled square
    // so that turning has room around it.
    for (int n = 0; n < ROTATED_SPRITE_COUNT; n++) {
        SDL_Surface* base = create_screen_surface(size, size, 1);
        if (!base) continue;
        SDL_FillRect(base, nullptr, colour_key);
        SDL_Rect from = {Sint16(8 + 8 * n), 0, 8, 8};
        SDL_Rect to = {2, 2, 0, 0};
        SDL_UpperBlit(sheet, &from, base, &to);
        // Keyed after the fill and blit, so the border left at colour_key is transparent.
        SDL_SetColorKey(base, SDL_SRCCOLORKEY, colour_key);
        rotated_sprites[slot][n][0] = base;
        int bpp = base->format->BytesPerPixel;
        for (int r = 1; r < ROTATION_COUNT; r++) {
            SDL_Surface* turned = create_screen_surface(size, size, 1);
            if (!turned) continue;
            // Rotation r reads table entry 64r; the products are shifted right by 10 bits back to
            // pixels.
            int32_t c = cosine_table[64 * r], s = sine_table[64 * r];
            SDL_LockSurface(base);
            SDL_LockSurface(turned);
            const auto* src = static_cast<const uint8_t*>(base->pixels);
            auto* dst = static_cast<uint8_t*>(turned->pixels);
            for (int y = 0; y < size; y++) {
                for (int x = 0; x < size; x++) {
                    // Each target pixel is turned back about the centre (6, 6) to find its source,
                    // so every target pixel gets exactly one value; the centre maps to itself for
                    // every r.
                    int dx = x - centre, dy = y - centre;
                    int sx = centre + ((dx * c + dy * s) >> 10);
                    int sy = centre + ((dy * c - dx * s) >> 10);
                    uint8_t* out = dst + y * turned->pitch + x * bpp;
                    if (sx < 0 || sy < 0 || sx >= size || sy >= size) {
                        std::memcpy(out, colour_key_pixel, bpp);
                    } else {
                        std::memcpy(out, src + sy * base->pitch + sx * bpp, bpp);
                    }
                }
            }
            SDL_UnlockSurface(turned);
            SDL_UnlockSurface(base);
            SDL_SetColorKey(turned, SDL_SRCCOLORKEY, colour_key);
            rotated_sprites[slot][n][r] = turned;
        }
    }
}

void free_rotated_sprites(int slot) {
    if (!valid_slot(slot)) return;
    for (auto& sprite : rotated_sprites[slot])
        for (auto& turned : sprite) free_surface(turned);
}

void load_tileset(int slot, int archive_slot, const char* name) {
    if (!valid_slot(slot)) return;
    free_surface(tile_sheets[slot]);
    // When the load fails, cut_tileset and build_rotated_sprites return at once, leaving the
    // slot's previous tiles and rotated sprites in place.
    tile_sheets[slot] = load_bitmap(archive_slot, name, 1);
    cut_tileset(slot);
    build_rotated_sprites(slot);
    free_surface(tile_sheets[slot]);
}

void free_all_tilesets() {
    for (int slot = 0; slot < TILESET_SLOT_COUNT; slot++) {
        free_tileset(slot);
        free_rotated_sprites(slot);
        free_surface(tile_sheets[slot]);
    }
}

static int wrap(int v, int n) {
    // The remainder is brought into 0 to n - 1: wrap(-3, 64) is 61.
    v %= n;
    return v < 0 ? v + n : v;
}

// floor(v / 512) for any sign.
static int floor_div_512(int v) {
    // Plain division truncates toward zero; here -1 and -512 give -1, and -513 gives -2.
    return v >= 0 ? v / 512 : -((-v + 511) / 512);
}

static SDL_Surface* load_liquid_texture(const char* name) {
    SDL_Surface* texture = load_bitmap(SLOT_SPRITES, name, 0);
    // The frames copy raw pixels byte for byte and wrap at 64, so a texture that is smaller, or
    // whose pixel size differs from the screen's, is fatal.
    if (!texture || texture->w < LIQUID_TEXTURE_SIZE || texture->h < LIQUID_TEXTURE_SIZE ||
        texture->format->BytesPerPixel != screen->format->BytesPerPixel) {
        if (texture) SDL_FreeSurface(texture);
        exit_with_error("Unable to load bitmap", name);
    }
    return texture;
}

static void draw_liquid_frame(const SDL_Surface* texture, int phase, SDL_Surface* frame,
                              SDL_Surface* strip, uint32_t line, uint32_t black) {
    int bpp = frame->format->BytesPerPixel;
    const auto* tex = static_cast<const uint8_t*>(texture->pixels);
    auto* body = static_cast<uint8_t*>(frame->pixels);
    auto* edge = static_cast<uint8_t*>(strip->pixels);
    for (int x = 0; x < LIQUID_FRAME_SIZE; x++) {
        // u repeats every 64 columns, and so does the wave; t is the column's vertical offset, and
        // the strip's line is drawn two rows below it.
        int u = x % 64;
        int t = (sine_table[(phase + 8 * u) % 512] + cosine_table[(phase + 16 * u) % 512]) >> 10;
        int line_row = t + 2;
        for (int y = 0; y < LIQUID_FRAME_SIZE; y++) {
            // Rounding down makes negative table values shift the sample left instead of toward
            // zero.
            int sway = floor_div_512(sine_table[(phase + 8 * (y % 64)) % 512]);
            int tx = wrap(x + 2 + sway, LIQUID_TEXTURE_SIZE);
            int ty = wrap(y + t + 2, LIQUID_TEXTURE_SIZE);
            std::memcpy(body + y * frame->pitch + x * bpp, tex + ty * texture->pitch + tx * bpp,
                        bpp);
            // The strip covers only the first 72 columns and 8 rows: key pixels above the line
            // row, the liquid's colour on it and black below.
            if (x < LIQUID_STRIP_W && y < LIQUID_STRIP_H) {
                uint8_t* out = edge + y * strip->pitch + x * bpp;
                if (y < line_row) {
                    std::memcpy(out, colour_key_pixel, bpp);
                } else {
                    put_pixel(y == line_row ? line : black, out, bpp);
                }
            }
        }
    }
}

void build_liquid_frames(int world) {
    if (world < 0 || world >= WORLD_TABLE_COUNT) return;
    // A matching texture name keeps the built frames and only records the new world; every pair of
    // worlds sharing a name here also shares its line colour, as worlds 0 and 5 with "water".
    if (liquid_world >= 0 && std::strcmp(liquid_names[world], liquid_names[liquid_world]) == 0) {
        liquid_world = world;
        return;
    }
    liquid_world = world;
    SDL_Surface* texture = load_liquid_texture(liquid_names[world]);
    SDL_LockSurface(texture);
    if (!liquid_key_surface) liquid_key_surface = create_screen_surface(8, 8, 1);
    if (liquid_key_surface) SDL_SetColorKey(liquid_key_surface, SDL_SRCCOLORKEY, colour_key);
    const LiquidColour& colour = liquid_colours[world];
    uint32_t line = SDL_MapRGB(screen->format, colour.r, colour.g, colour.b);
    uint32_t black = SDL_MapRGB(screen->format, 0, 0, 0);
    for (int f = 0; f < LIQUID_FRAME_COUNT; f++) {
        if (!liquid_frames[f])
            liquid_frames[f] = create_screen_surface(LIQUID_FRAME_SIZE, LIQUID_FRAME_SIZE, 0);
        if (!liquid_strips[f])
            liquid_strips[f] = create_screen_surface(LIQUID_STRIP_W, LIQUID_STRIP_H, 1);
        SDL_Surface* frame = liquid_frames[f];
        SDL_Surface* strip = liquid_strips[f];
        if (!frame || !strip) continue;
        SDL_LockSurface(frame);
        SDL_LockSurface(strip);
        // Frame f starts its wave at table step 32f; sixteen frames cover 512 steps and indices
        // are taken modulo 512, so the last frame leads back into the first.
        draw_liquid_frame(texture, 32 * f, frame, strip, line, black);
        SDL_UnlockSurface(strip);
        SDL_UnlockSurface(frame);
        // Keyed with black, so the black rows under the line drop out when the strip is blitted.
        SDL_SetColorKey(strip, SDL_SRCCOLORKEY, black);
    }
    SDL_UnlockSurface(texture);
    SDL_FreeSurface(texture);
}

void free_liquid_frames() {
    free_surface(liquid_key_surface);
    for (auto& frame : liquid_frames) free_surface(frame);
    for (auto& strip : liquid_strips) free_surface(strip);
    // Reset so the next build loads its texture instead of matching the old name.
    liquid_world = -1;
}
