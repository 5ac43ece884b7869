/*
 * Makes sound in integer and fixed-point maths, so the same calls give the same samples on any
 * machine. A Voice keeps its pitch as log2 of milli-hertz in Q16. Each call to next_voice_sample
 * turns that pitch into a 32-bit phase increment through exp2_q16, moves the phase on, shapes the
 * wave from the phase, and steps any glide. add_voice and add_decaying sum such voices into a
 * 32-bit mix. One of the three *_to_pcm functions then brings the mix to 16 bits, and encode_wav
 * puts a RIFF header before it.
 */
#include "synth.h"

#include <algorithm>
#include <array>

namespace {

// A quarter turn of the sine in Q30, from a Taylor series in fixed point (x up to pi/2,
// terms to x^13: far below one Q15 step).
int64_t quarter_sine_q30(int step, int quarter) {
    const int64_t half_pi_q30 = 1686629713;  // pi/2 * 2^30
    // Maps step 0..quarter linearly onto an angle of 0..pi/2 in Q30.
    int64_t x = half_pi_q30 * step / quarter;
    int64_t x2 = x * x >> 30;
    int64_t term = x;
    int64_t sum = x;
    // Each term is the previous one times -x^2/(n(n+1)): n = 2 gives -x^3/6, and n = 12 reaches
    // x^13/13!.
    for (int n = 2; n <= 12; n += 2) {
        term = -(term * x2 >> 30) / (int64_t(n) * (n + 1));
        sum += term;
    }
    return sum;
}

struct SineTable {
    std::array<int16_t, SINE_STEPS> v{};
    SineTable() {
        const int quarter = SINE_STEPS / 4;
        // The loop includes i == quarter so that the peak lands at v[SINE_STEPS / 4]; each value
        // is also mirrored to v[SINE_STEPS / 2 - i] for the falling second quarter.
        for (int i = 0; i <= quarter; i++) {
            int64_t q30 = quarter_sine_q30(i, quarter);
            // Rounds Q30 to Q15 by adding half of the dropped 2^15 before shifting.
            int s = int((q30 + (1 << 14)) >> 15);
            // sin(pi/2) rounds to 32768, which does not fit in int16_t.
            if (s > 32767) s = 32767;
            if (i < quarter) v[i] = int16_t(s);
            if (i > 0) v[SINE_STEPS / 2 - i] = int16_t(s);
        }
        // The second half turn is the first one negated, so v[2048] = -v[0] = 0.
        for (int i = 0; i < SINE_STEPS / 2; i++) v[SINE_STEPS / 2 + i] = int16_t(-v[i]);
    }
};

const SineTable& sine_table_q15() {
    static const SineTable table;
    return table;
}

uint64_t isqrt64(uint64_t n) {
    // Digit-by-digit floor square root: bit starts at the highest power of four not above n.
    uint64_t r = 0, bit = uint64_t(1) << 62;
    while (bit > n) bit >>= 2;
    while (bit) {
        if (n >= r + bit) {
            n -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return r;
}

// 2^(2^-k) in Q30 for k = 1..16, by repeated square roots.
struct RootTable {
    std::array<uint64_t, 17> v{};
    RootTable() {
        v[0] = uint64_t(2) << 30;
        // Shifting the Q30 value to Q60 makes its square root Q30 again; v[1] = floor(2^30.5) =
        // 1518500249.
        for (int k = 1; k <= 16; k++) v[k] = isqrt64(v[k - 1] << 30);
    }
};

const RootTable& root_table() {
    static const RootTable table;
    return table;
}

}  // namespace

int sine_q15(int step) {
    // Masking works as modulo because SINE_STEPS is a power of two; the unsigned cast makes step
    // -1 index 4095.
    return sine_table_q15().v[unsigned(step) & (SINE_STEPS - 1)];
}

int64_t exp2_q16(int64_t pitch_q16) {
    int64_t whole = pitch_q16 >> 16;  // arithmetic: floor
    int frac = int(pitch_q16 & 0xFFFF);
    uint64_t m = uint64_t(1) << 30;
    // Fraction bit 15 multiplies by v[1] = 2^(1/2), bit 14 by 2^(1/4), and so on.
    for (int k = 1; k <= 16; k++)
        if (frac & (1 << (16 - k))) m = m * root_table().v[k] >> 30;
    // m in [1, 2) as Q30; the result is m * 2^whole in Q16.
    int shift = int(whole) - 14;
    // Q30 to Q16 is a shift of 14, then times 2^whole; pitch 1.5 (0x18000) gives sqrt(2) Q30 >>
    // 13, about 2.83 in Q16.
    return shift >= 0 ? int64_t(m << shift) : int64_t(m >> -shift);
}

int64_t log2_q16(uint64_t x) {
    // Zero gives the same result as one.
    if (x == 0) return 0;
    int whole = 63;
    while (!(x >> whole)) whole--;
    // Mantissa in [1, 2) as Q30.
    uint64_t m = whole >= 30 ? x >> (whole - 30) : x << (30 - whole);
    int64_t result = int64_t(whole) << 16;
    // Squaring doubles the log of m; whenever m reaches 2 that fraction bit is 1 and m is halved.
    // For x = 3, m = 1.5 squares to 2.25, so bit 15 is set.
    for (int bit = 15; bit >= 0; bit--) {
        m = m * m >> 30;
        if (m >= (uint64_t(2) << 30)) {
            m >>= 1;
            result |= int64_t(1) << bit;
        }
    }
    return result;
}

Voice make_voice(Wave wave, int start_mhz, int end_mhz, int glide_samples, int rate) {
    Voice v;
    v.wave = wave;
    v.rate = rate;
    // Non-positive frequencies are treated as 1 mHz, whose log is 0.
    v.pitch_q16 = log2_q16(uint64_t(start_mhz > 0 ? start_mhz : 1));
    int64_t end = log2_q16(uint64_t(end_mhz > 0 ? end_mhz : 1));
    v.glide = glide_samples > 0 ? glide_samples : 0;
    // Truncating division leaves the pitch short of end by the remainder, which is under glide Q16
    // units.
    v.step_q16 = v.glide ? (end - v.pitch_q16) / v.glide : 0;
    // With no glide the voice starts at the end pitch.
    if (!v.glide) v.pitch_q16 = end;
    return v;
}

int next_voice_sample(Voice& v, Prng& rng) {
    int64_t pitch = v.pitch_q16;
    if (v.vibrato_depth) {
        // Advances by vibrato_mhz / (rate * 1000) of a 2^32 turn; its top 12 bits index the sine
        // table.
        v.vibrato_phase += uint32_t((int64_t(v.vibrato_mhz) << 32) / (int64_t(v.rate) * 1000));
        pitch += int64_t(v.vibrato_depth) * sine_q15(int(v.vibrato_phase >> 20)) >> 15;
    }
    int64_t mhz_q16 = exp2_q16(pitch);
    // mHz in Q16 shifted by 16 is mHz * 2^32; dividing by rate * 1000 gives turns per sample in
    // 2^32 units. For 440 Hz at 22050, that is about 85.7 million.
    uint32_t inc = uint32_t((mhz_q16 << 16) / (int64_t(v.rate) * 1000));
    // Each wave reads the phase before this step, so the first sample sits at phase 0.
    uint32_t before = v.phase;
    v.phase += inc;
    if (v.glide > 0) {
        v.pitch_q16 += v.step_q16;
        v.glide--;
    }
    switch (v.wave) {
        case WAVE_SINE:
            return sine_q15(int(before >> 20));
        case WAVE_SQUARE:
            // The top 15 bits of the phase are a Q15 fraction of the turn, compared with duty.
            return (before >> 17) < uint32_t(v.duty) ? 24000 : -24000;
        case WAVE_TRIANGLE: {
            int t = int(before >> 16);  // 0..65535
            // Rises from -32767 to 32767 over the first half turn, then falls.
            return t < 32768 ? t * 2 - 32768 + 1 : 32767 - (t - 32768) * 2;
        }
        case WAVE_SAW:
            return int(before >> 16) - 32768;
        case WAVE_NOISE:
            // A new value comes at each phase wrap, or on every sample when the increment is zero.
            if (v.phase < before || inc == 0) v.held = int(prng_next(rng) & 0xFFFF) - 32768;
            return v.held;
    }
    return 0;
}

void add_voice(std::vector<int32_t>& mix, int start, int length, Voice v, Prng& rng,
               const std::vector<EnvPoint>& env, int gain_q15) {
    // v is a copy, so the caller's voice is not advanced; writing stops at the end of mix.
    for (int i = 0; i < length && start + i < int(mix.size()); i++) {
        int s = next_voice_sample(v, rng);
        mix[size_t(start + i)] += int32_t(int64_t(s) * env_value(env, i) / Q15 * gain_q15 / Q15);
    }
}

void add_decaying(std::vector<int32_t>& mix, int start, int length, Voice v, Prng& rng, int attack,
                  int half_life, int gain_q15) {
    for (int i = 0; i < length && start + i < int(mix.size()); i++) {
        int s = next_voice_sample(v, rng);
        int level = decay_q15(i, half_life);
        // Ramps linearly from 0 over attack samples; an attack of 0 skips the ramp.
        if (i < attack) level = int(int64_t(level) * i / attack);
        mix[size_t(start + i)] += int32_t(int64_t(s) * level / Q15 * gain_q15 / Q15);
    }
}

int env_value(const std::vector<EnvPoint>& env, int sample) {
    if (env.empty()) return Q15;
    // Before the first point its level holds. For points (0,0) and (100,32768), sample 25 gives
    // 8192.
    if (sample <= env.front().at) return env.front().level;
    for (size_t i = 1; i < env.size(); i++) {
        const EnvPoint& a = env[i - 1];
        const EnvPoint& b = env[i];
        if (sample < b.at) {
            int span = b.at - a.at;
            // Points sharing one sample jump straight to the later level.
            if (span <= 0) return b.level;
            return a.level + int(int64_t(b.level - a.level) * (sample - a.at) / span);
        }
    }
    return env.back().level;
}

int decay_q15(int sample, int half_life) {
    if (half_life <= 0) return 0;
    // Minus sample / half_life octaves in Q16; sample == half_life gives half level, 16384.
    int64_t pitch = -(int64_t(sample) << 16) / half_life;
    // Past 30 halvings the level is taken as silent.
    if (pitch < -(int64_t(30) << 16)) return 0;
    return int((exp2_q16(pitch) * Q15) >> 16);
}

int run_low_pass(LowPass& f, int x) {
    // y is the output in Q16, moving k_q16 / 65536 of the way towards x each sample.
    f.y += (int64_t(x) * 65536 - f.y) * f.k_q16 >> 16;
    return int(f.y >> 16);
}

BandPass make_band_pass(int centre_hz, int damp_q15, int rate) {
    BandPass f;
    // f = 2 sin(pi * fc / fs)
    f.f_q15 = 2 * sine_q15(int(int64_t(centre_hz) * SINE_STEPS / (2 * int64_t(rate))));
    f.damp_q15 = damp_q15;
    return f;
}

int run_band_pass(BandPass& f, int x) {
    // The order matters: low uses the old band, high uses the new low, and band uses that high.
    f.low += f.f_q15 * f.band >> 15;
    int64_t high = int64_t(x) - f.low - (f.damp_q15 * f.band >> 15);
    f.band += f.f_q15 * high >> 15;
    return int(f.band);
}

static int16_t clip16(int64_t v) {
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return int16_t(v);
}

std::vector<int16_t> clip_to_pcm(const std::vector<int32_t>& mix, int gain_percent) {
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); i++) out[i] = clip16(int64_t(mix[i]) * gain_percent / 100);
    return out;
}

std::vector<int16_t> normalise_to_pcm(const std::vector<int32_t>& mix, int peak) {
    // Starting at 1 avoids dividing by zero, so a silent mix stays silent.
    int64_t loudest = 1;
    for (int32_t s : mix)
        loudest =
            s < 0 ? (-int64_t(s) > loudest ? -int64_t(s) : loudest) : (s > loudest ? s : loudest);
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); i++) out[i] = clip16(int64_t(mix[i]) * peak / loudest);
    return out;
}

static int64_t isqrt64(int64_t v) {
    if (v <= 0) return 0;
    int64_t x = v, y = (x + 1) / 2;
    while (y < x) {
        x = y;
        y = (x + v / x) / 2;
    }
    return x;
}

std::vector<int16_t> loudness_to_pcm(const std::vector<int32_t>& mix, int loudness, int ceiling) {
    const size_t n = mix.size();
    // 50 ms is 1102 samples at 22050, cut to the mix length and kept at least 1.
    const size_t window = std::max<size_t>(1, std::min<size_t>(n, SYNTH_RATE / 20));
    int64_t loudest = 1;
    // Windows overlap by half; an empty mix runs none and keeps rms at 1.
    for (size_t at = 0; at + window <= n; at += std::max<size_t>(1, window / 2)) {
        int64_t energy = 0;
        for (size_t i = at; i < at + window; i++) energy += int64_t(mix[i]) * mix[i];
        loudest = std::max(loudest, energy / int64_t(window));
    }
    const int64_t rms = std::max<int64_t>(1, isqrt64(loudest));
    const int64_t knee = int64_t(ceiling) * 3 / 4, room = ceiling - knee;
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; i++) {
        // Scales so the loudest window's RMS equals loudness.
        int64_t v = int64_t(mix[i]) * loudness / rms;
        int64_t a = v < 0 ? -v : v;
        // Above the knee the level bends towards the ceiling and never reaches it.
        if (a > knee) a = knee + (a - knee) * room / (a - knee + room);
        out[i] = clip16(v < 0 ? -a : a);
    }
    return out;
}

static void put_u32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i)));
}
static void put_u16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
static void put_tag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; i++) b.push_back(uint8_t(tag[i]));
}

std::vector<uint8_t> encode_wav(const std::vector<int16_t>& samples, int rate) {
    uint32_t data_size = uint32_t(samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + data_size);
    put_tag(b, "RIFF");
    // The RIFF size counts everything after this field: the 36 header bytes plus the data.
    put_u32(b, 36 + data_size);
    put_tag(b, "WAVE");
    put_tag(b, "fmt ");
    put_u32(b, 16);
    put_u16(b, 1);  // PCM
    put_u16(b, 1);  // mono
    put_u32(b, uint32_t(rate));
    // Byte rate of 16-bit mono: two bytes per sample.
    put_u32(b, uint32_t(rate) * 2);
    put_u16(b, 2);   // block align
    put_u16(b, 16);  // bits per sample
    put_tag(b, "data");
    put_u32(b, data_size);
    // Each sample's two's-complement bits are written little-endian.
    for (int16_t s : samples) put_u16(b, uint16_t(s));
    return b;
}
