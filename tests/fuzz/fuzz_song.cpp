// Songs: the bytes as the title song in its music archive, decoded by the song loader. The
// entry is stored without compression: packing it would cost more than loading it.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <string>

#include "fuzz_support.h"
#include "platform/archive.h"
#include "platform/sound.h"
#include "zda_writer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    start_fuzz_target(argc, argv);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) return 1;
    return Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 256) == 0 ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::vector<uint8_t> archive = build_zda(
        {{std::string(song_names[MUS_TITLE]) + ".xm", std::vector<uint8_t>(data, data + size)}},
        &error, 0);
    write_scratch_file("data/music0.zda", archive.data(), archive.size());
    if (open_archive(nullptr, SLOT_MUSIC0) == 0) {
        run_catching_exit([] {
            Mix_Music* music = load_song(MUS_TITLE);
            if (music) Mix_FreeMusic(music);
        });
    }
    close_archive(SLOT_MUSIC0);
    return 0;
}
