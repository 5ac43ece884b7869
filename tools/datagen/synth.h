// The sound toolkit of the data-set generator: oscillators, sweeps, noise, envelopes and
// filters in integer and fixed-point maths, so the same calls always give the same samples.
//
//   Voice v = make_voice(WAVE_SQUARE, 300000, 900000, SYNTH_RATE * 150 / 1000);  // mHz sweep
//   std::vector<int32_t> mix(n);                       // 32-bit mix buffer, one value a sample
//   for (int i = 0; i < n; i++) mix[i] += next_voice_sample(v, rng) * env_value(env, i) >> 15;
//   std::vector<uint8_t> wav = encode_wav(clip_to_pcm(mix, 100));   // RIFF PCM, 16-bit mono
//
// Samples are Q15 (-32768..32767 full scale); envelopes and gains are Q15 as well.
#pragma once
#include <cstdint>
#include <vector>

#include "canvas.h"

constexpr int SYNTH_RATE = 22050;  // the sound effects' sample rate
constexpr int SINE_STEPS = 4096;   // one turn of the sine table
constexpr int Q15 = 32768;

// sin(2 pi * step / SINE_STEPS) in Q15 (step taken modulo SINE_STEPS).
int sine_q15(int step);

enum Wave { WAVE_SINE, WAVE_SQUARE, WAVE_TRIANGLE, WAVE_SAW, WAVE_NOISE };

// 2 to the power pitch / 65536, in Q16 (pitch between -30 and +30 octaves).
int64_t exp2_q16(int64_t pitch_q16);
// log2 of a positive integer, in Q16.
int64_t log2_q16(uint64_t x);

// One oscillator: a 32-bit phase accumulator whose frequency slides exponentially from
// start to end (milli-hertz) over `glide` samples, then stays.
struct Voice {
    Wave wave = WAVE_SINE;
    uint32_t phase = 0;
    int64_t pitch_q16 = 0;  // log2 of the frequency in mHz, Q16
    int64_t step_q16 = 0;   // pitch change per sample while gliding
    int glide = 0;          // samples of glide left
    int duty = Q15 / 2;     // square: part of the turn spent high, Q15
    int held = 0;           // noise: current value, renewed at every phase wrap
    int rate = SYNTH_RATE;  // samples per second
    int vibrato_depth = 0;  // pitch swing, Q16 octaves
    int vibrato_mhz = 0;    // vibrato speed
    uint32_t vibrato_phase = 0;
};
Voice make_voice(Wave wave, int start_mhz, int end_mhz, int glide_samples, int rate = SYNTH_RATE);
// The next sample in Q15. Noise takes a new random value every period of the frequency.
int next_voice_sample(Voice& v, Prng& rng);

// A piecewise-linear envelope: points of (sample, level Q15); holds the last level.
struct EnvPoint {
    int at;
    int level;
};
int env_value(const std::vector<EnvPoint>& env, int sample);
// Adds `length` samples of a voice to mix from `start`: shaped by an envelope (add_voice,
// empty = full level) or by an exponential decay with a short linear attack (add_decaying).
void add_voice(std::vector<int32_t>& mix, int start, int length, Voice v, Prng& rng,
               const std::vector<EnvPoint>& env, int gain_q15);
void add_decaying(std::vector<int32_t>& mix, int start, int length, Voice v, Prng& rng, int attack,
                  int half_life, int gain_q15);

// Exponential decay: Q15 level after `sample` samples, halving every `half_life` samples.
int decay_q15(int sample, int half_life);

// One-pole low-pass; cutoff as a Q16 coefficient (65536 passes everything).
struct LowPass {
    int64_t y = 0;
    int k_q16 = 65536;
};
int run_low_pass(LowPass& f, int x);
// A resonant band-pass (state-variable filter) around centre_hz with the given damping
// (Q15; smaller rings longer).
struct BandPass {
    int64_t low = 0, band = 0;
    int f_q15 = 0, damp_q15 = Q15;
};
BandPass make_band_pass(int centre_hz, int damp_q15, int rate = SYNTH_RATE);
int run_band_pass(BandPass& f, int x);

// Q15 samples scaled by gain percent, clipped to 16 bits.
std::vector<int16_t> clip_to_pcm(const std::vector<int32_t>& mix, int gain_percent);
// Scales so that the loudest sample reaches peak (Q15) and clips to 16 bits.
std::vector<int16_t> normalise_to_pcm(const std::vector<int32_t>& mix, int peak);
// Scales so that the loudest 50 ms reach an RMS of `loudness` (Q15), then bends every sample
// above three quarters of `ceiling` softly towards it: loud by loudness, never clipping.
std::vector<int16_t> loudness_to_pcm(const std::vector<int32_t>& mix, int loudness, int ceiling);
// RIFF PCM: 16-bit little-endian, mono, at the given rate.
std::vector<uint8_t> encode_wav(const std::vector<int16_t>& samples, int rate = SYNTH_RATE);
