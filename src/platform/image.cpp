/*
 * Loads BMP pictures from an archive slot or a plain file, checks each header against the bytes
 * held before SDL decodes it, and converts the result to the screen's format, with magenta as the
 * colour key when asked. Sheets are cut into keyed tiles or single sub-images, and raw pixels are
 * read and written at the screen's byte width. The shared pictures (result images, scroll strip,
 * star, checkpoint and the sky backdrop with its row runs) live in globals with load and free
 * pairs. The drawing helpers set per-surface alpha before each blit. screen must exist before
 * anything here that converts or creates surfaces.
 */
#include "platform/image.h"

#include <cstdlib>
#include <cstring>

#include "platform/archive.h"
#include "platform/blit.h"
#include "platform/video.h"

// Compared against raw pixels read with get_pixel and filled into keyed surfaces, so it must hold
// a value in the screen's format and byte width.
uint32_t colour_key = 0;
SDL_Surface* result_images[2] = {nullptr, nullptr};
SDL_Surface* scroll_strip_image = nullptr;
SDL_Surface* star_image = nullptr;
SDL_Surface* checkpoint_image = nullptr;
SDL_Surface* sky_backdrop = nullptr;
RowRuns sky_runs{};
// 0 means no sky: backdrop_names[0] is nullptr and select_sky_backdrop loads nothing for it.
int sky_backdrop_index = 0;
const char* const backdrop_names[BACKDROP_COUNT] = {
    nullptr, "clouds_mountain", "clouds_thunder", "clouds_snow", "clouds_lava", "clouds_savannah",
};

// The pointer is taken by reference, so a second call on the same variable does nothing.
void free_surface(SDL_Surface*& surface) {
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
}

static uint32_t read_le16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}
// BMP fields are little-endian; the top byte is widened before the shift by 24 so it never lands
// in an int's sign bit.
static uint32_t read_le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

// Info block sizes the decoder knows: the old 12-byte core block and the 40-byte block with
// its longer versions (masks, alpha mask, colour space, profile).
static constexpr uint32_t info_sizes[] = {12, 40, 52, 56, 108, 124};
static constexpr uint32_t bitmap_depths[] = {1, 4, 8, 16, 24, 32};
constexpr int BITMAP_FILE_HEADER = 14;
constexpr uint32_t BI_RGB = 0, BI_BITFIELDS = 3;

template <size_t N>
static bool is_one_of(uint32_t value, const uint32_t (&table)[N]) {
    for (uint32_t v : table)
        if (v == value) return true;
    return false;
}

// Refuses a BMP unless the bytes hold everything the decoder will read: the file header, an
// info block of a known size, the colour masks and the palette it declares, and every row of
// pixels at its depth and width. The decoder reads past a short file into values it never got
// and builds surfaces from them. The reason, or nullptr for a picture the decoder may take;
// files that are not BMPs at all are left to the decoder, which refuses them.
static const char* bitmap_header_fault(const uint8_t* bytes, int size) {
    if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M') return nullptr;
    // 18 bytes are the 14-byte file header plus the 4-byte info size that starts the info block.
    if (size < BITMAP_FILE_HEADER + 4) return "picture header cut short";
    const int64_t pixel_offset = read_le32(bytes + 10);
    const uint32_t info_size = read_le32(bytes + 14);
    if (!is_one_of(info_size, info_sizes)) return "unknown picture header";
    if (size < BITMAP_FILE_HEADER + int64_t(info_size)) return "picture header cut short";
    int64_t width, height;
    uint32_t bit_count, compression = BI_RGB, colours_used = 0;
    // The 12-byte core block holds unsigned 16-bit width and height, with the bit count at offset
    // 24 after the plane count; the longer blocks hold signed 32-bit sides.
    if (info_size == 12) {
        width = read_le16(bytes + 18);
        height = read_le16(bytes + 20);
        bit_count = read_le16(bytes + 24);
    } else {
        width = int32_t(read_le32(bytes + 18));
        height = int32_t(read_le32(bytes + 22));
        bit_count = read_le16(bytes + 28);
        compression = read_le32(bytes + 30);
        colours_used = read_le32(bytes + 46);
    }
    // A negative height marks rows stored top-down, so only its size counts; a negative width is
    // refused below.
    if (height < 0) height = -height;
    if (width < 0 || width > BITMAP_MAX_SIDE || height > BITMAP_MAX_SIDE) {
        return "bad picture size";
    }
    // The decoder builds a surface of whatever depth the header gives and fails on any other.
    if (!is_one_of(bit_count, bitmap_depths)) return "bad picture depth";
    // Compressed pictures are refused by the decoder before it reads any further.
    if (compression != BI_RGB && compression != BI_BITFIELDS) return nullptr;
    // What the decoder reads after the info block: three colour masks for 16 and 32 bits
    // (unless the pixels follow the block at once), then the palette.
    int64_t header_end = BITMAP_FILE_HEADER + int64_t(info_size);
    const bool masks = (bit_count == 16 || bit_count == 32) &&
                       (compression == BI_BITFIELDS || pixel_offset != header_end);
    // Blocks of 52 bytes or more already carry the masks inside them.
    if (masks && info_size < 52) header_end += 12;
    if (bit_count <= 8) {
        // Example: 8 bits with colours_used 0 gives 256 entries of 4 bytes, so a 54-byte header
        // end moves to 1078.
        if (colours_used > (1u << bit_count)) return "bad picture size";
        const int64_t colours = colours_used ? colours_used : (1u << bit_count);
        header_end += colours * (info_size == 12 ? 3 : 4);
    }
    if (size < header_end) return "picture palette cut short";
    // Rows are padded to four bytes.
    const int64_t row_bytes = (width * bit_count + 31) / 32 * 4;
    if (pixel_offset + height * row_bytes > size) return "picture data cut short";
    return nullptr;
}

// For a palette picture the key is the index of the first pure magenta entry, or 0 when there is
// none; otherwise magenta is mapped through the surface's format.
void set_magenta_key(SDL_Surface* surface) {
    if (!surface) return;
    uint32_t key;
    SDL_Palette* palette = surface->format->palette;
    if (palette && palette->ncolors > 0) {
        key = 0;
        for (int i = 0; i < palette->ncolors; i++) {
            const SDL_Color& c = palette->colors[i];
            if (c.r == 255 && c.g == 0 && c.b == 255) {
                key = uint32_t(i);
                break;
            }
        }
    } else {
        key = SDL_MapRGB(surface->format, 255, 0, 255);
    }
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, key);
}

// The stream reads straight from bytes, so the picture is decoded and the stream closed before
// bytes are freed. The converted surface is returned as SDL gives it, nullptr included if the
// conversion fails.
SDL_Surface* load_bitmap(int slot, const char* name, int keyed) {
    int size = 0;
    uint8_t* bytes = slot >= 0 ? load_resource(slot, name, "bmp", &size) : load_file(name, &size);
    if (!bytes) return nullptr;
    if (const char* fault = bitmap_header_fault(bytes, size)) {
        std::free(bytes);
        exit_with_error("Unable to load bitmap", fault);
    }
    SDL_RWops* stream = SDL_RWFromMem(bytes, size);
    SDL_Surface* picture = stream ? SDL_LoadBMP_RW(stream, 0) : nullptr;
    if (!picture) {
        // Copy the reason before the releases below can overwrite it.
        char reason[256];
        std::snprintf(reason, sizeof reason, "%s", sdl_error_text());
        if (stream) SDL_RWclose(stream);
        std::free(bytes);
        exit_with_error("Unable to load bitmap", reason);
    }
    SDL_Surface* converted;
    if (!keyed) {
        // Clears any key the file brought, so the unkeyed copy shows every pixel.
        SDL_SetColorKey(picture, 0, 0);
        converted = SDL_ConvertSurface(picture, screen->format, SDL_HWSURFACE);
    } else {
        set_magenta_key(picture);
        converted = SDL_ConvertSurface(picture, screen->format, SDL_HWSURFACE | SDL_SRCCOLORKEY);
    }
    SDL_FreeSurface(picture);
    SDL_RWclose(stream);
    std::free(bytes);
    return converted;
}

// Same depth and masks as the screen, so blits need no conversion and pixels compare directly with
// colour_key.
SDL_Surface* create_screen_surface(int w, int h, int keyed) {
    if (!screen) return nullptr;
    const SDL_PixelFormat* f = screen->format;
    uint32_t flags = keyed ? (SDL_HWSURFACE | SDL_SRCCOLORKEY) : SDL_HWSURFACE;
    return SDL_CreateRGBSurface(flags, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask,
                                f->Amask);
}

static void copy_rect(SDL_Surface* sheet, int x, int y, int w, int h, SDL_Surface* dest) {
    SDL_Rect from = {Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
    SDL_Rect to = {0, 0, 0, 0};
    SDL_UpperBlit(sheet, &from, dest, &to);
}

// Partial tiles at the right and bottom edges are dropped: a 100 x 40 sheet cut into 16 x 16 tiles
// gives 6 columns and 2 rows, 12 frames plus the terminating nullptr. A null or empty sheet gives
// an array holding only the terminator.
SDL_Surface** split_sheet(SDL_Surface* sheet, int tile_w, int tile_h, int alpha) {
    int columns = 0, rows = 0;
    if (sheet && tile_w > 0 && tile_h > 0 && sheet->w > 0 && sheet->h > 0) {
        columns = sheet->w / tile_w;
        rows = sheet->h / tile_h;
    }
    // A sheet no picture of the game can be is not cut at all.
    if (int64_t(columns) * rows > SHEET_MAX_FRAMES) return nullptr;
    auto frames =
        static_cast<SDL_Surface**>(std::calloc(size_t(columns) * rows + 1, sizeof(SDL_Surface*)));
    if (!frames) return nullptr;
    int n = 0;
    for (int row = 0; row < rows; row++) {
        for (int column = 0; column < columns; column++) {
            SDL_Surface* tile = create_screen_surface(tile_w, tile_h, 1);
            if (tile) {
                copy_rect(sheet, column * tile_w, row * tile_h, tile_w, tile_h, tile);
                SDL_SetColorKey(tile, SDL_SRCCOLORKEY, colour_key);
                // Only values below 255 turn on per-surface alpha; negative values count as 0.
                if (alpha < 255) SDL_SetAlpha(tile, SDL_SRCALPHA, Uint8(alpha < 0 ? 0 : alpha));
            }
            frames[n++] = tile;
        }
    }
    frames[n] = nullptr;
    return frames;
}

// Whether the rectangle holds the key colour; area outside the sheet counts as key.
static bool rect_holds_key(SDL_Surface* sheet, int w, int h, int x, int y) {
    // A sheet whose byte width differs from the screen's is not read and counts as keyed, so the
    // caller takes the keyed path.
    if (x < 0 || y < 0 || x + w > sheet->w || y + h > sheet->h) return true;
    int bpp = screen->format->BytesPerPixel;
    if (sheet->format->BytesPerPixel != bpp) return true;
    bool found = false;
    SDL_LockSurface(sheet);
    const auto* pixels = static_cast<const uint8_t*>(sheet->pixels);
    for (int column = x; column < x + w && !found; column++) {
        for (int row = y; row < y + h; row++) {
            if (get_pixel(pixels + row * sheet->pitch + column * bpp, bpp) == colour_key) {
                found = true;
                break;
            }
        }
    }
    SDL_UnlockSurface(sheet);
    return found;
}

// The keyed path fills the image with colour_key first, so any part of the rectangle the blit
// clips away stays transparent. The unkeyed path is taken only for a rectangle wholly inside the
// sheet without a key pixel.
SDL_Surface* extract_subimage(SDL_Surface* sheet, int w, int h, int x, int y, int force_key) {
    if (!sheet || w <= 0 || h <= 0) return nullptr;
    if (force_key || rect_holds_key(sheet, w, h, x, y)) {
        SDL_Surface* image = create_screen_surface(w, h, 1);
        if (!image) return nullptr;
        SDL_FillRect(image, nullptr, colour_key);
        copy_rect(sheet, x, y, w, h, image);
        SDL_SetColorKey(image, SDL_SRCCOLORKEY, colour_key);
        return image;
    }
    SDL_Surface* image = create_screen_surface(w, h, 0);
    if (image) copy_rect(sheet, x, y, w, h, image);
    return image;
}

int count_frames(SDL_Surface* const* frames) {
    int n = 0;
    if (frames)
        while (frames[n]) n++;
    return n;
}

void free_frame_array(SDL_Surface** frames) {
    if (!frames) return;
    for (int i = 0; frames[i]; i++) SDL_FreeSurface(frames[i]);
    std::free(frames);
}

// memcpy reads 2 and 4 bytes in native order at any alignment; 3 bytes are put together low byte
// first. Any other width gives 0.
uint32_t get_pixel(const uint8_t* p, int bytes_per_pixel) {
    switch (bytes_per_pixel) {
        case 1:
            return p[0];
        case 2: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case 3:
            return p[0] | (p[1] << 8) | (p[2] << 16);
        case 4: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default:
            return 0;
    }
}

// Writes exactly the layout get_pixel reads, so a value read and written back is unchanged.
void put_pixel(uint32_t value, uint8_t* p, int bytes_per_pixel) {
    switch (bytes_per_pixel) {
        case 1:
            p[0] = uint8_t(value);
            break;
        case 2: {
            uint16_t v = uint16_t(value);
            std::memcpy(p, &v, 2);
            break;
        }
        case 3:
            p[0] = uint8_t(value);
            p[1] = uint8_t(value >> 8);
            p[2] = uint8_t(value >> 16);
            break;
        case 4:
            std::memcpy(p, &value, 4);
            break;
        default:
            break;
    }
}

void load_result_images() {
    result_images[0] = load_bitmap(SLOT_TITLE, "goverimg", 1);
    result_images[1] = load_bitmap(SLOT_TITLE, "welldone", 1);
}

void free_result_images() {
    free_surface(result_images[0]);
    free_surface(result_images[1]);
    free_surface(sky_backdrop);
    // Without this, select_sky_backdrop would take the old index as current and not load the sky
    // again.
    sky_backdrop_index = 0;  // the next selection loads its sky again
    list_row_runs(sky_runs, nullptr);
}

void load_scene_pictures() {
    scroll_strip_image = load_bitmap(SLOT_TITLE, "scrollback", 1);
    star_image = load_bitmap(SLOT_SPRITES, "star", 1);
    checkpoint_image = load_bitmap(SLOT_SPRITES, "cpoint", 1);
    // Missing pictures stay none and draw nothing.
    if (scroll_strip_image) SDL_SetAlpha(scroll_strip_image, SDL_SRCALPHA, 192);
    if (star_image) SDL_SetAlpha(star_image, SDL_SRCALPHA, 128);
}

void free_scene_pictures() {
    free_surface(checkpoint_image);
    free_surface(scroll_strip_image);
    free_surface(star_image);
}

static void blit_to_screen(SDL_Surface* image, SDL_Rect* from, int x, int y) {
    SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
    blit_surface(image, from, screen, &to);
}

// The screen is cleared to black first, so a null or black_surface image leaves it black.
void show_image_centered(SDL_Surface* image, int centre_vertically) {
    SDL_FillRect(screen, nullptr, 0);
    if (!image || image == black_surface) return;
    // Halves round down, also for a picture bigger than the screen.
    int x = (screen->w - image->w) >> 1;
    int y = centre_vertically ? (screen->h - image->h) >> 1 : 0;
    blit_to_screen(image, nullptr, x, y);
}

// At 255 or more per-surface alpha is switched off, not blended at full strength; negative values
// count as 0.
static void set_translucency(SDL_Surface* image, int alpha) {
    if (alpha >= 255) {
        SDL_SetAlpha(image, 0, 255);
    } else {
        SDL_SetAlpha(image, SDL_SRCALPHA, Uint8(alpha < 0 ? 0 : alpha));
    }
}

// Example: fade 100 gives alpha 155 either way. Without raw, fade 254 or more stays at alpha 1 and
// never reaches 0; with raw, fade 255 gives 0 and anything above counts as 0.
void draw_faded_image(int fade, SDL_Surface* image, int raw) {
    if (!image) return;
    int alpha;
    if (fade <= 0) {
        alpha = 255;
    } else if (raw) {
        alpha = 255 - fade;
    } else {
        alpha = fade >= 254 ? 1 : 255 - fade;
    }
    set_translucency(image, alpha);
    blit_to_screen(image, nullptr, 0, 0);
}

void draw_result_image(int n, int fade, int x, int y, int faded) {
    if (n < 0 || n > 1 || !result_images[n]) return;
    SDL_Surface* image = result_images[n];
    // The image is drawn opaque unless faded is set and fade is at least 1.
    set_translucency(image, (faded && fade >= 1) ? 255 - fade : 255);
    blit_to_screen(image, nullptr, x, y);
}

// c is the scroll wrapped into 0..width-1, also for negative scrolls: scroll -50 on a 400-wide
// strip gives 350. With a 320-pixel SCREEN_W that c does not fit, so the 50 pixels from 350 to the
// end go at x 0 and the first 270 pixels of the strip follow at x 50.
void draw_wrapping_strip(SDL_Surface* image, int dest_y, int height, int scroll, int source_y) {
    if (!image || image->w <= 0 || height <= 0) return;
    int width = image->w;
    int c = scroll % width;
    if (c < 0) c += width;
    if (c + SCREEN_W <= width) {
        SDL_Rect band = {Sint16(c), Sint16(source_y), Uint16(SCREEN_W), Uint16(height)};
        blit_to_screen(image, &band, 0, dest_y);
        return;
    }
    SDL_Rect right = {Sint16(c), Sint16(source_y), Uint16(width - c), Uint16(height)};
    blit_to_screen(image, &right, 0, dest_y);
    SDL_Rect left = {0, Sint16(source_y), Uint16(SCREEN_W - (width - c)), Uint16(height)};
    blit_to_screen(image, &left, width - c, dest_y);
}

// An unchanged index returns at once, keeping the loaded sky. Any index outside
// 1..BACKDROP_COUNT-1 leaves no sky, and sky_runs is listed again from whatever picture is now
// loaded.
void select_sky_backdrop(int index) {
    if (index == sky_backdrop_index) return;
    sky_backdrop_index = index;
    free_surface(sky_backdrop);
    if (index >= 1 && index < BACKDROP_COUNT)
        sky_backdrop = load_bitmap(SLOT_BACK1, backdrop_names[index], 1);
    list_row_runs(sky_runs, sky_backdrop);
}
