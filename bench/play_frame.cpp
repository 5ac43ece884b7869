// One frame of play on the busiest generated stage: the play steps, the world step, the frame
// ticks and the drawing into screen (no presenting, no pacing). Run it from the folder that
// holds the data set (build/run): `cd build/run && ../bench/bench_play_frame`.
//
// Besides the time, the program counts the instructions of each frame under callgrind (when
// valgrind is installed) and prints the median against the goal of 150,000 on one line: it
// runs itself again under `valgrind --tool=callgrind` with --frame-instructions, which plays
// the frames with collection switched on around each one and a profile dump after it.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define PLAY_FRAME_CALLGRIND 1
#else
#define PLAY_FRAME_CALLGRIND 0
#endif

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

// The scripted pad of frame n: running right, jumping in bursts, firing every seventh frame.
void hold_buttons_of_frame(int frame) {
    held.fill(0);
    held[PAD_RIGHT] = 1;
    if (frame % 50 < 25) held[PAD_JUMP] = 1;
    if (frame % 7 == 0) held[PAD_FIRE] = 1;
}

// The stage starts again when the heroine dies, leaves play or nears the exit.
bool stage_run_over() {
    return dying || run.state != STATE_PLAY || player.x > level.width_px - 200;
}

void BM_PlayFrame(benchmark::State& state) {
    static Busiest busiest = find_busiest_stage();
    start_busiest_stage(busiest);
    state.SetLabel("world " + std::to_string(busiest.world) + " stage " +
                   std::to_string(busiest.stage));
    int frame = 0;
    for (auto _ : state) {
        hold_buttons_of_frame(frame);
        play_frame();
        frame++;
        if (stage_run_over()) {
            state.PauseTiming();
            leave_stage(run);
            start_busiest_stage(busiest);
            state.ResumeTiming();
        }
    }
    leave_stage(run);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

constexpr long FRAME_INSTRUCTION_GOAL = 150000;
constexpr int COUNTED_FRAMES = 300;

// Under callgrind: plays the frames, each one collected alone and dumped to its own file.
int count_frame_instructions(int frames) {
#if PLAY_FRAME_CALLGRIND
    Busiest busiest = find_busiest_stage();
    start_busiest_stage(busiest);
    std::printf("world %d stage %d\n", busiest.world, busiest.stage);
    CALLGRIND_START_INSTRUMENTATION;
    for (int frame = 0; frame < frames; frame++) {
        hold_buttons_of_frame(frame);
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
        play_frame();
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS;
        if (stage_run_over()) {
            leave_stage(run);
            start_busiest_stage(busiest);
        }
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    leave_stage(run);
#else
    (void)frames;
#endif
    return 0;
}

// The event total of one callgrind profile file ("summary:" line), or -1.
long profile_total(const std::filesystem::path& file) {
    FILE* f = std::fopen(file.c_str(), "r");
    if (!f) return -1;
    char line[256];
    long total = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "summary: %ld", &total) == 1) break;
    std::fclose(f);
    return total;
}

std::string with_commas(long n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); i++) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Runs this program again under callgrind and prints the frame figure with its goal.
void report_frame_instructions() {
#if PLAY_FRAME_CALLGRIND
    if (RUNNING_ON_VALGRIND) return;
    namespace fs = std::filesystem;
    char dir_template[] = "/tmp/kestrune-frames-XXXXXX";
    if (!mkdtemp(dir_template)) return;
    const fs::path dir = dir_template;
    const std::string out_option = "--callgrind-out-file=" + (dir / "frame").string();
    const std::string frames = std::to_string(COUNTED_FRAMES);
    std::error_code ignored;
    const std::string self = fs::read_symlink("/proc/self/exe", ignored).string();
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execlp("valgrind", "valgrind", "--tool=callgrind", "--instr-atstart=no",
               "--collect-atstart=no", out_option.c_str(), self.c_str(), "--frame-instructions",
               frames.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    std::vector<long> counts;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ignored)) {
        // Each dump is frame.N; the final one (the program's end) has no number.
        const std::string name = e.path().filename().string();
        if (name.rfind("frame.", 0) != 0) continue;
        const long total = profile_total(e.path());
        if (total > 0) counts.push_back(total);
    }
    fs::remove_all(dir, ignored);
    if (child <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || counts.empty()) {
        std::printf(
            "instructions per frame: not counted (valgrind is not on the PATH, or its run "
            "failed)\n");
        return;
    }
    std::sort(counts.begin(), counts.end());
    const long median = counts[counts.size() / 2];
    const double ratio = double(median) / FRAME_INSTRUCTION_GOAL;
    std::printf(
        "instructions per frame (callgrind, %zu frames): median %s, min %s, max %s; goal at "
        "most %s: ratio %.2f, %s\n",
        counts.size(), with_commas(median).c_str(), with_commas(counts.front()).c_str(),
        with_commas(counts.back()).c_str(), with_commas(FRAME_INSTRUCTION_GOAL).c_str(), ratio,
        ratio <= 1.0 ? "met" : "missed");
#endif
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    pad_state_source = read_bench_pad;
    char program[] = "kestrune";
    char* game_args[] = {program};
    CommandLine options;
    start_game(1, game_args, &options);
    if (argc == 3 && std::strcmp(argv[1], "--frame-instructions") == 0)
        return count_frame_instructions(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report_frame_instructions();
    return 0;
}
