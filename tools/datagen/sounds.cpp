// The thirteen sound effects, synthesised from oscillators, sweeps, noise and envelopes.
#include <algorithm>
#include <string>

#include "dataset.h"
#include "synth.h"

namespace {

constexpr int ms(int milliseconds) {
    return milliseconds * SYNTH_RATE / 1000;
}

// Frequencies in milli-hertz.
constexpr int hz(int h) {
    return h * 1000;
}

std::vector<int32_t> make_jump() {
    Prng rng{101};
    std::vector<int32_t> mix(static_cast<size_t>(ms(190)));
    Voice lead = make_voice(WAVE_SQUARE, hz(260), hz(880), ms(130));
    lead.duty = Q15 / 4;
    Voice body = make_voice(WAVE_SINE, hz(130), hz(440), ms(130));
    std::vector<EnvPoint> env = {{0, 0}, {ms(4), Q15}, {ms(90), Q15 * 3 / 4}, {ms(190), 0}};
    add_voice(mix, 0, ms(190), lead, rng, env, Q15 / 2);
    add_voice(mix, 0, ms(190), body, rng, env, Q15 / 2);
    LowPass lp{0, 30000};
    for (int32_t& s : mix) s = run_low_pass(lp, s);
    return mix;
}

// A sparkling two-note chime.
std::vector<int32_t> make_star() {
    Prng rng{102};
    std::vector<int32_t> mix(static_cast<size_t>(ms(420)));
    const int notes[3] = {1318510, 1975530, 2637020};  // E6, B6, E7
    for (int n = 0; n < 3; n++) {
        int at = ms(55) * n;
        int len = ms(420) - at;
        add_decaying(mix, at, len, make_voice(WAVE_SINE, notes[n], notes[n], 0), rng, ms(2), ms(70),
                     Q15 / 2);
        add_decaying(mix, at, len, make_voice(WAVE_SINE, notes[n] * 3, notes[n] * 3, 0), rng, ms(1),
                     ms(20), Q15 / 8);
    }
    return mix;
}

// A springy bounce: down, then up again.
std::vector<int32_t> make_shbounce() {
    Prng rng{103};
    std::vector<int32_t> mix(static_cast<size_t>(ms(130)));
    add_voice(mix, 0, ms(30), make_voice(WAVE_TRIANGLE, hz(1100), hz(350), ms(30)), rng,
              {{0, 0}, {ms(2), Q15}, {ms(30), Q15 * 2 / 3}}, Q15 * 3 / 4);
    add_decaying(mix, ms(30), ms(100), make_voice(WAVE_TRIANGLE, hz(350), hz(950), ms(70)), rng,
                 ms(1), ms(30), Q15 / 2);
    return mix;
}

// A dry clock tick, well under a twentieth of a second.
std::vector<int32_t> make_tick() {
    Prng rng{104};
    std::vector<int32_t> mix(static_cast<size_t>(ms(35)));
    add_decaying(mix, 0, ms(35), make_voice(WAVE_SINE, hz(2400), hz(1800), ms(10)), rng, 8, ms(4),
                 Q15 * 3 / 4);
    add_decaying(mix, 0, ms(6), make_voice(WAVE_NOISE, hz(11000), hz(11000), 0), rng, 2, ms(1),
                 Q15 / 3);
    return mix;
}

// A bubble pop: a fast upward chirp with a soft puff of air.
std::vector<int32_t> make_pop() {
    Prng rng{105};
    std::vector<int32_t> mix(static_cast<size_t>(ms(120)));
    add_decaying(mix, 0, ms(120), make_voice(WAVE_SINE, hz(220), hz(1500), ms(45)), rng, ms(2),
                 ms(25), Q15);
    std::vector<int32_t> puff(mix.size());
    add_decaying(puff, 0, ms(30), make_voice(WAVE_NOISE, hz(8000), hz(8000), 0), rng, 4, ms(6),
                 Q15 / 3);
    LowPass lp{0, 20000};
    for (size_t i = 0; i < mix.size(); i++) mix[i] += run_low_pass(lp, puff[i]);
    return mix;
}

// Bricks breaking: a crunchy noise burst with falling debris clicks.
std::vector<int32_t> make_smash() {
    Prng rng{106};
    const int n = ms(450);
    std::vector<int32_t> mix(static_cast<size_t>(n));
    std::vector<int32_t> burst(static_cast<size_t>(n));
    add_decaying(burst, 0, n, make_voice(WAVE_NOISE, hz(9000), hz(2500), ms(200)), rng, 20, ms(60),
                 Q15);
    add_decaying(burst, 0, ms(200), make_voice(WAVE_NOISE, hz(1400), hz(300), ms(150)), rng, 10,
                 ms(45), Q15 * 2 / 3);
    LowPass lp{0, 36000};
    for (int i = 0; i < n; i++) mix[size_t(i)] = run_low_pass(lp, burst[size_t(i)]);
    // Debris: short ringing knocks at scattered times.
    for (int k = 0; k < 9; k++) {
        int at = ms(40) + prng_range(rng, 0, ms(330));
        int f = hz(prng_range(rng, 700, 2200));
        BandPass bp = make_band_pass(f / 1000, Q15 / 6);
        std::vector<int32_t> knock(static_cast<size_t>(ms(40)));
        add_decaying(knock, 0, ms(3), make_voice(WAVE_NOISE, hz(10000), hz(10000), 0), rng, 1,
                     ms(1), Q15 / 2);
        int gain = Q15 * (9 - k) / 14;
        for (int i = 0; i < ms(40) && at + i < n; i++)
            mix[size_t(at + i)] +=
                int32_t(int64_t(run_band_pass(bp, knock[size_t(i)])) * gain / Q15);
    }
    return mix;
}

// A short cry: a bright voice falling in pitch through two vowel resonances.
std::vector<int32_t> make_screamshort() {
    Prng rng{107};
    const int n = ms(340);
    std::vector<int32_t> source(static_cast<size_t>(n));
    Voice glottis = make_voice(WAVE_SAW, hz(760), hz(520), ms(300));
    glottis.vibrato_depth = 65536 / 40;
    glottis.vibrato_mhz = hz(13);
    std::vector<EnvPoint> env = {{0, 0}, {ms(20), Q15}, {ms(200), Q15 * 4 / 5}, {ms(340), 0}};
    add_voice(source, 0, n, glottis, rng, env, Q15 / 2);
    add_voice(source, 0, n, make_voice(WAVE_NOISE, hz(9000), hz(9000), 0), rng, env, Q15 / 12);
    BandPass f1 = make_band_pass(900, Q15 / 4);
    BandPass f2 = make_band_pass(1500, Q15 / 4);
    BandPass f3 = make_band_pass(2900, Q15 / 3);
    std::vector<int32_t> mix(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        int x = source[size_t(i)];
        mix[size_t(i)] =
            run_band_pass(f1, x) + run_band_pass(f2, x) * 2 / 3 + run_band_pass(f3, x) / 4 + x / 8;
    }
    return mix;
}

// A friendly two-note confirmation.
std::vector<int32_t> make_menusound3() {
    Prng rng{108};
    std::vector<int32_t> mix(static_cast<size_t>(ms(170)));
    const int notes[2] = {783990, 1046500};  // G5, C6
    for (int k = 0; k < 2; k++) {
        Voice v = make_voice(WAVE_SQUARE, notes[k], notes[k], 0);
        add_decaying(mix, ms(60) * k, ms(110), v, rng, ms(2), ms(35), Q15 / 2);
        add_decaying(mix, ms(60) * k, ms(110), make_voice(WAVE_SINE, notes[k], notes[k], 0), rng,
                     ms(2), ms(50), Q15 / 2);
    }
    LowPass lp{0, 26000};
    for (int32_t& s : mix) s = run_low_pass(lp, s);
    return mix;
}

// A rising major arpeggio whose last note rings with vibrato.
std::vector<int32_t> make_upgrade() {
    Prng rng{109};
    const int n = ms(640);
    std::vector<int32_t> mix(static_cast<size_t>(n));
    const int notes[6] = {523250, 659260, 783990, 1046500, 1318510, 1567980};  // C5 E5 G5 C6 E6 G6
    for (int k = 0; k < 6; k++) {
        int at = ms(55) * k;
        int len = k == 5 ? n - at : ms(90);
        Voice sq = make_voice(WAVE_SQUARE, notes[k], notes[k], 0);
        sq.duty = Q15 / 4;
        Voice sine = make_voice(WAVE_SINE, notes[k], notes[k], 0);
        if (k == 5) {
            sq.vibrato_depth = sine.vibrato_depth = 65536 / 60;
            sq.vibrato_mhz = sine.vibrato_mhz = hz(7);
        }
        int half = k == 5 ? ms(110) : ms(40);
        add_decaying(mix, at, len, sq, rng, ms(2), half, Q15 / 3);
        add_decaying(mix, at, len, sine, rng, ms(2), half, Q15 / 2);
    }
    LowPass lp{0, 30000};
    for (int32_t& s : mix) s = run_low_pass(lp, s);
    return mix;
}

// A deep bell: inharmonic partials over a low hum, each dying away at its own rate.
std::vector<int32_t> make_deepbell() {
    Prng rng{110};
    const int n = ms(2200);
    std::vector<int32_t> mix(static_cast<size_t>(n));
    const int base_mhz = hz(98);  // G2
    struct Partial {
        int ratio_permille, half_life_ms, gain_q15;
    };
    const Partial partials[] = {{500, 900, Q15 / 3},  {1000, 700, Q15 / 2}, {1190, 500, Q15 / 4},
                                {1500, 400, Q15 / 5}, {2000, 450, Q15 / 4}, {2520, 250, Q15 / 6},
                                {2660, 220, Q15 / 7}, {3010, 180, Q15 / 8}, {4230, 90, Q15 / 10}};
    for (const Partial& p : partials) {
        int f = int(int64_t(base_mhz) * p.ratio_permille / 1000);
        add_decaying(mix, 0, n, make_voice(WAVE_SINE, f, f, 0), rng, ms(3), ms(p.half_life_ms),
                     p.gain_q15);
    }
    std::vector<int32_t> strike(static_cast<size_t>(ms(20)));
    add_decaying(strike, 0, ms(20), make_voice(WAVE_NOISE, hz(6000), hz(6000), 0), rng, 2, ms(3),
                 Q15 / 4);
    LowPass lp{0, 16000};
    for (size_t i = 0; i < strike.size(); i++) mix[i] += run_low_pass(lp, strike[i]);
    // The last tenth fades to silence.
    for (int i = n * 9 / 10; i < n; i++)
        mix[size_t(i)] = int32_t(int64_t(mix[size_t(i)]) * (n - i) / (n / 10));
    return mix;
}

// Thunder: a sharp crack, then a rolling rumble that swells and fades.
std::vector<int32_t> make_thunder6() {
    Prng rng{111};
    const int n = ms(2400);
    std::vector<int32_t> noise(static_cast<size_t>(n));
    add_voice(noise, 0, n, make_voice(WAVE_NOISE, hz(22050), hz(22050), 0), rng, {}, Q15);
    std::vector<int32_t> mix(static_cast<size_t>(n));
    LowPass crack{0, 40000};
    LowPass rumble1{0, 1400};
    LowPass rumble2{0, 3000};
    // Swells of the rumble: random bumps over a slow decay.
    std::vector<EnvPoint> swell = {{0, Q15 / 3}};
    int at = 0;
    while (at < n) {
        at += ms(prng_range(rng, 90, 260));
        swell.push_back({at, prng_range(rng, Q15 / 3, Q15)});
    }
    for (int i = 0; i < n; i++) {
        int x = noise[size_t(i)];
        int c = run_low_pass(crack, x);
        int crack_level = i < ms(4) ? Q15 * i / ms(4) : decay_q15(i - ms(4), ms(45));
        int r = run_low_pass(rumble2, run_low_pass(rumble1, x)) * 6;
        int rumble_level = int(int64_t(env_value(swell, i)) * decay_q15(i, ms(700)) / Q15);
        if (i < ms(60)) rumble_level = int(int64_t(rumble_level) * i / ms(60));
        mix[size_t(i)] =
            int32_t(int64_t(c) * crack_level / Q15 * 2 / 3 + int64_t(r) * rumble_level / Q15);
    }
    for (int i = n * 4 / 5; i < n; i++)
        mix[size_t(i)] = int32_t(int64_t(mix[size_t(i)]) * (n - i) / (n / 5));
    return mix;
}

// A laser-like shot: a falling zap over a puff of noise.
std::vector<int32_t> make_shoot() {
    Prng rng{112};
    const int n = ms(170);
    std::vector<int32_t> mix(static_cast<size_t>(n));
    add_decaying(mix, 0, n, make_voice(WAVE_SQUARE, hz(1900), hz(240), ms(150)), rng, ms(1), ms(55),
                 Q15 / 2);
    add_decaying(mix, 0, n, make_voice(WAVE_SAW, hz(1420), hz(180), ms(150)), rng, ms(1), ms(40),
                 Q15 / 4);
    std::vector<int32_t> puff(static_cast<size_t>(n));
    add_decaying(puff, 0, ms(60), make_voice(WAVE_NOISE, hz(12000), hz(3000), ms(60)), rng, 4,
                 ms(12), Q15 / 3);
    LowPass lp{0, 28000};
    for (int i = 0; i < n; i++) mix[size_t(i)] = run_low_pass(lp, mix[size_t(i)] + puff[size_t(i)]);
    return mix;
}

// A light blip for moving the menu cursor.
std::vector<int32_t> make_menuitemchange() {
    Prng rng{113};
    std::vector<int32_t> mix(static_cast<size_t>(ms(55)));
    Voice v = make_voice(WAVE_SQUARE, hz(1320), hz(1320), 0);
    add_decaying(mix, 0, ms(55), v, rng, ms(1), ms(12), Q15 / 2);
    add_decaying(mix, 0, ms(55), make_voice(WAVE_SINE, hz(660), hz(660), 0), rng, ms(1), ms(15),
                 Q15 / 2);
    LowPass lp{0, 24000};
    for (int32_t& s : mix) s = run_low_pass(lp, s);
    return mix;
}

struct SoundRecipe {
    const char* name;
    std::vector<int32_t> (*make)();
    int loudness;  // RMS of its loudest 50 ms after normalising (Q15)
};

// Every effect peaks just under full scale through the limiter, so at the game's default
// sound volume it stands over the songs; the menu blips are a little softer.
constexpr int EFFECT_CEILING = 32000;

// In the game's order of sound numbers.
const SoundRecipe sound_recipes[13] = {
    {"jump", make_jump, 20000},
    {"star", make_star, 20000},
    {"shbounce", make_shbounce, 20000},
    {"tick", make_tick, 18000},
    {"pop", make_pop, 20000},
    {"smash", make_smash, 20000},
    {"screamshort", make_screamshort, 20000},
    {"menusound3", make_menusound3, 18000},
    {"upgrade", make_upgrade, 20000},
    {"deepbell", make_deepbell, 20000},
    {"thunder6", make_thunder6, 20000},
    {"shoot", make_shoot, 20000},
    {"menuitemchange", make_menuitemchange, 18000},
};

}  // namespace

std::vector<ZdaEntry> make_sound_entries() {
    std::vector<ZdaEntry> entries;
    for (const SoundRecipe& r : sound_recipes) {
        std::vector<int16_t> pcm = loudness_to_pcm(r.make(), r.loudness, EFFECT_CEILING);
        // The last few milliseconds fade out, so no effect ends on a click.
        int n = int(pcm.size()), fade = std::min(n / 4, ms(5));
        for (int i = n - fade; i < n; i++)
            pcm[size_t(i)] = int16_t(pcm[size_t(i)] * (n - i) / (fade + 1));
        entries.push_back({std::string(r.name) + ".wav", encode_wav(pcm)});
    }
    return entries;
}
