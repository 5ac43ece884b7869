// One frame of play on the costliest stage: the play steps, the world step, the frame ticks
// and the drawing into screen (no presenting, no pacing). Run it from the folder that holds
// the data set (build/run): `cd build/run && ../bench/bench_play_frame`.
//
// Every stage of the game (the eight of each world and its boss stage) is played from its
// start by the same scripted pad, with all the weather it can have, and the costliest one is
// timed. With valgrind installed the program first runs itself again under
// `valgrind --tool=callgrind` with --frame-instructions, which plays every stage with
// collection switched on around each frame and a profile dump after it; the stage with the
// highest median of instructions per frame is the costliest, and the report lists the ten
// costliest stages and checks every stage's median against the goal of 150,000 on one line.
// Without valgrind the stage with the highest median time per frame is taken.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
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
#include "gameplay/effects.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/archive.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/tileset.h"
#include "platform/video.h"
#include "screens/entry.h"
#include "screens/game_flow.h"
#include "screens/play.h"
#include "screens/renderer.h"
#include "screens/scene_ticks.h"
#include "screens/stage.h"
#include "screens/stage_view.h"

namespace {

constexpr long FRAME_INSTRUCTION_GOAL = 150000;
constexpr int COUNTED_FRAMES = 120;  // per stage, under callgrind
constexpr int TIMED_FRAMES = 300;    // per stage, for the choice without valgrind
constexpr int REPORTED_STAGES = 10;

PadButtons held{};

void read_bench_pad(PadButtons& buttons) {
    buttons = held;
}

// "world 2 stage 4" or "world 2 boss" for a stage position.
std::string stage_title(int position) {
    const int world = position / STAGES_PER_WORLD + 1, stage = position % STAGES_PER_WORLD + 1;
    return "world " + std::to_string(world) +
           (stage == STAGES_PER_WORLD ? std::string(" boss") : " stage " + std::to_string(stage));
}

StageRun run;

// The stage at position as the game flow starts it, straight into play: its world's archive,
// liquid and sky, its background and tileset, and the most weather particles it can have (the
// game takes 0 to 15 away at random). A boss stage skips its dialogue.
void start_stage(int position) {
    const int world = position / STAGES_PER_WORLD, stage = position % STAGES_PER_WORLD;
    char archive[16], name[32];
    std::snprintf(archive, sizeof archive, "w%d", world + 1);
    if (stage == STAGES_PER_WORLD - 1) {
        std::snprintf(name, sizeof name, "boss%d", world + 1);
    } else {
        std::snprintf(name, sizeof name, "world%d_level%d", world + 1, stage + 1);
    }
    close_archive(SLOT_WORLD);
    open_archive(archive, SLOT_WORLD);
    game_srand(1);
    level_position = position;
    lives = 99;
    player.health = 5;
    build_liquid_frames(world);
    select_sky_backdrop(stage_settings.sky[position]);
    set_up_stage(run, name, stage_settings.background[position], -1,
                 stage_settings.tileset[position], STATE_PLAY, 999);
    if (!run.boss_stage) init_weather(weather_count_at(position), weather_kind_at(position));
    run.state = STATE_PLAY;
    run.banner_x.fill(BANNER_GONE);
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

// The stage starts again when the heroine dies, leaves play or nears the exit of an ordinary
// stage (a boss stage goes on until the fight ends).
bool stage_run_over() {
    return dying || run.state != STATE_PLAY || (!run.boss_stage && player.x > level.width_px - 200);
}

// Plays frames of the stage at position, calling measure(frame) around each one.
template <typename Measure>
void play_stage_frames(int position, int frames, Measure measure) {
    start_stage(position);
    for (int frame = 0; frame < frames; frame++) {
        hold_buttons_of_frame(frame);
        measure();
        if (stage_run_over()) {
            leave_stage(run);
            start_stage(position);
        }
    }
    leave_stage(run);
}

int costliest_position = 0;

void BM_PlayFrame(benchmark::State& state) {
    start_stage(costliest_position);
    state.SetLabel(stage_title(costliest_position));
    int frame = 0;
    for (auto _ : state) {
        hold_buttons_of_frame(frame);
        play_frame();
        frame++;
        if (stage_run_over()) {
            state.PauseTiming();
            leave_stage(run);
            start_stage(costliest_position);
            state.ResumeTiming();
        }
    }
    leave_stage(run);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

long median_of(std::vector<long>& values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Without valgrind: the stage with the highest median time per frame.
int slowest_stage() {
    int slowest = 0;
    long most = -1;
    for (int position = 0; position < STAGE_POSITION_COUNT; position++) {
        std::vector<long> times;
        play_stage_frames(position, TIMED_FRAMES, [&] {
            const auto start = std::chrono::steady_clock::now();
            play_frame();
            times.push_back(long((std::chrono::steady_clock::now() - start).count()));
        });
        const long median = median_of(times);
        if (median > most) {
            most = median;
            slowest = position;
        }
    }
    return slowest;
}

// Under callgrind: plays every stage, each frame collected alone and dumped to its own file
// that names the stage's position.
int count_frame_instructions(int frames) {
#if PLAY_FRAME_CALLGRIND
    CALLGRIND_START_INSTRUMENTATION;
    for (int position = 0; position < STAGE_POSITION_COUNT; position++) {
        char label[32];
        std::snprintf(label, sizeof label, "stage %d", position);
        play_stage_frames(position, frames, [&] {
            CALLGRIND_ZERO_STATS;
            CALLGRIND_TOGGLE_COLLECT;
            play_frame();
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_DUMP_STATS_AT(label);
        });
    }
    CALLGRIND_STOP_INSTRUMENTATION;
#else
    (void)frames;
#endif
    return 0;
}

// The stage position and event total of one callgrind profile file (its "desc: Trigger:"
// line names the stage, its "summary:" line holds the total); false when either is missing.
bool read_profile(const std::filesystem::path& file, int* position, long* total) {
    FILE* f = std::fopen(file.c_str(), "r");
    if (!f) return false;
    char line[256];
    *position = -1;
    *total = -1;
    while (std::fgets(line, sizeof line, f)) {
        const char* stage = std::strstr(line, "Client Request: stage ");
        if (std::strncmp(line, "desc: Trigger:", 14) == 0 && stage)
            std::sscanf(stage, "Client Request: stage %d", position);
        if (std::sscanf(line, "summary: %ld", total) == 1) break;
    }
    std::fclose(f);
    return *position >= 0 && *position<STAGE_POSITION_COUNT&& * total> 0;
}

std::string with_commas(long n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); i++) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

struct StageCount {
    int position;
    long median, min, max;
};

// Runs this program again under callgrind; answers each stage's figures, costliest first,
// or nothing when valgrind is missing or its run failed.
std::vector<StageCount> count_every_stage() {
    std::vector<StageCount> stages;
#if PLAY_FRAME_CALLGRIND
    if (RUNNING_ON_VALGRIND) return stages;
    namespace fs = std::filesystem;
    char dir_template[] = "/tmp/kestrune-frames-XXXXXX";
    if (!mkdtemp(dir_template)) return stages;
    const fs::path dir = dir_template;
    const std::string out_option = "--callgrind-out-file=" + (dir / "frame").string();
    const std::string frames = std::to_string(COUNTED_FRAMES);
    std::error_code ignored;
    const std::string self = fs::read_symlink("/proc/self/exe", ignored).string();
    std::fflush(stdout);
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
    std::array<std::vector<long>, STAGE_POSITION_COUNT> counts;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ignored)) {
        // Each dump is frame.N; the final one (the program's end) has no number.
        if (e.path().filename().string().rfind("frame.", 0) != 0) continue;
        int position;
        long total;
        if (read_profile(e.path(), &position, &total)) counts[position].push_back(total);
    }
    fs::remove_all(dir, ignored);
    if (child <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return stages;
    for (int position = 0; position < STAGE_POSITION_COUNT; position++) {
        std::vector<long>& c = counts[position];
        if (c.empty()) return {};
        const long median = median_of(c);
        stages.push_back({position, median, c.front(), c.back()});
    }
    std::sort(stages.begin(), stages.end(),
              [](const StageCount& a, const StageCount& b) { return a.median > b.median; });
#endif
    return stages;
}

// The ten costliest stages, then the costliest with the goal that every stage must meet.
void report_frame_instructions(const std::vector<StageCount>& stages) {
    if (stages.empty()) {
        std::printf(
            "instructions per frame: not counted (valgrind is not on the PATH, or its run "
            "failed); the stage timed is the one with the highest median time per frame\n");
        return;
    }
    std::printf(
        "instructions per frame (callgrind, %d frames of each of the %zu stages), the "
        "%d costliest stages:\n",
        COUNTED_FRAMES, stages.size(), REPORTED_STAGES);
    for (size_t i = 0; i < stages.size() && i < size_t(REPORTED_STAGES); i++)
        std::printf("  %-16s median %9s  min %9s  max %11s\n",
                    stage_title(stages[i].position).c_str(), with_commas(stages[i].median).c_str(),
                    with_commas(stages[i].min).c_str(), with_commas(stages[i].max).c_str());
    const long over = std::count_if(stages.begin(), stages.end(), [](const StageCount& s) {
        return s.median > FRAME_INSTRUCTION_GOAL;
    });
    const double ratio = double(stages.front().median) / FRAME_INSTRUCTION_GOAL;
    std::printf(
        "costliest stage %s: median %s instructions per frame; goal at most %s on every stage: "
        "ratio %.2f, %s (%ld of %zu stages over)\n",
        stage_title(stages.front().position).c_str(), with_commas(stages.front().median).c_str(),
        with_commas(FRAME_INSTRUCTION_GOAL).c_str(), ratio, over == 0 ? "met" : "missed", over,
        stages.size());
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
    const std::vector<StageCount> stages = count_every_stage();
    costliest_position = stages.empty() ? slowest_stage() : stages.front().position;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report_frame_instructions(stages);
    return 0;
}
