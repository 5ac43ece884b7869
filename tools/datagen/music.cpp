// The songs: one small description per world (key, scale, tempo, motif, bass, arpeggio,
// drums) that a little composer turns into a tracker module, and four short jingles written
// out note by note. Every song shares one bank of single-cycle and noise instruments.
#include "music.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dataset.h"
#include "synth.h"
#include "xm_writer.h"

namespace {

enum Channel { CH_LEAD, CH_COUNTER, CH_ARP, CH_BASS, CH_PAD, CH_KICK, CH_SNARE, CH_HAT, CHANNELS };

constexpr int CYCLE = 128;               // samples in one cycle of a melodic instrument
constexpr int CYCLE_RELATIVE_NOTE = 24;  // 128-sample cycle: C-4 sounds at 261.3 Hz ...
constexpr int CYCLE_FINETUNE = 2;        // ... lifted to 261.6 Hz
constexpr int DRUM_RATE = 16726;         // drums play their samples at this rate on C-4
constexpr int DRUM_NOTE = xm_note(4, 0);
constexpr int ROWS_PER_BAR = 16;
constexpr int BARS = 4;
constexpr int PATTERN_ROWS = ROWS_PER_BAR * BARS;

[[noreturn]] void fail(const char* what, const char* detail) {
    std::fprintf(stderr, "datagen: %s: %s\n", what, detail);
    std::exit(1);
}

// ---- the instrument bank

// One cycle from harmonic amplitudes (per mille, harmonic 1 first).
std::vector<int16_t> single_cycle(const std::vector<int>& harmonics) {
    std::vector<int32_t> acc(CYCLE);
    for (size_t h = 0; h < harmonics.size(); h++)
        for (int i = 0; i < CYCLE; i++)
            acc[size_t(i)] += harmonics[h] * sine_q15(int(h + 1) * i * (SINE_STEPS / CYCLE)) / 64;
    return normalise_to_pcm(acc, 24000);
}

XmInstrument melodic(const char* name, const std::vector<int>& harmonics) {
    XmInstrument in;
    in.name = name;
    in.sample = single_cycle(harmonics);
    in.loop_start = 0;
    in.loop_length = CYCLE;
    in.relative_note = CYCLE_RELATIVE_NOTE;
    in.finetune = CYCLE_FINETUNE;
    return in;
}

// Held voices: a quick rise, a settle to the sustain level, a fade after the key-off.
XmInstrument held(const char* name, const std::vector<int>& harmonics, int attack, int fadeout) {
    XmInstrument in = melodic(name, harmonics);
    in.volume_envelope = {
        {0, 0}, {uint16_t(attack), 64}, {uint16_t(attack + 8), 52}, {uint16_t(attack + 40), 44}};
    in.sustain_point = 3;
    in.fadeout = fadeout;
    in.vibrato_sweep = 24;
    in.vibrato_depth = 3;
    in.vibrato_rate = 10;
    return in;
}

// Struck voices: loud at once, then dying away without a key-off.
XmInstrument struck(const char* name, const std::vector<int>& harmonics, int length) {
    XmInstrument in = melodic(name, harmonics);
    in.volume_envelope = {
        {0, 64}, {uint16_t(length / 12), 46}, {uint16_t(length / 3), 22}, {uint16_t(length), 0}};
    in.fadeout = 2500;  // a key-off damps it quickly
    return in;
}

std::vector<int16_t> drum_samples(const std::vector<int32_t>& mix) {
    return normalise_to_pcm(mix, 30000);
}

XmInstrument drum(const char* name, const std::vector<int32_t>& mix) {
    XmInstrument in;
    in.name = name;
    in.sample = drum_samples(mix);
    in.relative_note = 12;  // C-4 plays at 16726 samples per second
    return in;
}

constexpr int drum_ms(int ms) {
    return ms * DRUM_RATE / 1000;
}

// White noise with its lows taken away.
std::vector<int32_t> bright_noise(Prng& rng, int n, int attack, int half_life, int cut_q16) {
    std::vector<int32_t> raw(static_cast<size_t>(n));
    add_decaying(raw, 0, n, make_voice(WAVE_NOISE, 16000000, 16000000, 0, DRUM_RATE), rng, attack,
                 half_life, Q15);
    LowPass lp{0, cut_q16};
    for (int32_t& s : raw) s -= run_low_pass(lp, s);
    return raw;
}

XmInstrument make_kick() {
    Prng rng{201};
    int n = drum_ms(280);
    std::vector<int32_t> mix(static_cast<size_t>(n));
    add_decaying(mix, 0, n, make_voice(WAVE_SINE, 155000, 46000, drum_ms(80), DRUM_RATE), rng,
                 drum_ms(1), drum_ms(80), Q15);
    add_decaying(mix, 0, drum_ms(4), make_voice(WAVE_NOISE, 9000000, 9000000, 0, DRUM_RATE), rng, 1,
                 drum_ms(1), Q15 / 3);
    return drum("kick", mix);
}

XmInstrument make_snare() {
    Prng rng{202};
    int n = drum_ms(220);
    std::vector<int32_t> mix = bright_noise(rng, n, 8, drum_ms(45), 9000);
    add_decaying(mix, 0, n, make_voice(WAVE_TRIANGLE, 210000, 175000, drum_ms(30), DRUM_RATE), rng,
                 4, drum_ms(28), Q15 / 2);
    return drum("snare", mix);
}

XmInstrument make_hat() {
    Prng rng{203};
    return drum("hat", bright_noise(rng, drum_ms(60), 2, drum_ms(11), 30000));
}

XmInstrument make_shaker() {
    Prng rng{204};
    std::vector<int32_t> mix = bright_noise(rng, drum_ms(140), drum_ms(25), drum_ms(28), 26000);
    return drum("shaker", mix);
}

XmInstrument make_tom() {
    Prng rng{205};
    int n = drum_ms(300);
    std::vector<int32_t> mix(static_cast<size_t>(n));
    add_decaying(mix, 0, n, make_voice(WAVE_SINE, 240000, 150000, drum_ms(120), DRUM_RATE), rng,
                 drum_ms(1), drum_ms(70), Q15);
    add_decaying(mix, 0, drum_ms(10), make_voice(WAVE_NOISE, 6000000, 6000000, 0, DRUM_RATE), rng,
                 1, drum_ms(3), Q15 / 5);
    return drum("tom", mix);
}

XmInstrument make_crash() {
    Prng rng{206};
    std::vector<int32_t> mix = bright_noise(rng, drum_ms(1300), 6, drum_ms(260), 22000);
    int n = int(mix.size());
    for (int i = n * 3 / 4; i < n; i++)
        mix[size_t(i)] = int32_t(int64_t(mix[size_t(i)]) * (n - i) / (n / 4));
    return drum("crash", mix);
}

std::vector<XmInstrument> make_instrument_bank() {
    std::vector<XmInstrument> bank;
    bank.push_back(held("pulse", {707, 500, 236, 0, 141, 167, 101, 0, 79, 100, 64}, 2, 2400));
    bank.push_back(held("square", {1000, 0, 333, 0, 200, 0, 120, 0, 80, 0, 50}, 2, 2400));
    bank.push_back(
        held("brass", {1000, 500, 333, 250, 190, 150, 120, 95, 75, 60, 45, 35}, 4, 2000));
    bank.push_back(held("flute", {1000, 180, 60, 20}, 6, 1600));
    bank.push_back(struck("mallet", {1000, 0, 0, 220, 0, 0, 0, 0, 60}, 36));
    XmInstrument pad = held("pad", {1000, 600, 350, 300, 0, 150, 0, 120}, 24, 700);
    pad.vibrato_depth = 0;
    bank.push_back(pad);
    XmInstrument bass = struck("bass", {1000, 150, -111, 0, 40, 0, -20}, 120);
    bass.volume_envelope = {{0, 64}, {6, 54}, {30, 40}, {90, 20}, {200, 0}};
    bank.push_back(bass);
    XmInstrument pluck = struck("pluck", {1000, 450, 250, 150, 80, 40}, 70);
    bank.push_back(pluck);
    bank.push_back(make_kick());
    bank.push_back(make_snare());
    bank.push_back(make_hat());
    bank.push_back(make_shaker());
    bank.push_back(make_tom());
    bank.push_back(make_crash());
    return bank;
}

}  // namespace

const std::vector<XmInstrument>& instrument_bank() {
    static const std::vector<XmInstrument> bank = make_instrument_bank();
    return bank;
}

namespace {

// ---- scales and styles

using Scale = std::array<int, 7>;
constexpr Scale MAJOR = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale MINOR = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale DORIAN = {0, 2, 3, 5, 7, 9, 10};
constexpr Scale MIXOLYDIAN = {0, 2, 4, 5, 7, 9, 10};
constexpr Scale LYDIAN = {0, 2, 4, 6, 7, 9, 11};
constexpr Scale HARMONIC_MINOR = {0, 2, 3, 5, 7, 8, 11};
constexpr Scale PHRYGIAN = {0, 1, 3, 5, 7, 8, 10};
constexpr Scale PHRYGIAN_DOMINANT = {0, 1, 4, 5, 7, 8, 10};

// A song's whole description. Strings are one character per row:
//   motif (4 bars): '0'..'9' scale steps above the bar's chord root, 'a'..'c' one to three
//                   steps below it, '.' holds, '-' releases the note;
//   bass (1 bar):   'R' chord root, 'O' its octave, '5' fifth, '3' third, 'L' the fifth below;
//   arp (1 bar):    '0' root, '1' third, '2' fifth, '3' octave, '4' the octave's third;
//   kick, snare:    'x' hit, 'o' soft hit; snare also 't' high and 'u' low tom;
//   hat:            'x' closed, 'o' soft, 's' shaker.
// '|' may separate bars and is skipped.
struct Style {
    const char* name;
    int tonic;  // the key's tonic as the lead's home note
    Scale scale;
    int bpm;
    int lead, counter, arp, bass, pad;  // instruments, 0 = silent
    std::array<int, 4> verse, chorus;   // chord roots (scale steps), one per bar
    const char* motif;
    const char* bass_line;
    const char* arp_line;
    const char* kick;
    const char* snare;
    const char* hat;
    bool shuffle;  // long-short rows
    int echo;      // rows after which the lead repeats softly (0 = dry)
    uint32_t seed;
    // The order of sections: 'I' intro, 'V' verse, 'C' chorus, 'H' harmonised verse,
    // 'B' bridge.
    const char* form;
};

std::string strip_bars(const char* text, size_t want, const char* song) {
    std::string out;
    for (const char* p = text; *p; p++)
        if (*p != '|' && *p != ' ') out.push_back(*p);
    if (out.size() != want) fail("song line has the wrong length", song);
    return out;
}

// Chord roots sit within a fourth of the tonic, so melodies stay in one register.
int centred(int degree) {
    degree %= 7;
    return degree > 3 ? degree - 7 : degree;
}

int note_of(const Style& s, int home, int degree) {
    int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    int step = degree - octave * 7;
    return home + octave * 12 + s.scale[size_t(step)];
}

int vol(int v) {
    return 0x10 + v;
}

// The mix of every song, applied where its notes are written: each channel's level (percent of
// the volume a part asks for) and its place across the stereo field (0 left, 128 centre, 255
// right). The songs sit low enough under the sound effects that a jump is heard over them.
struct ChannelMix {
    int level;
    int pan;
};
constexpr ChannelMix channel_mix[CHANNELS] = {
    {60, 96},   // lead, a little left
    {60, 188},  // counter voice and echo, right
    {56, 56},   // arpeggio, left
    {62, 128},  // bass, centre
    {56, 208},  // pad, right
    {62, 128},  // kick, centre
    {58, 150},  // snare and toms, a little right
    {56, 76},   // hats, shaker and crash, left
};

// A note naming an instrument takes the instrument's panning, so every note carries its
// channel's place as a panning effect (where the cell has no effect of its own).
void put_note(XmPattern& p, const XmModule& m, int row, int ch, int note, int ins, int volume) {
    XmCell& c = cell(p, m, row, ch);
    const ChannelMix& mix = channel_mix[ch];
    c.note = uint8_t(note);
    c.instrument = uint8_t(ins);
    c.volume = uint8_t(vol(std::clamp(volume * mix.level / 100, 0, 64)));
    if (mix.pan != 128 && c.effect == XM_FX_NONE) {
        c.effect = XM_FX_SET_PANNING;
        c.param = uint8_t(mix.pan);
    }
}

void put_off(XmPattern& p, const XmModule& m, int row, int ch) {
    cell(p, m, row, ch).note = XM_NOTE_OFF;
}

int motif_step(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'c') return -(c - 'a' + 1);
    return 99;  // no new note
}

int pitch_class(const Style& s, int degree) {
    return ((note_of(s, 0, degree) % 12) + 12) % 12;
}

// A note a semitone from a tone of the chord, or a tritone from its root, grates when it
// lands on a beat.
bool clashes(const Style& s, int root, int degree) {
    int pc = pitch_class(s, degree);
    if ((pc - pitch_class(s, root) + 12) % 12 == 6) return true;
    for (int tone : {0, 2, 4}) {
        int d = (pc - pitch_class(s, root + tone) + 12) % 12;
        if (d == 1 || d == 11) return true;
    }
    return false;
}

// The nearest scale step that is a tone of the chord, below first.
int nearest_chord_tone(int root, int degree) {
    for (int d : {0, -1, 1, -2, 2})
        if (((degree + d - root) % 7 + 7) % 7 % 2 == 0 && ((degree + d - root) % 7 + 7) % 7 != 6)
            return degree + d;
    return root;
}

// Lead line over four chords. shift moves every note by scale steps; vary changes some
// off-beat notes by a step. Notes on a beat that would grate against the chord, and notes
// held into a bar whose chord they grate against, move to a chord tone.
void write_melody(XmPattern& p, const XmModule& m, const Style& s, const std::string& motif,
                  const std::array<int, 4>& chords, int ch, int ins, int volume, int shift,
                  int vary, Prng& rng) {
    if (!ins) return;
    int held = 99;  // degree of the note sounding, 99 none
    for (int row = 0; row < PATTERN_ROWS; row++) {
        char c = motif[size_t(row)];
        int root = centred(chords[size_t(row / ROWS_PER_BAR)]);
        if (c == '-') {
            put_off(p, m, row, ch);
            held = 99;
            continue;
        }
        int step = motif_step(c);
        int degree;
        if (step == 99) {
            if (row % ROWS_PER_BAR != 0 || held == 99 || !clashes(s, root, held)) continue;
            degree = held;
        } else {
            if (vary && row % 4 != 0 && prng_range(rng, 0, 99) < vary)
                step += prng_range(rng, 0, 1) ? 1 : -1;
            degree = root + step + shift;
        }
        if (row % 4 == 0 && clashes(s, root, degree)) degree = nearest_chord_tone(root, degree);
        held = degree;
        int accent = row % 4 == 0 ? 0 : -6;
        put_note(p, m, row, ch, note_of(s, s.tonic, degree), ins, volume + accent);
    }
}

void write_bass(XmPattern& p, const XmModule& m, const Style& s, const std::string& line,
                const std::array<int, 4>& chords) {
    if (!s.bass) return;
    for (int bar = 0; bar < BARS; bar++) {
        int root = centred(chords[size_t(bar)]);
        for (int i = 0; i < ROWS_PER_BAR; i++) {
            int row = bar * ROWS_PER_BAR + i;
            char c = line[size_t(i)];
            int degree;
            switch (c) {
                case 'R':
                    degree = root;
                    break;
                case 'O':
                    degree = root + 7;
                    break;
                case '5':
                    degree = root + 4;
                    break;
                case '3':
                    degree = root + 2;
                    break;
                case 'L':
                    degree = root - 3;
                    break;
                case '-':
                    put_off(p, m, row, CH_BASS);
                    continue;
                default:
                    continue;
            }
            put_note(p, m, row, CH_BASS, note_of(s, s.tonic - 24, degree), s.bass,
                     i % 4 == 0 ? 56 : 46);
        }
    }
}

void write_arp(XmPattern& p, const XmModule& m, const Style& s, const std::string& line,
               const std::array<int, 4>& chords, int first_bar) {
    if (!s.arp) return;
    const int tones[5] = {0, 2, 4, 7, 9};
    for (int bar = first_bar; bar < BARS; bar++) {
        int root = centred(chords[size_t(bar)]);
        for (int i = 0; i < ROWS_PER_BAR; i++) {
            char c = line[size_t(i)];
            if (c < '0' || c > '4') continue;
            int degree = root + tones[c - '0'];
            put_note(p, m, bar * ROWS_PER_BAR + i, CH_ARP, note_of(s, s.tonic - 12, degree), s.arp,
                     i % 4 == 0 ? 30 : 22);
        }
    }
}

// A held chord tone per bar: the third, voiced below the lead.
void write_pad(XmPattern& p, const XmModule& m, const Style& s, const std::array<int, 4>& chords) {
    if (!s.pad) return;
    for (int bar = 0; bar < BARS; bar++) {
        int degree = centred(chords[size_t(bar)]) + 2;
        put_note(p, m, bar * ROWS_PER_BAR, CH_PAD, note_of(s, s.tonic - 12, degree), s.pad, 26);
        put_off(p, m, bar * ROWS_PER_BAR + 14, CH_PAD);
    }
}

// level 0 silent, 1 kick and hats only, 2 full.
void write_drums(XmPattern& p, const XmModule& m, const Style& s, int level, bool crash) {
    std::string kick = strip_bars(s.kick, ROWS_PER_BAR, s.name);
    std::string snare = strip_bars(s.snare, ROWS_PER_BAR, s.name);
    std::string hat = strip_bars(s.hat, ROWS_PER_BAR, s.name);
    for (int row = 0; row < PATTERN_ROWS && level > 0; row++) {
        int i = row % ROWS_PER_BAR;
        if (kick[size_t(i)] != '.')
            put_note(p, m, row, CH_KICK, DRUM_NOTE, INS_KICK, kick[size_t(i)] == 'x' ? 60 : 40);
        char h = hat[size_t(i)];
        if (h == 'x' || h == 'o')
            put_note(p, m, row, CH_HAT, DRUM_NOTE, INS_HAT, h == 'x' ? 26 : 16);
        else if (h == 's')
            put_note(p, m, row, CH_HAT, DRUM_NOTE, INS_SHAKER, 20);
        if (level < 2) continue;
        char d = snare[size_t(i)];
        if (d == 'x' || d == 'o')
            put_note(p, m, row, CH_SNARE, DRUM_NOTE, INS_SNARE, d == 'x' ? 46 : 22);
        else if (d == 't' || d == 'u')
            put_note(p, m, row, CH_SNARE, DRUM_NOTE + (d == 't' ? 5 : 0), INS_TOM, 44);
    }
    if (crash) put_note(p, m, 0, CH_HAT, DRUM_NOTE, INS_CRASH, 34);
}

// A roll over the last beat of a section leads into the next one: rising snare hits, or
// falling toms in songs that use them.
void write_fill(XmPattern& p, const XmModule& m, const Style& s) {
    bool toms = std::string(s.snare).find_first_of("tu") != std::string::npos;
    for (int k = 0; k < 4; k++) {
        int row = PATTERN_ROWS - 4 + k;
        if (toms)
            put_note(p, m, row, CH_SNARE, DRUM_NOTE + 7 - k * 3, INS_TOM, 36 + k * 4);
        else
            put_note(p, m, row, CH_SNARE, DRUM_NOTE, INS_SNARE, 20 + k * 8);
    }
}

// The lead again, softer and later, on the counter voice: an echo off cave walls.
void write_echo(XmPattern& p, const XmModule& m, const Style& s) {
    if (!s.echo) return;
    for (int row = 0; row + s.echo < PATTERN_ROWS; row++) {
        const XmCell& lead = cell(p, m, row, CH_LEAD);
        if (!lead.note) continue;
        XmCell& echo = cell(p, m, row + s.echo, CH_COUNTER);
        echo = lead;
        if (lead.volume) echo.volume = uint8_t(0x10 + (lead.volume - 0x10) * 2 / 5);
        if (echo.effect == XM_FX_SET_PANNING) echo.param = uint8_t(channel_mix[CH_COUNTER].pan);
    }
}

// Long-short rows give a swing; the speeds average the song's six ticks a row.
void write_shuffle(XmPattern& p, const XmModule& m, const Style& s) {
    if (!s.shuffle) return;
    for (int row = 0; row < PATTERN_ROWS; row++) {
        XmCell& c = cell(p, m, row, CH_KICK);
        c.effect = XM_FX_SET_SPEED;
        c.param = row % 2 == 0 ? 7 : 5;
    }
}

XmModule new_module(const char* name, int speed, int bpm) {
    XmModule m;
    m.name = name;
    m.channels = CHANNELS;
    m.speed = speed;
    m.bpm = bpm;
    m.instruments = instrument_bank();
    return m;
}

// Intro, verse, chorus over other chords, verse with a harmony a third below, a quiet bridge
// with the tune an octave down on another voice, chorus, and the harmonised verse again; the mixer
// starts the song over when it ends.
XmModule compose_song(const Style& s) {
    XmModule m = new_module(s.name, 6, s.bpm);
    Prng rng{s.seed};
    std::string motif = strip_bars(s.motif, PATTERN_ROWS, s.name);
    std::string bass = strip_bars(s.bass_line, ROWS_PER_BAR, s.name);
    std::string arp = strip_bars(s.arp_line, ROWS_PER_BAR, s.name);
    std::string arp_back(arp.rbegin(), arp.rend());

    XmPattern& intro = add_pattern(m, PATTERN_ROWS);
    write_bass(intro, m, s, bass, s.verse);
    write_arp(intro, m, s, arp, s.verse, 2);
    write_pad(intro, m, s, s.verse);
    write_drums(intro, m, s, 1, false);
    write_shuffle(intro, m, s);

    XmPattern& verse = add_pattern(m, PATTERN_ROWS);
    write_melody(verse, m, s, motif, s.verse, CH_LEAD, s.lead, 50, 0, 0, rng);
    write_bass(verse, m, s, bass, s.verse);
    write_arp(verse, m, s, arp, s.verse, 0);
    write_pad(verse, m, s, s.verse);
    write_drums(verse, m, s, 2, true);
    write_fill(verse, m, s);
    write_echo(verse, m, s);
    write_shuffle(verse, m, s);

    XmPattern& chorus = add_pattern(m, PATTERN_ROWS);
    write_melody(chorus, m, s, motif, s.chorus, CH_LEAD, s.lead, 52, 0, 30, rng);
    write_bass(chorus, m, s, bass, s.chorus);
    write_arp(chorus, m, s, arp_back, s.chorus, 0);
    write_pad(chorus, m, s, s.chorus);
    write_drums(chorus, m, s, 2, true);
    write_fill(chorus, m, s);
    write_echo(chorus, m, s);
    write_shuffle(chorus, m, s);

    XmPattern& harmony = add_pattern(m, PATTERN_ROWS);
    Prng same = rng;  // the harmony varies where the lead does
    write_melody(harmony, m, s, motif, s.verse, CH_LEAD, s.lead, 50, 0, 20, rng);
    write_melody(harmony, m, s, motif, s.verse, CH_COUNTER, s.counter, 30, -2, 20, same);
    write_bass(harmony, m, s, bass, s.verse);
    write_arp(harmony, m, s, arp, s.verse, 0);
    write_pad(harmony, m, s, s.verse);
    write_drums(harmony, m, s, 2, false);
    write_fill(harmony, m, s);
    write_shuffle(harmony, m, s);

    XmPattern& bridge = add_pattern(m, PATTERN_ROWS);
    write_melody(bridge, m, s, motif, s.chorus, CH_COUNTER, s.counter, 40, -7, 45, rng);
    write_bass(bridge, m, s, bass, s.chorus);
    write_arp(bridge, m, s, arp_back, s.chorus, 0);
    write_pad(bridge, m, s, s.chorus);
    write_drums(bridge, m, s, 1, false);
    write_shuffle(bridge, m, s);

    const std::string sections = "IVCHB";
    for (const char* f = s.form; *f; f++) {
        size_t section = sections.find(*f);
        if (section == std::string::npos) fail("unknown section in song form", s.name);
        m.orders.push_back(int(section));
    }
    if (m.orders.empty()) fail("empty song form", s.name);
    return m;
}

// ---- the world songs

// clang-format off
const Style song_styles[] = {
    {"title", xm_note(5, 0), MAJOR, 132, INS_PULSE, INS_SQUARE, INS_MALLET, INS_BASS, INS_PAD,
     {0, 5, 3, 4}, {3, 4, 0, 5},
     "0...2.4.7.....4.|5...4.2.4...-...|0...2.4.7...9...|8.7.4...2...-...",
     "R..RO..R5..RO.R.", "0.1.2.3.2.1.0.1.",
     "x.....x.x.......", "....x.......x..o", "x.o.x.o.x.o.x.o.", false, 0, 11, "IVCHBCH"},
    {"highscore", xm_note(5, 5), MAJOR, 110, INS_FLUTE, INS_MALLET, INS_MALLET, INS_BASS, INS_PAD,
     {0, 3, 4, 0}, {5, 3, 1, 4},
     "4.....2.0.......|2...4...2.1.0...|4.....5.7.......|5...4...2...-...",
     "R.......5...O...", "0...1...2...1...",
     "x.......x.......", "....x.......x...", "..o...o...o...o.", false, 0, 12, "IVCBHC"},
    {"boss", xm_note(5, 4), HARMONIC_MINOR, 150, INS_BRASS, INS_SQUARE, INS_PLUCK, INS_PLUCK, 0,
     {0, 0, 5, 4}, {3, 4, 0, 6},
     "0...0.1.2...1.0.|a...0...4...-...|4...4.5.6...5.4.|2...1...0...-...",
     "RRORRORRRRORRO5R", "0.2.3.2.0.2.3.2.",
     "x...x...x...x.o.", "....x.......x.xo", "x.x.x.x.x.x.x.xx", false, 0, 13, "IVCHVC"},
    {"desert2", xm_note(5, 4), HARMONIC_MINOR, 124, INS_FLUTE, INS_PULSE, INS_MALLET, INS_PLUCK, 0,
     {0, 3, 4, 0}, {5, 3, 4, 4},
     "4...3.2.1...2...|0.1.2.....-.....|4.5.4.3.2...1...|0...b...0...-...",
     "R..5..R.R..5..O.", "0.1.2.1.0.1.2.3.",
     "x.....x...x.....", "....t...u...x.t.", "s.s.s.s.s.s.s.s.", false, 0, 14, "IVHCBC"},
    {"swamp2", xm_note(4, 11), MINOR, 98, INS_SQUARE, INS_FLUTE, INS_MALLET, INS_PLUCK, INS_PAD,
     {0, 5, 3, 4}, {3, 0, 6, 4},
     "0.....2.4.....2.|1.....0.b...-...|0.....2.4...7...|6.....4.2...-...",
     "R...R.5.O...R.5.", "0..2..1..0..3...",
     "x.....x...x.....", "....x.......x...", "x.ox.ox.x.ox.ox.", true, 0, 15, "IVCBHC"},
    {"mountain1", xm_note(5, 2), MAJOR, 128, INS_PULSE, INS_SQUARE, INS_MALLET, INS_BASS, 0,
     {0, 4, 5, 3}, {3, 0, 4, 4},
     "0...2.4.....2.4.|5.....4...2.....|0...2.4.7.....4.|2.....1...0...-.",
     "R...R.O.R...5.O.", "0.1.2.1.0.1.2.3.",
     "x.....x.x.....x.", "....x.......x...", "x.x.x.x.x.x.x.x.", false, 0, 21, "IVCHBCH"},
    {"mountain2", xm_note(4, 7), MIXOLYDIAN, 136, INS_SQUARE, INS_PULSE, INS_MALLET, INS_PLUCK, 0,
     {0, 6, 3, 0}, {3, 4, 6, 0},
     "4.4.2.0...2.4...|7.....4.....2...|4.4.2.0...2.4.5.|4.....2...0.-...",
     "R.R.O.R.R.R.5.R.", "0.2.1.2.3.2.1.2.",
     "x...x.x.x...x...", "....x.......x..x", "x.x.x.x.x.x.x.x.", false, 0, 22, "IVHCBHC"},
    {"snow1", xm_note(5, 5), LYDIAN, 104, INS_FLUTE, INS_MALLET, INS_MALLET, INS_BASS, INS_PAD,
     {0, 1, 0, 1}, {5, 1, 3, 4},
     "4.......3...2...|1.......-.......|4...5...7.......|6...4...2...-...",
     "R.......5.......", "0.2.3.4.3.2.1.2.",
     "x...............", "........x.......", "..o...o...o...o.", false, 0, 31, "IVBCHB"},
    {"snow2", xm_note(4, 9), MINOR, 96, INS_MALLET, INS_FLUTE, INS_MALLET, INS_BASS, INS_PAD,
     {0, 5, 2, 6}, {3, 4, 0, 0},
     "0.2.4...2.4.7...|6...4...2...-...|0.2.4...2.4.5...|4...2...0...-...",
     "R.......O...5...", "3.2.1.0.3.2.1.0.",
     "x.......x.......", "........x.......", "o...o...o...o...", false, 6, 32, "IVCBH"},
    {"cave1", xm_note(4, 9), DORIAN, 100, INS_FLUTE, INS_PULSE, INS_MALLET, INS_BASS, INS_PAD,
     {0, 3, 0, 3}, {5, 6, 0, 4},
     "0.......2.......|4...3...2...-...|0.......5.......|4...2...0...-...",
     "R.....R.5.....5.", "0..2..3..2..0...",
     "x.........x.....", "........o.......", "....o.......o...", false, 3, 41, "IBVCBH"},
    {"cave2", xm_note(5, 2), MINOR, 92, INS_MALLET, INS_FLUTE, INS_MALLET, INS_BASS, INS_PAD,
     {0, 5, 6, 4}, {3, 0, 4, 0},
     "4...2...0...2...|4.......-.......|4...5...7...5...|4.......2...-...",
     "R...R...L...R...", "0.2.0.3.0.2.0.4.",
     "x.......x..x....", "....o.......o...", "..o...o...o...o.", false, 3, 42, "IVBCH"},
    {"lava1", xm_note(5, 0), HARMONIC_MINOR, 148, INS_BRASS, INS_SQUARE, INS_PLUCK, INS_PLUCK, 0,
     {0, 5, 3, 4}, {3, 4, 5, 4},
     "0.0.2.4...2.0...|4...6...4...-...|0.0.2.4...7.6...|4...2...1...-...",
     "ROROROROROROR5O5", "0.2.3.2.0.2.3.2.",
     "x...x...x...x...", "....x.......x...", "x.x.x.x.x.x.x.x.", false, 0, 51, "IVCHC"},
    {"lava2", xm_note(4, 6), PHRYGIAN, 140, INS_SQUARE, INS_BRASS, INS_PLUCK, INS_PLUCK, 0,
     {0, 1, 0, 6}, {5, 6, 0, 1},
     "0...1...0...b...|0.....2.4...-...|4...5...4...2...|1...0...b...-...",
     "R.RR.RR.R.RR.R5O", "0.1.2.1.3.1.2.1.",
     "x..x..x...x..x..", "....x.......x...", "x.xxx.xxx.xxx.xx", false, 0, 52, "IVCHBC"},
    {"desert1", xm_note(5, 2), PHRYGIAN_DOMINANT, 116, INS_FLUTE, INS_MALLET, INS_MALLET,
     INS_PLUCK, 0,
     {0, 1, 0, 6}, {3, 1, 0, 0},
     "0.1.2...1.0.....|2.3.4...3.2.1...|4.5.4.3.2.1.0...|1.....0.....-...",
     "R.....R...5.R...", "0.2.1.2.0.2.1.3.",
     "x.........x.....", "....u...t...u..t", "s...s.s.s...s.s.", false, 0, 61, "IVCBHC"},
    {"savannah1", xm_note(4, 7), MAJOR, 122, INS_MALLET, INS_FLUTE, INS_MALLET, INS_BASS, 0,
     {0, 3, 4, 3}, {5, 3, 4, 0},
     "0.2.4.2.0...4...|3.2.0.....-.....|4.5.4.2.0...2...|0.....-.........",
     "R..R..5.R..R..O.", "0.1.2.3.2.1.0.1.",
     "x.....x...x.....", "..t...u...t.u.t.", "s.ss.ss.s.ss.ss.", false, 0, 71, "IVCHBCH"},
    {"savannah2", xm_note(5, 0), MIXOLYDIAN, 130, INS_SQUARE, INS_MALLET, INS_MALLET, INS_PLUCK, 0,
     {0, 6, 3, 0}, {3, 6, 0, 4},
     "4...4.2.4...7...|4...2...0...-...|4...4.2.4...5.4.|2...0...-.......",
     "R..R..O.R..R..5.", "0.2.3.2.1.2.3.2.",
     "x..x..x...x.....", "....x.......x...", "x.s.x.s.x.s.x.s.", false, 0, 72, "IVHCBC"},
    {"swamp1", xm_note(5, 4), DORIAN, 94, INS_SQUARE, INS_FLUTE, INS_MALLET, INS_PLUCK, INS_PAD,
     {0, 3, 0, 4}, {5, 3, 6, 4},
     "0.....2.3...2...|0.....-.........|4.....3.2...0...|1.....0.....-...",
     "R.....5.O.....5.", "0..1..2..1..0...",
     "x.....x.....x...", "....x.......x...", "x.ox.ox.x.ox.ox.", true, 0, 81, "IVCBHC"},
};
// clang-format on

const Style* find_style(const char* name) {
    for (const Style& s : song_styles)
        if (std::string(s.name) == name) return &s;
    return nullptr;
}

// ---- jingles, written note by note

struct JingleNote {
    int row, channel, note, instrument, volume;
};

XmModule write_jingle(const char* name, int speed, int bpm, int rows,
                      const std::vector<JingleNote>& notes) {
    XmModule m = new_module(name, speed, bpm);
    XmPattern& p = add_pattern(m, rows);
    for (const JingleNote& n : notes) {
        if (n.note == XM_NOTE_OFF)
            put_off(p, m, n.row, n.channel);
        else
            put_note(p, m, n.row, n.channel, n.note, n.instrument, n.volume);
    }
    m.orders = {0};
    return m;
}

constexpr int N(int octave, int semitone) {
    return xm_note(octave, semitone);
}
constexpr int OFF = XM_NOTE_OFF;

// Get ready: a rising call over a snare roll, 2.5 seconds.
XmModule make_getready() {
    std::vector<JingleNote> n = {
        {0, CH_LEAD, N(5, 7), INS_PULSE, 40},
        {4, CH_LEAD, N(6, 0), INS_PULSE, 44},
        {8, CH_LEAD, N(6, 4), INS_PULSE, 44},
        {12, CH_LEAD, N(6, 7), INS_PULSE, 50},
        {30, CH_LEAD, OFF, 0, 0},
        {12, CH_COUNTER, N(6, 4), INS_SQUARE, 30},
        {30, CH_COUNTER, OFF, 0, 0},
        {0, CH_BASS, N(3, 0), INS_BASS, 50},
        {12, CH_BASS, N(2, 0), INS_BASS, 56},
        {34, CH_BASS, OFF, 0, 0},
        {12, CH_PAD, N(5, 0), INS_PAD, 30},
        {28, CH_PAD, OFF, 0, 0},
        {0, CH_KICK, DRUM_NOTE, INS_KICK, 50},
        {12, CH_KICK, DRUM_NOTE, INS_KICK, 60},
        {12, CH_HAT, DRUM_NOTE, INS_CRASH, 34},
    };
    for (int r = 0; r < 12; r += 2) n.push_back({r, CH_SNARE, DRUM_NOTE, INS_SNARE, 14 + r * 2});
    for (int k = 0; k < 4; k++)
        n.push_back({12 + k * 2, CH_ARP,
                     N(6, std::array<int, 4>{0, 4, 7, 12}[size_t(k)] % 12) + (k == 3 ? 12 : 0),
                     INS_MALLET, 26});
    return write_jingle("getready", 3, 150, 50, n);
}

// Level done: a bright fanfare that settles on the home chord, 3.5 seconds.
XmModule make_leveldone() {
    std::vector<JingleNote> n;
    const int lead[][2] = {{0, N(5, 7)},  {3, N(6, 0)},  {6, N(6, 4)},  {9, N(6, 7)},
                           {15, N(6, 5)}, {18, N(6, 4)}, {21, N(6, 2)}, {24, N(6, 4)},
                           {30, N(6, 7)}, {36, N(7, 0)}};
    for (auto& l : lead) n.push_back({l[0], CH_LEAD, l[1], INS_PULSE, 46});
    n.push_back({56, CH_LEAD, OFF, 0, 0});
    const int harmony[][2] = {
        {9, N(6, 4)}, {15, N(6, 2)}, {24, N(6, 0)}, {30, N(6, 2)}, {36, N(6, 7)}};
    for (auto& h : harmony) n.push_back({h[0], CH_COUNTER, h[1], INS_SQUARE, 28});
    n.push_back({56, CH_COUNTER, OFF, 0, 0});
    const int bass[][2] = {{0, N(3, 0)}, {15, N(2, 5)}, {24, N(2, 7)}, {36, N(2, 0)}};
    for (auto& b : bass) n.push_back({b[0], CH_BASS, b[1], INS_BASS, 54});
    n.push_back({58, CH_BASS, OFF, 0, 0});
    n.push_back({15, CH_PAD, N(5, 9), INS_PAD, 24});
    n.push_back({24, CH_PAD, N(5, 11), INS_PAD, 24});
    n.push_back({36, CH_PAD, N(5, 4), INS_PAD, 28});
    n.push_back({54, CH_PAD, OFF, 0, 0});
    for (int r : {0, 6, 9, 15, 24, 30}) n.push_back({r, CH_KICK, DRUM_NOTE, INS_KICK, 50});
    n.push_back({36, CH_KICK, DRUM_NOTE, INS_KICK, 60});
    for (int r : {3, 12, 21, 27, 33, 34, 35}) n.push_back({r, CH_SNARE, DRUM_NOTE, INS_SNARE, 36});
    n.push_back({36, CH_HAT, DRUM_NOTE, INS_CRASH, 36});
    for (int k = 0; k < 8; k++)
        n.push_back({36 + k * 2, CH_ARP,
                     N(6, std::array<int, 4>{0, 4, 7, 4}[size_t(k % 4)]) + (k >= 4 ? 12 : 0),
                     INS_MALLET, 24 - k});
    return write_jingle("leveldone", 3, 150, 70, n);
}

// Death: a sad chromatic fall that sinks to a low thud, 2.5 seconds.
XmModule make_death() {
    std::vector<JingleNote> n;
    const int fall[] = {N(5, 7), N(5, 6), N(5, 5), N(5, 4)};
    for (int k = 0; k < 4; k++) {
        n.push_back({k * 6, CH_LEAD, fall[k], INS_SQUARE, 44 - k * 3});
        n.push_back({k * 6, CH_COUNTER, fall[k] - 4, INS_FLUTE, 26 - k * 2});
    }
    n.push_back({24, CH_LEAD, N(5, 0), INS_SQUARE, 34});
    n.push_back({24, CH_COUNTER, N(4, 7), INS_FLUTE, 20});
    n.push_back({36, CH_LEAD, OFF, 0, 0});
    n.push_back({36, CH_COUNTER, OFF, 0, 0});
    n.push_back({0, CH_BASS, N(3, 0), INS_BASS, 44});
    n.push_back({12, CH_BASS, N(2, 8), INS_BASS, 44});
    n.push_back({24, CH_BASS, N(2, 0), INS_BASS, 54});
    n.push_back({40, CH_BASS, OFF, 0, 0});
    n.push_back({24, CH_KICK, DRUM_NOTE, INS_KICK, 56});
    n.push_back({24, CH_SNARE, DRUM_NOTE - 5, INS_TOM, 44});
    return write_jingle("death", 3, 150, 50, n);
}

// The publisher's logo: a chime rising through a bright chord, three seconds.
XmModule make_logo_jingle() {
    std::vector<JingleNote> n;
    const int chime[] = {N(5, 0), N(5, 7), N(6, 4), N(6, 7), N(7, 0)};
    for (int k = 0; k < 5; k++) n.push_back({k * 3, CH_ARP, chime[k], INS_MALLET, 40});
    n.push_back({15, CH_LEAD, N(6, 4), INS_FLUTE, 38});
    n.push_back({15, CH_COUNTER, N(6, 0), INS_FLUTE, 26});
    n.push_back({15, CH_PAD, N(5, 7), INS_PAD, 30});
    n.push_back({0, CH_BASS, N(3, 0), INS_BASS, 44});
    n.push_back({15, CH_BASS, N(2, 0), INS_BASS, 50});
    n.push_back({46, CH_BASS, OFF, 0, 0});
    n.push_back({40, CH_LEAD, OFF, 0, 0});
    n.push_back({40, CH_COUNTER, OFF, 0, 0});
    n.push_back({38, CH_PAD, OFF, 0, 0});
    n.push_back({15, CH_HAT, DRUM_NOTE, INS_CRASH, 22});
    for (int k = 0; k < 6; k++)
        n.push_back({18 + k * 3, CH_SNARE, N(7, std::array<int, 3>{0, 4, 7}[size_t(k % 3)]),
                     INS_MALLET, 20 - k * 2});
    return write_jingle("jingle", 3, 150, 60, n);
}

// ---- the three music archives

// Songs in the order of the game's song numbers, with the archive that holds each.
struct SongSlot {
    const char* name;
    int archive;
};
const SongSlot song_slots[21] = {
    {"title", 0},     {"highscore", 0}, {"getready", 0}, {"leveldone", 0}, {"death", 0},
    {"jingle", 0},    {"boss", 0},      {"desert2", 0},  {"swamp2", 0},    {"mountain1", 1},
    {"mountain2", 1}, {"snow1", 1},     {"snow2", 1},    {"cave1", 1},     {"cave2", 1},
    {"lava1", 2},     {"lava2", 2},     {"desert1", 2},  {"savannah1", 2}, {"savannah2", 2},
    {"swamp1", 2},
};

XmModule make_song(const std::string& name) {
    if (name == "getready") return make_getready();
    if (name == "leveldone") return make_leveldone();
    if (name == "death") return make_death();
    if (name == "jingle") return make_logo_jingle();
    const Style* s = find_style(name.c_str());
    if (!s) fail("no description for song", name.c_str());
    return compose_song(*s);
}

}  // namespace

std::vector<ZdaEntry> make_song_entries(int archive) {
    std::vector<ZdaEntry> entries;
    for (const SongSlot& slot : song_slots)
        if (slot.archive == archive)
            entries.push_back({std::string(slot.name) + ".xm", encode_xm(make_song(slot.name))});
    return entries;
}
