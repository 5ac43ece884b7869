// One frame of play on the busiest generated stage: the play steps, the world step, the frame
// ticks and the drawing into screen (no presenting, no pacing). Run it from the folder that
// holds the data set (build/run): `cd build/run && ../bench/bench_play_frame`.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "gameplay/attempt.h"
#include "gameplay/contacts.h"
#include "gameplay/enemies.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/archive.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/tileset.h"
#include "platform/video.h"
#include "screens/entry.h"
#include "screens/play.h"
#include "screens/renderer.h"
#include "screens/scene_ticks.h"
#include "screens/stage.h"

namespace {

PadButtons held{};

void read_bench_pad(PadButtons& buttons) {
    buttons = held;
}

// Enemies and drawn cells of a stage: the one with the most is the busiest.
int stage_load(int world, int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "world%d_level%d", world, stage);
    load_level(name, world - 1, SLOT_WORLD);
    int load = 0;
    for (const Enemy& e : enemies) load += e.kind != 0 ? 40 : 0;
    for (int i = 0; i < MAP_CELLS; i++)
        load += (level_loaded.tiles0[i] != 0) + (level_loaded.tiles1[i] != 0);
    return load;
}

struct Busiest {
    int world = 1, stage = 1;
};

Busiest find_busiest_stage() {
    Busiest best;
    int most = -1;
    for (int world = 1; world <= 7; world++) {
        char archive[8];
        std::snprintf(archive, sizeof archive, "w%d", world);
        close_archive(SLOT_WORLD);
    open_archive(archive, SLOT_WORLD);
        for (int stage = 1; stage <= 8; stage++) {
            int load = stage_load(world, stage);
            if (load > most) {
                most = load;
                best = {world, stage};
            }
        }
    }
    return best;
}

StageRun run;

void start_busiest_stage(const Busiest& b) {
    char archive[8], name[32];
    std::snprintf(archive, sizeof archive, "w%d", b.world);
    std::snprintf(name, sizeof name, "world%d_level%d", b.world, b.stage);
    close_archive(SLOT_WORLD);
    open_archive(archive, SLOT_WORLD);
    level_position = (b.world - 1) * 9 + b.stage - 1;
    lives = 99;
    player.health = 5;
    build_liquid_frames(b.world - 1);
    static const int world_backgrounds[7] = {1, 4, 9, 5, 7, 8, 6};
    set_up_stage(run, name, world_backgrounds[b.world - 1], -1, b.world - 1, STATE_PLAY, 999);
    run.fade = -1;
    run.music_started = 1;
}

// Kept out of line so that a profiler can count one frame's instructions.
__attribute__((noinline)) void play_frame() {
    if (run_play_steps(run) == PLAY_GO_ON) {
        run_world_step(run);
        run_frame_ticks(run);
        render_screen_state(run.state, run.bonus_stage, run.boss_stage, 1, run.fade,
                            run.banner_x.data(), run.view_x);
    }
}

void BM_PlayFrame(benchmark::State& state) {
    static Busiest busiest = find_busiest_stage();
    start_busiest_stage(busiest);
    state.SetLabel("world " + std::to_string(busiest.world) + " stage " +
                   std::to_string(busiest.stage));
    int frame = 0;
    for (auto _ : state) {
        held.fill(0);
        held[PAD_RIGHT] = 1;
        if (frame % 50 < 25) held[PAD_JUMP] = 1;
        if (frame % 7 == 0) held[PAD_FIRE] = 1;
        play_frame();
        frame++;
        if (dying || run.state != STATE_PLAY || player.x > level.width_px - 200) {
            state.PauseTiming();
            leave_stage(run);
            start_busiest_stage(busiest);
            state.ResumeTiming();
        }
    }
    leave_stage(run);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    pad_state_source = read_bench_pad;
    char program[] = "kestrune";
    char* game_args[] = {program};
    CommandLine options;
    start_game(1, game_args, &options);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
