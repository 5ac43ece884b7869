// Tiny sound effects (RIFF WAV) and songs (XM modules) built in memory for the sound tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace audio_fixture {

inline void put16(std::vector<uint8_t>& b, int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, static_cast<int>(v & 0xFFFF));
    put16(b, static_cast<int>(v >> 16));
}

inline void put_text(std::vector<uint8_t>& b, const char* text, size_t width) {
    const size_t n = strlen(text);
    for (size_t i = 0; i < width; i++) b.push_back(i < n ? static_cast<uint8_t>(text[i]) : 0);
}

// An 8-bit PCM WAV of the given number of sample frames (a square wave), mono unless asked.
inline std::vector<uint8_t> make_wav(int samples, int rate = 22050, int channels = 1) {
    const int data_size = samples * channels;
    std::vector<uint8_t> b;
    put_text(b, "RIFF", 4);
    put32(b, static_cast<uint32_t>(36 + data_size));
    put_text(b, "WAVE", 4);
    put_text(b, "fmt ", 4);
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, channels);
    put32(b, static_cast<uint32_t>(rate));
    put32(b, static_cast<uint32_t>(rate * channels));
    put16(b, channels);  // bytes per sample frame
    put16(b, 8);
    put_text(b, "data", 4);
    put32(b, static_cast<uint32_t>(data_size));
    for (int i = 0; i < data_size; i++) b.push_back((i / channels / 32) % 2 ? 0xA0 : 0x60);
    return b;
}

// An XM module of one pattern with `rows` rows, two channels and one instrument with a short
// sample; it plays for rows * speed * 2.5 / bpm seconds. Row 0 strikes a note.
inline std::vector<uint8_t> make_xm(int rows, int speed, int bpm) {
    std::vector<uint8_t> b;
    put_text(b, "Extended Module: ", 17);
    put_text(b, "fixture", 20);
    b.push_back(0x1A);
    put_text(b, "fixture tracker", 20);
    put16(b, 0x0104);
    put32(b, 276);  // header size from here
    put16(b, 1);    // song length
    put16(b, 0);    // restart position
    put16(b, 2);    // channels
    put16(b, 1);    // patterns
    put16(b, 1);    // instruments
    put16(b, 1);    // linear frequency table
    put16(b, speed);
    put16(b, bpm);
    for (int i = 0; i < 256; i++) b.push_back(0);  // order table: pattern 0

    // Pattern 0: row 0 channel 0 plays C-4 with instrument 1, everything else empty.
    std::vector<uint8_t> data = {0x83, 49, 1, 0x80};
    for (int r = 1; r < rows; r++) data.insert(data.end(), {0x80, 0x80});
    put32(b, 9);
    b.push_back(0);
    put16(b, rows);
    put16(b, static_cast<int>(data.size()));
    b.insert(b.end(), data.begin(), data.end());

    // Instrument 1 with one sample.
    const int sample_length = 64;
    put32(b, 263);
    put_text(b, "beep", 22);
    b.push_back(0);
    put16(b, 1);
    put32(b, 40);                                 // sample header size
    for (int i = 0; i < 96; i++) b.push_back(0);  // note-to-sample map
    for (int i = 0; i < 96; i++) b.push_back(0);  // volume and panning envelopes
    for (int i = 0; i < 14; i++) b.push_back(0);  // envelope counts, loops, vibrato
    put16(b, 0);                                  // fadeout
    for (int i = 0; i < 22; i++) b.push_back(0);  // reserved
    put32(b, sample_length);
    put32(b, 0);
    put32(b, 0);
    b.push_back(64);  // volume
    b.push_back(0);   // finetune
    b.push_back(0);   // type: 8-bit, no loop
    b.push_back(128);
    b.push_back(0);  // relative note
    b.push_back(0);
    put_text(b, "beep", 22);
    // Delta-coded square wave.
    int previous = 0;
    for (int i = 0; i < sample_length; i++) {
        const int v = (i / 8) % 2 ? 60 : -60;
        b.push_back(static_cast<uint8_t>((v - previous) & 0xFF));
        previous = v;
    }
    return b;
}

}  // namespace audio_fixture
