// Writes FastTracker 2 extended modules (XM, version 0x0104) for the game's songs.
//
//   XmModule m;
//   m.name = "title"; m.channels = 8; m.speed = 6; m.bpm = 125;
//   m.instruments.push_back(...);                  // one 16-bit sample each, with envelope
//   XmPattern& p = add_pattern(m, 64);
//   cell(p, m, row, channel) = {xm_note(4, 0), 1};  // C-4 with instrument 1
//   m.orders = {0};
//   std::vector<uint8_t> bytes = encode_xm(m);
//
// Notes count from 1 (C-0) to 96 (B-7); 97 is the key-off. Pitch: with relative note 0 a
// sample plays C-4 at 8363 samples per second (linear frequency table).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int XM_NOTE_OFF = 97;
constexpr int XM_MAX_CHANNELS = 32;

// FastTracker 2 effect numbers used by the songs.
enum XmEffect {
    XM_FX_NONE = 0,
    XM_FX_SET_PANNING = 0x8,  // 8xx: 0 left, 0x80 centre, 0xFF right
    XM_FX_VOLUME_SLIDE = 0xA,
    XM_FX_POSITION_JUMP = 0xB,
    XM_FX_SET_VOLUME = 0xC,
    XM_FX_PATTERN_BREAK = 0xD,
    XM_FX_EXTENDED = 0xE,  // E6x is the pattern loop
    XM_FX_SET_SPEED = 0xF,
};

struct XmCell {
    uint8_t note = 0;        // 0 none, 1..96, 97 key-off
    uint8_t instrument = 0;  // 0 none, 1..
    uint8_t volume = 0;      // volume column: 0 none, 0x10..0x50 set volume 0..64
    uint8_t effect = 0;
    uint8_t param = 0;
};

struct XmPattern {
    int rows = 64;
    std::vector<XmCell> cells;  // rows * channels, row-major
};

struct XmEnvelopePoint {
    uint16_t tick;
    uint16_t value;  // 0..64
};

struct XmInstrument {
    std::string name;
    std::vector<int16_t> sample;  // 16-bit sample data
    int loop_start = 0;           // in samples; loop_length 0 plays once
    int loop_length = 0;
    int volume = 64;
    int finetune = 0;       // -128..127, 1/128 semitone
    int relative_note = 0;  // semitones
    int panning = 128;
    std::vector<XmEnvelopePoint> volume_envelope;  // up to 12 points; empty = none
    int sustain_point = -1;                        // index, -1 = none
    int fadeout = 0;                               // after key-off, per tick (0..4095)
    int vibrato_sweep = 0;  // automatic sine vibrato: ticks to reach full depth,
    int vibrato_depth = 0;  // depth (0..15)
    int vibrato_rate = 0;   // and speed (0..63)
};

struct XmModule {
    std::string name;
    int channels = 8;
    int speed = 6;  // ticks per row
    int bpm = 125;
    int restart = 0;
    std::vector<int> orders;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

// Note number of a pitch: octave 0..7, semitone 0..11 (0 = C).
constexpr int xm_note(int octave, int semitone) {
    return octave * 12 + semitone + 1;
}
XmPattern& add_pattern(XmModule& m, int rows);
XmCell& cell(XmPattern& p, const XmModule& m, int row, int channel);
std::vector<uint8_t> encode_xm(const XmModule& m);
