/*
 * Serializes an XmModule into a little-endian FastTracker 2 XM byte image. encode_xm writes three
 * parts in order: the fixed header with its 256-byte order table, then every pattern in packed
 * form, then every instrument, each with one sample header and delta-coded 16-bit data. Patterns
 * are built beforehand with add_pattern and cell. Both size and index cells by the module's
 * current channel count, so the channel count must stay fixed once patterns exist.
 */
#include "xm_writer.h"

#include <algorithm>

namespace {

// 276 is the 4-byte size field, plus eight 16-bit fields (16 bytes), plus the 256-byte order
// table.
constexpr int XM_HEADER_SIZE = 276;      // from the header-size field to the order table's end
constexpr int XM_INSTRUMENT_SIZE = 263;  // instrument header with its sample map
constexpr int XM_SAMPLE_HEADER_SIZE = 40;
constexpr int XM_PATTERN_HEADER_SIZE = 9;

void put_u8(std::vector<uint8_t>& b, int v) {
    b.push_back(uint8_t(v));
}
void put_u16(std::vector<uint8_t>& b, int v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put_u32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i)));
}
// A fixed-size text field, padded with spaces as trackers do (names) or zeros.
void put_text(std::vector<uint8_t>& b, const std::string& s, int size, char pad) {
    // Longer strings are cut to `size` bytes with no terminator, so a 20-byte name fills its field
    // exactly.
    for (int i = 0; i < size; i++) b.push_back(uint8_t(i < int(s.size()) ? s[i] : pad));
}
void put_zeros(std::vector<uint8_t>& b, int n) {
    b.insert(b.end(), size_t(n), 0);
}

void write_header(std::vector<uint8_t>& b, const XmModule& m) {
    put_text(b, "Extended Module: ", 17, ' ');
    put_text(b, m.name, 20, ' ');
    put_u8(b, 0x1A);
    put_text(b, "kestrune datagen", 20, ' ');
    put_u16(b, 0x0104);
    put_u32(b, XM_HEADER_SIZE);
    put_u16(b, int(m.orders.size()));
    put_u16(b, m.restart);
    put_u16(b, m.channels);
    put_u16(b, int(m.patterns.size()));
    put_u16(b, int(m.instruments.size()));
    put_u16(b, 1);  // linear frequency table
    put_u16(b, m.speed);
    put_u16(b, m.bpm);
    // The table always takes 256 bytes, and any slot past the song's orders is zero.
    for (int i = 0; i < 256; i++) put_u8(b, i < int(m.orders.size()) ? m.orders[size_t(i)] : 0);
}

// Packed cells: a flag byte (0x80 + which fields follow), then the fields present.
std::vector<uint8_t> pack_pattern(const XmPattern& p) {
    std::vector<uint8_t> data;
    for (const XmCell& c : p.cells) {
        // A field of zero means absent and is left out. A cell with only note and instrument packs
        // as 0x83 plus two bytes, and an empty cell is a lone 0x80.
        int mask = (c.note ? 1 : 0) | (c.instrument ? 2 : 0) | (c.volume ? 4 : 0) |
                   (c.effect ? 8 : 0) | (c.param ? 16 : 0);
        put_u8(data, 0x80 | mask);
        if (c.note) put_u8(data, c.note);
        if (c.instrument) put_u8(data, c.instrument);
        if (c.volume) put_u8(data, c.volume);
        if (c.effect) put_u8(data, c.effect);
        if (c.param) put_u8(data, c.param);
    }
    return data;
}

void write_pattern(std::vector<uint8_t>& b, const XmPattern& p) {
    std::vector<uint8_t> data = pack_pattern(p);
    // 9 bytes: the 4-byte size, the packing byte, the row count and the packed length.
    put_u32(b, XM_PATTERN_HEADER_SIZE);
    put_u8(b, 0);  // packing type
    put_u16(b, p.rows);
    put_u16(b, int(data.size()));
    b.insert(b.end(), data.begin(), data.end());
}

void write_instrument(std::vector<uint8_t>& b, const XmInstrument& in) {
    // The header fields written below come to 241 bytes. The resize then pads the remaining 22
    // bytes with zeros, which keeps every instrument header at exactly 263 bytes.
    size_t start = b.size();
    put_u32(b, XM_INSTRUMENT_SIZE);
    put_text(b, in.name, 22, '\0');
    put_u8(b, 0);   // type
    put_u16(b, 1);  // one sample
    put_u32(b, XM_SAMPLE_HEADER_SIZE);
    put_zeros(b, 96);  // every note plays sample 0
    // Envelopes longer than 12 points are clipped, and the point count written later uses the
    // clipped number.
    int points = std::min(int(in.volume_envelope.size()), 12);
    for (int i = 0; i < 12; i++) {
        put_u16(b, i < points ? in.volume_envelope[size_t(i)].tick : 0);
        put_u16(b, i < points ? in.volume_envelope[size_t(i)].value : 0);
    }
    put_zeros(b, 48);  // no panning envelope
    put_u8(b, points);
    put_u8(b, 0);
    put_u8(b, in.sustain_point >= 0 ? in.sustain_point : 0);
    put_u8(b, 0);  // volume loop start and end
    put_u8(b, 0);
    put_u8(b, 0);  // panning sustain, loop start and end
    put_u8(b, 0);
    put_u8(b, 0);
    // Bit 0 turns the volume envelope on. Bit 1 enables sustain, but only when there are points
    // and a sustain index is given.
    put_u8(b, (points ? 1 : 0) | (points && in.sustain_point >= 0 ? 2 : 0));
    put_u8(b, 0);  // panning envelope off
    put_u8(b, 0);  // sine vibrato
    put_u8(b, in.vibrato_sweep);
    put_u8(b, in.vibrato_depth);
    put_u8(b, in.vibrato_rate);
    put_u16(b, in.fadeout);
    b.resize(start + XM_INSTRUMENT_SIZE, 0);

    // Lengths are in bytes, so sample counts double: 1000 samples give 2000.
    uint32_t bytes = uint32_t(in.sample.size() * 2);
    bool looped = in.loop_length > 0;
    put_u32(b, bytes);
    put_u32(b, looped ? uint32_t(in.loop_start * 2) : 0);
    put_u32(b, looped ? uint32_t(in.loop_length * 2) : 0);
    put_u8(b, in.volume);
    put_u8(b, in.finetune);
    put_u8(b, 0x10 | (looped ? 1 : 0));  // 16-bit, forward loop or none
    put_u8(b, in.panning);
    put_u8(b, in.relative_note);
    put_u8(b, 0);
    put_text(b, in.name, 22, '\0');

    // Sample data as differences from the previous sample.
    int16_t previous = 0;
    // Samples 100 then 90 are stored as 100 and -10, and the -10 wraps to 0xFFF6 in the uint16
    // cast.
    for (int16_t s : in.sample) {
        put_u16(b, uint16_t(s - previous));
        previous = s;
    }
}

}  // namespace

// The returned reference is valid only until the next push_back on m.patterns, which may
// reallocate.
XmPattern& add_pattern(XmModule& m, int rows) {
    XmPattern p;
    p.rows = rows;
    p.cells.resize(size_t(rows * m.channels));
    m.patterns.push_back(p);
    return m.patterns.back();
}

// Cells are row-major: with 8 channels, row 2 channel 3 is cell 19.
XmCell& cell(XmPattern& p, const XmModule& m, int row, int channel) {
    return p.cells[size_t(row * m.channels + channel)];
}

std::vector<uint8_t> encode_xm(const XmModule& m) {
    std::vector<uint8_t> b;
    write_header(b, m);
    for (const XmPattern& p : m.patterns) write_pattern(b, p);
    for (const XmInstrument& in : m.instruments) write_instrument(b, in);
    return b;
}
