// The 2x presenters on a game-like 320x240 frame: each one's time per frame, then, after the
// run, its time as a multiple of plain doubling at 16 bits measured in the same run, beside
// the goal. The portable code is measured as well: it has no goals of its own, but the AVX2
// code of each presenter must be no slower than it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/video.h"

namespace {

// Pads each output row as SDL may, so the presenters run with real pitches.
constexpr int SOURCE_PADDING = 0;
constexpr int OUTPUT_PADDING = 64;

void put_pixel(std::vector<uint8_t>& frame, int pitch, int bpp, int x, int y, uint32_t rgb) {
    const uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    uint8_t* p = frame.data() + y * pitch + x * bpp;
    if (bpp == 2) {
        const uint16_t v = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
        std::memcpy(p, &v, 2);
    } else {
        p[0] = static_cast<uint8_t>(b);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(r);
    }
}

// A sky gradient, a few hills, a floor of textured 8x8 tiles with bricks on it and some
// sprite-sized spots: long runs of equal pixels broken by edges, as in a stage.
std::vector<uint8_t> make_game_frame(int bpp, int pitch) {
    std::vector<uint8_t> frame(static_cast<size_t>(pitch) * SCREEN_H, 0);
    for (int y = 0; y < SCREEN_H; y++) {
        for (int x = 0; x < SCREEN_W; x++) {
            uint32_t rgb = 0x3060C0 + (static_cast<uint32_t>(y / 12) << 8) + (y / 12);
            const int hill =
                150 + ((x * 7 / 5) % 60 < 30 ? (x * 7 / 5) % 30 : 30 - (x * 7 / 5) % 30);
            if (y > hill) rgb = 0x208030;
            if (y >= 200) {
                const int tx = x % 8, ty = y % 8;
                rgb = (tx == 0 || ty == 0) ? 0x402010 : ((tx + ty) % 5 == 0 ? 0x806040 : 0xA07850);
            }
            if (y >= 160 && y < 176 && x >= 96 && x < 160) {
                rgb = (x % 16 == 0 || y % 8 == 0) ? 0x502010 : 0xC04020;
            }
            const int sx = x % 80 - 30, sy = y - 180;
            if (sx >= 0 && sx < 24 && sy >= 0 && sy < 20 && ((sx ^ sy) & 3) != 0) {
                rgb = 0xF0D080 - static_cast<uint32_t>((sx + sy) % 7) * 0x101010;
            }
            put_pixel(frame, pitch, bpp, x, y, rgb);
        }
    }
    return frame;
}

enum Presenter { DOUBLED, SCALE2X, ANTIALIASED };

void run_presenter(benchmark::State& state, Presenter which, int bpp, int wide) {
    const int src_pitch = SCREEN_W * bpp + SOURCE_PADDING;
    const int dst_pitch = ZOOM_W * bpp + OUTPUT_PADDING;
    const std::vector<uint8_t> source = make_game_frame(bpp, src_pitch);
    std::vector<uint8_t> output(static_cast<size_t>(dst_pitch) * ZOOM_H);
    std::vector<uint32_t> work(ANTIALIAS_BUFFER_WORDS);
    const uint32_t mask = bpp == 2 ? antialias_mask(2, 11, 5, 0) : antialias_mask(3, 16, 8, 0);
    const int processor_wide = presenters_wide;
    presenters_wide = wide;
    for (auto _ : state) {
        switch (which) {
            case DOUBLED:
                double_pixels(source.data(), src_pitch, bpp, output.data(), dst_pitch);
                break;
            case SCALE2X:
                scale2x_pixels(source.data(), src_pitch, bpp, output.data(), dst_pitch);
                break;
            case ANTIALIASED:
                antialias_pixels(source.data(), src_pitch, bpp, mask, work.data(), output.data(),
                                 dst_pitch);
                break;
        }
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    presenters_wide = processor_wide;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

struct BenchCase {
    const char* name;
    Presenter which;
    int bpp;
    int wide;  // 1: the AVX2 code (only where the processor has it), 0: the portable code
    const char* baseline;  // plain doubling at 16 bits on the same code
    double goal;           // the most the ratio to the baseline may be; 0 for none
    const char* portable;  // the same presenter's portable code, where the AVX2 code differs
};

const BenchCase CASES[] = {
    // Plain doubling at 16 bits has one build: both of its lines run the same code.
    {"doubled16", DOUBLED, 2, 1, "doubled16", 0, nullptr},
    {"scale2x16", SCALE2X, 2, 1, "doubled16", 1.5, "portable/scale2x16"},
    {"antialiased16", ANTIALIASED, 2, 1, "doubled16", 1.5, "portable/antialiased16"},
    {"doubled24", DOUBLED, 3, 1, "doubled16", 2.0, "portable/doubled24"},
    {"antialiased24", ANTIALIASED, 3, 1, "doubled16", 3.0, "portable/antialiased24"},
    {"portable/doubled16", DOUBLED, 2, 0, "portable/doubled16", 0, nullptr},
    {"portable/scale2x16", SCALE2X, 2, 0, "portable/doubled16", 0, nullptr},
    {"portable/antialiased16", ANTIALIASED, 2, 0, "portable/doubled16", 0, nullptr},
    {"portable/doubled24", DOUBLED, 3, 0, "portable/doubled16", 0, nullptr},
    {"portable/antialiased24", ANTIALIASED, 3, 0, "portable/doubled16", 0, nullptr},
};

// Prints the usual table and keeps every run's processor time per frame for the summary (the
// presenters run on one thread; processor time stays steadier than wall time on a busy
// machine).
class SummaryReporter : public benchmark::ConsoleReporter {
   public:
    std::map<std::string, std::vector<double>> runs_ns;

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const double ns =
                run.GetAdjustedCPUTime() * (1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit));
            runs_ns[run.run_name.function_name].push_back(ns);
        }
    }
};

struct Figure {
    double best;
    double median;
};

Figure figure_of(std::vector<double> ns) {
    std::sort(ns.begin(), ns.end());
    const size_t n = ns.size();
    return {ns[0], n % 2 ? ns[n / 2] : (ns[n / 2 - 1] + ns[n / 2]) / 2};
}

}  // namespace

int main(int argc, char** argv) {
    const int processor_wide = presenters_wide;
    for (const BenchCase& c : CASES) {
        // Without AVX2 the wide cases would only repeat the portable ones.
        if (c.wide && !processor_wide) continue;
        benchmark::RegisterBenchmark(c.name, run_presenter, c.which, c.bpp, c.wide)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // One line per figure: the best processor time per frame, its ratio to plain doubling at
    // 16 bits of the same run and the goal; then the same for the median of the repetitions;
    // last, for the AVX2 code, its best time as a multiple of the portable code's.
    std::printf("\nprocessor time per 320x240 frame (%s code; best, then median of the runs)\n",
                processor_wide ? "AVX2" : "portable");
    for (const BenchCase& c : CASES) {
        const auto it = reporter.runs_ns.find(c.name);
        const auto base = reporter.runs_ns.find(c.baseline);
        if (it == reporter.runs_ns.end()) continue;
        const Figure f = figure_of(it->second);
        std::printf("%-24s %7.1f us", c.name, f.best / 1000);
        if (base == reporter.runs_ns.end()) {
            std::printf("\n");
            continue;
        }
        const Figure b = figure_of(base->second);
        const double ratio = f.best / b.best, median_ratio = f.median / b.median;
        if (c.goal > 0) {
            std::printf("  ratio %.2f (goal <= %.2f)  %-6s", ratio, c.goal,
                        ratio <= c.goal ? "ok" : "MISSED");
        } else {
            std::printf("  ratio %.2f %21s", ratio, "");
        }
        std::printf("  median %7.1f us  ratio %.2f", f.median / 1000, median_ratio);
        const auto portable =
            c.portable ? reporter.runs_ns.find(c.portable) : reporter.runs_ns.end();
        if (portable != reporter.runs_ns.end()) {
            const double against = f.best / figure_of(portable->second).best;
            std::printf("  vs portable %.2f (goal <= 1.00)  %s", against,
                        against <= 1.0 ? "ok" : "MISSED");
        }
        std::printf("\n");
    }
    return 0;
}
