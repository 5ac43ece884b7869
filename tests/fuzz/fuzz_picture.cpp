// Pictures: the bytes as a plain BMP file, through the header check, SDL's decoder and the
// conversion to the screen format (16 or 24 bits, as FUZZ_DEPTH says), keyed for inputs of odd
// length; a picture that loads is also cut into tiles and a sub-image.
#include <SDL/SDL.h>

#include "fuzz_support.h"
#include "platform/image.h"
#include "platform/video.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_fuzz_target();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    set_video_mode(0, 0, FUZZ_DEPTH);
    if (!screen) return 1;
    colour_key = SDL_MapRGB(screen->format, 255, 0, 255);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_scratch_file("f.bmp", data, size);
    run_catching_exit([size] {
        SDL_Surface* picture = load_bitmap(-1, "f.bmp", int(size % 2));
        if (!picture) return;
        free_frame_array(split_sheet(picture, 8, 8, 128));
        SDL_Surface* part = extract_subimage(picture, 16, 16, 4, 4, 0);
        if (part) SDL_FreeSurface(part);
        SDL_FreeSurface(picture);
    });
    return 0;
}
