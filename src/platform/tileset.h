// Per-world graphics: the tile sheets cut into tiles and block-pattern frames, the small
// sprites turned in eight directions, and the animated liquid of the current world.
#pragma once
#include <SDL/SDL.h>

#include "platform/tile_tables.h"

constexpr int TILESET_SLOT_COUNT = 8;  // worlds 0 to 6, 7 for the test level
constexpr int BONUS_TILESET_SLOT = 2;
constexpr int TEST_TILESET_SLOT = 7;
constexpr int ANIM_TILE_COUNT = 4;
constexpr int ANIM_TILE_FRAMES = 4;
constexpr int PLAIN_TILE_COUNT = 240;
constexpr int SPECIAL_TILE_COUNT = 24;
constexpr int OBJECT_TILE_COUNT = 6;
constexpr int ROTATED_SPRITE_COUNT = 3;
constexpr int ROTATION_COUNT = 8;
constexpr int ROTATED_SPRITE_SIZE = 12;
constexpr int LIQUID_FRAME_COUNT = 16;
constexpr int LIQUID_FRAME_SIZE = 96;
constexpr int LIQUID_STRIP_W = 72;
constexpr int LIQUID_STRIP_H = 8;
constexpr int LIQUID_TEXTURE_SIZE = 64;

struct TilesetSlot {
    // Pattern p's `frames` surfaces (no terminator), or nullptr for an empty pattern.
    SDL_Surface** pattern_frames[BLOCK_PATTERN_COUNT];
    SDL_Surface** anim_tile_frames[ANIM_TILE_COUNT];  // four frames each
};

struct LiquidColour {
    uint8_t r, g, b;
};

extern SDL_Surface* tile_sheets[TILESET_SLOT_COUNT];
extern TilesetSlot tileset_slots[TILESET_SLOT_COUNT];
extern SDL_Surface* tile_images[TILESET_SLOT_COUNT][PLAIN_TILE_COUNT];
extern SDL_Surface* special_tile_images[TILESET_SLOT_COUNT][SPECIAL_TILE_COUNT];
extern SDL_Surface* object_tile_images[TILESET_SLOT_COUNT][OBJECT_TILE_COUNT];
extern SDL_Surface* rotated_sprites[TILESET_SLOT_COUNT][ROTATED_SPRITE_COUNT][ROTATION_COUNT];

extern int liquid_world;  // -1 until a liquid is built
extern const char* const liquid_names[WORLD_TABLE_COUNT];
extern const LiquidColour liquid_colours[WORLD_TABLE_COUNT];
extern SDL_Surface* liquid_frames[LIQUID_FRAME_COUNT];  // 96x96, unkeyed
extern SDL_Surface* liquid_strips[LIQUID_FRAME_COUNT];  // 72x8, keyed with black
extern SDL_Surface* liquid_key_surface;                 // 8x8 work surface, magenta key

// A slot is built once its first pattern's frames exist.
int tileset_built(int slot);
void cut_tileset(int slot);
void build_rotated_sprites(int slot);
void free_tileset(int slot);
void free_rotated_sprites(int slot);
// Loads the keyed picture name (from archive_slot, or the plain file name when
// archive_slot < 0) into tile_sheets[slot], cuts and turns it, then frees the sheet.
void load_tileset(int slot, int archive_slot, const char* name);
// Frees every slot: tiles, rotated sprites and any sheet left.
void free_all_tilesets();

void build_liquid_frames(int world);
void free_liquid_frames();
