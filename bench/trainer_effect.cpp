// The trainer's moving picture: one frame of 76,800 table look-ups and texel copies into a
// 16-bit and a 24-bit screen.
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/video.h"
#include "screens/trainer.h"

namespace {

// A tunnel-like table: distance and angle steps, as the data set's.
std::vector<uint8_t> make_table() {
    std::vector<uint8_t> table;
    table.reserve(TRAINER_TABLE_SIZE);
    for (int y = 0; y < SCREEN_H; y++) {
        for (int x = 0; x < SCREEN_W; x++) {
            const int dx = x - 160, dy = y - 120;
            // Two bytes per pixel, row by row: this one is the squared distance from (160,120)
            // over 64, cut to 8 bits, so (0,0) gives 40000 >> 6 = 625, stored as 113.
            table.push_back(uint8_t((dx * dx + dy * dy) >> 6));
            table.push_back(uint8_t((dx * 3 + dy * 5) >> 2));
        }
    }
    return table;
}

void effect_frame(benchmark::State& state) {
    const int bpp = int(state.range(0));
    // The effect draws into the global screen, so it is created here at the bench's depth and
    // reset to nullptr after the loop.
    screen = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_W, SCREEN_H, bpp, 0, 0, 0, 0);
    std::vector<uint8_t> table = make_table();
    TrainerPictures p{};
    p.texture = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, bpp, 0, 0, 0, 0);
    p.table = table.data();
    p.table_size = int(table.size());
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x += 8) {
            SDL_Rect r = {Sint16(x), Sint16(y), 8, 1};
            // Strips 8x1 pixels wide: red follows x, green follows y, blue stays 99.
            SDL_FillRect(p.texture, &r, SDL_MapRGB(p.texture->format, Uint8(x), Uint8(y), 99));
        }
    SDL_LockSurface(p.texture);
    // When the pictures are refused, the run is marked failed and the loop below runs no
    // iterations.
    if (!trainer_effect_ready(p)) state.SkipWithError("the effect cannot run");
    int t = 0;
    for (auto _ : state) {
        draw_trainer_effect(p, t++);
        benchmark::ClobberMemory();
    }
    SDL_UnlockSurface(p.texture);
    SDL_FreeSurface(p.texture);
    SDL_FreeSurface(screen);
    screen = nullptr;
}

// Each value reaches effect_frame as state.range(0), the bits per pixel.
BENCHMARK(effect_frame)->Arg(16)->Arg(24);

}  // namespace

BENCHMARK_MAIN();
