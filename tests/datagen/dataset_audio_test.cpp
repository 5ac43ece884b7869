// The generated sound effects and songs, read from the run folder through the game's archive
// reader and decoded by SDL_mixer; the songs' patterns are read back by a parser of our own,
// and the jingles are played through the mixer until they stop by themselves.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "music.h"
#include "platform/archive.h"
#include "platform/sound.h"
#include "synth.h"
#include "xm_writer.h"

namespace {

// The rate the mixer is opened at, and the divisor that turns captured frame counts into seconds.
constexpr int MIX_RATE = 44100;

// A module is read whole while it loads, so its memory stream is closed right after.
Mix_Music* load_music(const std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    Mix_Music* music = Mix_LoadMUS_RW(rw);
    SDL_RWclose(rw);
    return music;
}

int le16(const std::vector<uint8_t>& b, size_t at) {
    // Returns -1 when the two bytes would run past the end, so callers' range checks reject a
    // truncated file instead of reading out of bounds.
    return at + 2 <= b.size() ? b[at] | b[at + 1] << 8 : -1;
}
// The result is 64-bit so every unsigned 32-bit value and the -1 sentinel both fit.
int64_t le32(const std::vector<uint8_t>& b, size_t at) {
    if (at + 4 > b.size()) return -1;
    return int64_t(b[at]) | int64_t(b[at + 1]) << 8 | int64_t(b[at + 2]) << 16 |
           int64_t(b[at + 3]) << 24;
}

std::vector<uint8_t> load_entry(int slot, const char* name, const char* ext) {
    int size = 0;
    // The archive returns a malloc'd buffer; it is copied and released with std::free, and a null
    // result becomes an empty vector, which the tests treat as a missing entry.
    uint8_t* bytes = load_resource(slot, name, ext, &size);
    if (!bytes) return {};
    std::vector<uint8_t> out(bytes, bytes + size);
    std::free(bytes);
    return out;
}

// ---- RIFF PCM

struct Wav {
    // Header fields exactly as read from the fmt chunk; parse_wav does not check them, the tests
    // compare them.
    int format = 0, channels = 0, rate = 0, byte_rate = 0, align = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Our effects are exactly: RIFF header, a 16-byte "fmt " chunk, then the "data" chunk.
bool parse_wav(const std::vector<uint8_t>& b, Wav* w, std::string* why) {
    // 44 bytes is the fixed RIFF, fmt and data header this layout needs; each "return *why = ...,
    // false" records the reason and returns false through the comma operator.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(&b[8], "WAVE", 4))
        return *why = "no RIFF WAVE header", false;
    // The RIFF size counts every byte after the "RIFF" tag and the size field itself, so it must
    // equal the file size minus 8.
    if (le32(b, 4) != int64_t(b.size()) - 8) return *why = "RIFF size is not the file's", false;
    if (std::memcmp(&b[12], "fmt ", 4) || le32(b, 16) != 16) return *why = "no fmt chunk", false;
    w->format = le16(b, 20);
    w->channels = le16(b, 22);
    w->rate = int(le32(b, 24));
    w->byte_rate = int(le32(b, 28));
    w->align = le16(b, 32);
    w->bits = le16(b, 34);
    if (std::memcmp(&b[36], "data", 4)) return *why = "no data chunk", false;
    int64_t size = le32(b, 40);
    // The data chunk must fill the rest of the file exactly and hold whole 16-bit samples, so an
    // odd size is rejected.
    if (size != int64_t(b.size()) - 44 || size % 2) return *why = "bad data size", false;
    // Each little-endian pair is cast to int16_t, turning values of 32768 and above into negative
    // samples.
    for (size_t i = 44; i + 1 < b.size(); i += 2) w->samples.push_back(int16_t(le16(b, i)));
    return true;
}

int peak_of(const std::vector<int16_t>& s) {
    int peak = 0;
    // The absolute value is taken as int, so -32768 gives a peak of 32768 without overflowing
    // int16_t.
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

// ---- XM, read back with our own parser

struct Cell {
    // One pattern cell in XM field order; a field that is absent in a packed cell stays 0.
    int note = 0, instrument = 0, volume = 0, effect = 0, param = 0;
};

struct Xm {
    int version = 0, channels = 0, speed = 0, bpm = 0, restart = 0, instruments = 0;
    std::vector<int> orders;
    // Pattern p's cell for row r and channel ch sits at r * channels + ch; rows[p] holds that
    // pattern's row count.
    std::vector<std::vector<Cell>> patterns;  // rows * channels each
    std::vector<int> rows;
    std::vector<int> samples_per_instrument;
};

bool parse_xm(const std::vector<uint8_t>& b, Xm* xm, std::string* why) {
    // The 17-byte ID text is followed by the module name and a 0x1A byte at offset 37.
    if (b.size() < 80 || std::memcmp(b.data(), "Extended Module: ", 17) || b[37] != 0x1A)
        return *why = "no XM signature", false;
    xm->version = le16(b, 58);
    int64_t header = le32(b, 60);
    int length = le16(b, 64);
    xm->restart = le16(b, 66);
    xm->channels = le16(b, 68);
    int patterns = le16(b, 70);
    xm->instruments = le16(b, 72);
    xm->speed = le16(b, 76);
    xm->bpm = le16(b, 78);
    // The header size is counted from offset 60, so 276 puts the first pattern at offset 336; the
    // order table starts at 80 and only its first length entries are read.
    if (header != 276 || length < 1 || length > 256 || xm->channels < 1 || xm->channels > 32)
        return *why = "bad module header", false;
    for (int i = 0; i < length; i++) xm->orders.push_back(b[80 + size_t(i)]);
    size_t at = 60 + size_t(header);
    for (int p = 0; p < patterns; p++) {
        int64_t head = le32(b, at);
        int rows = le16(b, at + 5);
        int packed = le16(b, at + 7);
        // A pattern header is a 4-byte length (9), a packing byte (0), a 2-byte row count and a
        // 2-byte packed data size.
        if (head != 9 || b[at + 4] != 0 || rows < 1 || rows > 256 || packed < 0)
            return *why = "bad pattern header " + std::to_string(p), false;
        at += 9;
        size_t end = at + size_t(packed);
        if (end > b.size()) return *why = "pattern runs past the file", false;
        std::vector<Cell> cells;
        while (at < end) {
            Cell c;
            int flag = b[at++];
            int fields[5] = {};
            // With the high bit set, bits 0 to 4 say which of note, instrument, volume, effect and
            // param follow, in that order: 0x83 brings a note and an instrument. Without it, the
            // flag byte is itself the note and four more bytes follow.
            if (flag & 0x80) {
                for (int k = 0; k < 5; k++)
                    if (flag & (1 << k)) {
                        if (at >= end) return *why = "cell runs past its pattern", false;
                        fields[k] = b[at++];
                    }
            } else {
                if (at + 4 > end) return *why = "cell runs past its pattern", false;
                fields[0] = flag;
                for (int k = 1; k < 5; k++) fields[k] = b[at++];
            }
            c = {fields[0], fields[1], fields[2], fields[3], fields[4]};
            cells.push_back(c);
        }
        // The packed data must decode to exactly one cell per row and channel; an empty pattern
        // (packed size 0) yields no cells and fails here.
        if (int(cells.size()) != rows * xm->channels)
            return *why = "pattern " + std::to_string(p) + " has the wrong cell count", false;
        xm->patterns.push_back(cells);
        xm->rows.push_back(rows);
    }
    for (int i = 0; i < xm->instruments; i++) {
        // The instrument header size includes its own 4 bytes; the sample count is at offset 27
        // and the sample header size at 29, which is read only when there are samples.
        int64_t size = le32(b, at);
        int samples = le16(b, at + 27);
        if (size < 29 || samples < 0) return *why = "bad instrument header", false;
        int64_t sample_header = samples ? le32(b, at + 29) : 0;
        at += size_t(size);
        int64_t data = 0;
        for (int s = 0; s < samples; s++) {
            // All sample headers come together after the instrument header, each starting with its
            // data length; all sample data follows them.
            int64_t len = le32(b, at + size_t(s) * size_t(sample_header));
            if (len < 0) return *why = "sample header past the file", false;
            data += len;
        }
        at += size_t(samples * sample_header + data);
        if (at > b.size())
            return *why = "instrument " + std::to_string(i) + " past the file", false;
        xm->samples_per_instrument.push_back(samples);
    }
    // Bytes after the last instrument are rejected, so a successful parse accounts for the whole
    // file.
    if (at != b.size()) return *why = "bytes left after the last instrument", false;
    return true;
}

// Seconds the module plays through its order list once, following speed and tempo changes.
double play_seconds(const Xm& xm) {
    // Each row lasts speed * 2.5 / bpm seconds: speed 6 at bpm 125 gives 0.12 s, so 16 rows last
    // 1.92 s. A speed effect with a parameter below 32 sets the speed, any other nonzero value
    // sets the tempo. A change counts from the row it is on and carries into later orders.
    int speed = xm.speed, bpm = xm.bpm;
    double seconds = 0;
    for (int pattern : xm.orders) {
        const std::vector<Cell>& cells = xm.patterns[size_t(pattern)];
        for (int row = 0; row < xm.rows[size_t(pattern)]; row++) {
            for (int ch = 0; ch < xm.channels; ch++) {
                const Cell& c = cells[size_t(row * xm.channels + ch)];
                if (c.effect == XM_FX_SET_SPEED && c.param > 0)
                    (c.param < 32 ? speed : bpm) = c.param;
            }
            seconds += speed * 2.5 / bpm;
        }
    }
    return seconds;
}

// Song indices of the one-shot jingles; every other song is treated as a looping track.
constexpr int JINGLES[] = {MUS_GETREADY, MUS_LEVELDONE, MUS_DEATH, MUS_JINGLE};

bool is_jingle(int song) {
    return std::find(std::begin(JINGLES), std::end(JINGLES), song) != std::end(JINGLES);
}

// ---- the mixer, capturing what it plays

std::vector<int16_t> captured;  // interleaved stereo, appended on the audio thread
// Written by note_song_end on the audio thread and read only under SDL_LockAudio.
size_t frames_at_end = 0;       // captured frames when the song reported its end
bool song_ended = false;

// Post-mix hook: len is in bytes, so it appends len / 2 int16 samples, left and right interleaved.
void capture_mix(void*, Uint8* stream, int len) {
    const int16_t* s = reinterpret_cast<const int16_t*>(stream);
    captured.insert(captured.end(), s, s + len / 2);
}

void note_song_end() {
    // Records how many stereo frames had been captured when the mixer reported the song finished.
    frames_at_end = captured.size() / 2;
    song_ended = true;
}

class GeneratedAudio : public ::testing::Test {
   protected:
    // SetUp moves into the run folder, so the starting folder is kept here to be restored in
    // TearDown.
    std::filesystem::path previous = std::filesystem::current_path();
    bool fast = false;  // render faster than real time through the disk writer

    void open_mixer() {
        if (fast) {
            // The disk writer runs the mixer as fast as it can when told not to wait.
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
            setenv("SDL_DISKAUDIODELAY", "0", 1);
            if (SDL_Init(SDL_INIT_AUDIO) != 0) setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        // A successful disk-driver start leaves audio initialised already, so SDL_Init runs again
        // only when that start failed or was not tried.
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        }
        // Signed 16-bit little-endian stereo matches how capture_mix and the tests read the output
        // as interleaved int16 pairs.
        ASSERT_EQ(Mix_OpenAudio(MIX_RATE, AUDIO_S16LSB, 2, 256), 0) << Mix_GetError();
    }
    void SetUp() override {
        std::filesystem::current_path(KESTRUNE_RUN_DIR);
        // The tests read from the sound slot and all three music slots, so every one must open.
        for (int slot : {SLOT_SOUND, SLOT_MUSIC0, SLOT_MUSIC1, SLOT_MUSIC2})
            ASSERT_EQ(open_archive(nullptr, slot), 0) << "archive slot " << slot;
        open_mixer();
    }
    void TearDown() override {
        // The hooks are removed before the mixer closes so no callback runs against a closed
        // mixer; the archives close and the folder is restored last.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_CloseAudio();
        SDL_Quit();
        close_all_archives();
        std::filesystem::current_path(previous);
    }

    // Plays a module once; stops it after max_seconds of output if it is still going.
    // Returns false when it neither ended nor reached max_seconds (a stuck mixer).
    static bool render(const std::vector<uint8_t>& bytes, double max_seconds) {
        Mix_Music* music = load_music(bytes);
        if (!music) return false;
        // Capture and song start under one lock (SDL's audio lock nests), so the first buffer
        // captured is the song's first: the disk writer mixes flat out, and a capture started
        // apart from the song could fill seconds of silence before it.
        SDL_LockAudio();
        captured.clear();
        frames_at_end = 0;
        song_ended = false;
        Mix_SetPostMix(capture_mix, nullptr);
        Mix_HookMusicFinished(note_song_end);
        Mix_PlayMusic(music, 1);
        SDL_UnlockAudio();
        // The limit is in frames; captured.size() / 2 counts frames because the output is stereo.
        const size_t limit = size_t(max_seconds * MIX_RATE);
        bool finished = false;
        // A hang guard, not a timing limit: far more polls than any song here needs.
        for (int poll = 0; poll < 200000 && !finished; poll++) {
            SDL_Delay(1);
            SDL_LockAudio();
            // Both values are written on the audio thread, so they are read under its lock.
            finished = song_ended || captured.size() / 2 >= limit;
            SDL_UnlockAudio();
        }
        Mix_HaltMusic();
        Mix_HookMusicFinished(nullptr);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_FreeMusic(music);
        return finished;
    }
};

class GeneratedAudioRendered : public GeneratedAudio {
   protected:
    void SetUp() override {
        // fast must be set before the base SetUp so open_mixer picks the disk driver.
        fast = true;
        GeneratedAudio::SetUp();
    }
};

// ---- the tests

TEST_F(GeneratedAudio, EveryEffectIsShortPcmMonoAt22050AndDecodes) {
    for (int i = 0; i < SOUND_COUNT; i++) {
        SCOPED_TRACE(sound_names[size_t(i)]);
        std::vector<uint8_t> bytes = load_entry(SLOT_SOUND, sound_names[size_t(i)], "wav");
        ASSERT_FALSE(bytes.empty());
        Wav w;
        std::string why;
        ASSERT_TRUE(parse_wav(bytes, &w, &why)) << why;
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 22050);
        // Mono 16-bit at 22050 Hz is 22050 * 2 = 44100 bytes per second, with 2-byte frames.
        EXPECT_EQ(w.byte_rate, 44100);
        EXPECT_EQ(w.align, 2);
        EXPECT_EQ(w.bits, 16);
        EXPECT_GT(w.samples.size(), 0u);
        // 22050 * 3 samples is three seconds of sound.
        EXPECT_LE(w.samples.size(), 22050u * 3) << "an effect, not a song";
        EXPECT_GT(peak_of(w.samples), 16000) << "too quiet to hear at the game's sound volume";
        if (i == SND_TICK) {
            // Multiplying by 1000 keeps this in integers: at most 1323 samples, i.e. 60 ms at
            // 22050 Hz.
            EXPECT_LE(w.samples.size() * 1000, 22050u * 60) << "tick over 60 ms";
        }

        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        // 22050 Hz converts exactly: two stereo frames of 16 bits for every sample.
        EXPECT_EQ(chunk->alen, w.samples.size() * 2 * 2 * 2);
        Mix_FreeChunk(chunk);
    }
}

TEST_F(GeneratedAudio, EverySongIsAnXmModuleInItsOwnArchiveAndDecodes) {
    std::vector<std::vector<uint8_t>> songs;
    for (int i = 0; i < SONG_COUNT; i++) {
        SCOPED_TRACE(song_names[size_t(i)]);
        std::vector<uint8_t> bytes = load_entry(song_slot(i), song_names[size_t(i)], "xm");
        ASSERT_FALSE(bytes.empty());
        // Each song must be found only in the slot song_slot names for it.
        for (int slot : {SLOT_MUSIC0, SLOT_MUSIC1, SLOT_MUSIC2}) {
            if (slot == song_slot(i)) continue;
            EXPECT_TRUE(load_entry(slot, song_names[size_t(i)], "xm").empty())
                << "also in slot " << slot;
        }
        ASSERT_GE(bytes.size(), 80u);
        EXPECT_EQ(0, std::memcmp(bytes.data(), "Extended Module: ", 17));
        // Offset 58 is the XM version field, which must be 0x0104.
        EXPECT_EQ(le16(bytes, 58), 0x0104);
        Mix_Music* music = load_music(bytes);
        ASSERT_NE(music, nullptr) << Mix_GetError();
        Mix_FreeMusic(music);
        // No two songs may be byte-for-byte the same module.
        for (size_t j = 0; j < songs.size(); j++)
            EXPECT_NE(songs[j], bytes) << "same module as " << song_names[j];
        songs.push_back(bytes);
    }
}

TEST_F(GeneratedAudio, SongPatternsReadBackAndNeverJumpBackOrLoop) {
    for (int i = 0; i < SONG_COUNT; i++) {
        SCOPED_TRACE(song_names[size_t(i)]);
        Xm xm;
        std::string why;
        ASSERT_TRUE(parse_xm(load_entry(song_slot(i), song_names[size_t(i)], "xm"), &xm, &why))
            << why;
        EXPECT_EQ(xm.restart, 0);
        EXPECT_GT(xm.speed, 0);
        // A tempo of at least 32 is needed because play_seconds treats speed-effect parameters
        // below 32 as speed, not tempo.
        EXPECT_GE(xm.bpm, 32);
        // Every instrument must carry exactly one sample.
        for (int n : xm.samples_per_instrument) EXPECT_EQ(n, 1);
        for (size_t pos = 0; pos < xm.orders.size(); pos++) {
            int pattern = xm.orders[pos];
            ASSERT_LT(pattern, int(xm.patterns.size()));
            int notes = 0;
            for (const Cell& c : xm.patterns[size_t(pattern)]) {
                EXPECT_LE(c.note, XM_NOTE_OFF);
                // Instrument numbers in cells start at 1, with 0 meaning none, so the count itself
                // is the highest valid value.
                EXPECT_LE(c.instrument, xm.instruments);
                if (c.note && c.note < XM_NOTE_OFF) notes++;
                if (c.effect == XM_FX_POSITION_JUMP) {
                    // A position jump must go forward, so the order list can never be replayed.
                    EXPECT_GT(c.param, int(pos)) << "jumps back from position " << pos;
                }
                if (c.effect == XM_FX_EXTENDED) {
                    // An extended effect with high nibble 6 is a pattern loop, which would repeat
                    // rows.
                    EXPECT_NE(c.param >> 4, 6) << "pattern loop at position " << pos;
                }
            }
            EXPECT_GT(notes, 0) << "silent pattern at position " << pos;
        }
        if (is_jingle(i)) {
            EXPECT_EQ(xm.orders.size(), 1u) << "a jingle is one pass of one pattern";
        }
    }
}

TEST_F(GeneratedAudio, JinglesLastAsLongAsTheirScreensExpect) {
    struct Case {
        int song;
        double min_s, max_s;
    };
    // Each range, in seconds, is checked against play_seconds' reckoning from the patterns,
    // without playing anything.
    const Case cases[] = {{MUS_GETREADY, 2.0, 3.0},
                          {MUS_LEVELDONE, 3.0, 4.0},
                          {MUS_DEATH, 2.0, 3.0},
                          {MUS_JINGLE, 2.0, 5.0}};
    for (const Case& c : cases) {
        Xm xm;
        std::string why;
        ASSERT_TRUE(
            parse_xm(load_entry(song_slot(c.song), song_names[size_t(c.song)], "xm"), &xm, &why))
            << why;
        double seconds = play_seconds(xm);
        EXPECT_GE(seconds, c.min_s) << song_names[size_t(c.song)];
        EXPECT_LE(seconds, c.max_s) << song_names[size_t(c.song)];
    }
}

// Each jingle plays once and stops by itself, after as much music as its patterns hold;
// every other song is audible from its start and plays on past a few seconds.
TEST_F(GeneratedAudioRendered, JinglesEndByThemselvesAndEverySongSounds) {
    for (int i = 0; i < SONG_COUNT; i++) {
        SCOPED_TRACE(song_names[size_t(i)]);
        std::vector<uint8_t> bytes = load_entry(song_slot(i), song_names[size_t(i)], "xm");
        Xm xm;
        std::string why;
        ASSERT_TRUE(parse_xm(bytes, &xm, &why)) << why;
        double expected = play_seconds(xm);
        // A jingle gets two seconds beyond its computed length to end by itself; any other song is
        // stopped at four seconds.
        ASSERT_TRUE(render(bytes, is_jingle(i) ? expected + 2 : 4.0)) << "the mixer got stuck";
        SDL_LockAudio();
        std::vector<int16_t> out = captured;
        bool ended = song_ended;
        size_t played = frames_at_end;
        SDL_UnlockAudio();
        if (is_jingle(i)) {
            ASSERT_TRUE(ended) << "still playing after its last row";
            // The frame count at the end callback, in seconds, must match the computed play time
            // within 0.1 s.
            EXPECT_NEAR(double(played) / MIX_RATE, expected, 0.1);
            // Output captured after the end is dropped so the silence after the song does not
            // lower the RMS.
            out.resize(std::min(out.size(), played * 2));
        } else {
            EXPECT_FALSE(ended) << "stopped within four seconds";
        }
        double energy = 0;
        for (int16_t s : out) energy += double(s) * s;
        // RMS over both channels together; empty output counts as silent.
        double rms = out.empty() ? 0 : std::sqrt(energy / double(out.size()));
        EXPECT_GT(rms, 800) << "too quiet";
        int clipped = int(std::count_if(out.begin(), out.end(),
                                        [](int16_t s) { return s == 32767 || s == -32768; }));
        // Under 0.1% of samples may sit at full scale.
        EXPECT_LT(clipped, int(out.size() / 1000)) << "clips";
    }
}

// Plays an effect alone at the game's default sound volume and returns the mixed output.
std::vector<int16_t> render_effect(const std::vector<uint8_t>& bytes) {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!chunk) return {};
    SDL_LockAudio();
    captured.clear();
    SDL_UnlockAudio();
    Mix_SetPostMix(capture_mix, nullptr);
    // Applies the game's default effect volume to every channel; the effect plays once on channel
    // 0.
    Mix_Volume(-1, sound_volume);
    Mix_PlayChannel(0, chunk, 0);
    // A hang guard, not a timing limit.
    for (int poll = 0; poll < 200000 && Mix_Playing(0); poll++) SDL_Delay(1);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(0);
    Mix_FreeChunk(chunk);
    SDL_LockAudio();
    std::vector<int16_t> out = captured;
    SDL_UnlockAudio();
    return out;
}

// At the default volumes (music 100, effects 15) every effect's peak stands at least 6 dB over
// the loudest second of every song, nothing clips, and every song is spread across both sides.
TEST_F(GeneratedAudioRendered, EffectsStandAboveTheSongsAtTheDefaultVolumesAndSongsAreStereo) {
    // The loudness margins below hold only for these default settings, so the test stops if they
    // change.
    ASSERT_EQ(music_volume_pct, 100);
    ASSERT_EQ(sound_volume_pct, 15);
    Mix_VolumeMusic(music_volume);
    double loudest_second = 0;
    for (int i = 0; i < SONG_COUNT; i++) {
        if (is_jingle(i)) continue;
        SCOPED_TRACE(song_names[size_t(i)]);
        ASSERT_TRUE(render(load_entry(song_slot(i), song_names[size_t(i)], "xm"), 6.0));
        SDL_LockAudio();
        std::vector<int16_t> out = captured;
        SDL_UnlockAudio();
        double side = 0, both = 0;
        for (size_t k = 0; k + 1 < out.size(); k += 2) {
            // side sums |L - R| and both sums |L| + |R|; side must be over 5% of both.
            side += std::abs(double(out[k]) - out[k + 1]);
            both += std::abs(double(out[k])) + std::abs(double(out[k + 1]));
        }
        EXPECT_GT(side, both * 0.05) << "left and right (nearly) the same: " << side / both;
        // 2 * MIX_RATE samples is one second of stereo output; the window moves a quarter second
        // at a time.
        const size_t second = 2 * MIX_RATE;
        for (size_t at = 0; at + second <= out.size(); at += second / 4) {
            double energy = 0;
            for (size_t k = at; k < at + second; k++) energy += double(out[k]) * out[k];
            // The loudest one-second RMS across all songs is kept as the reference for the
            // effects.
            loudest_second = std::max(loudest_second, std::sqrt(energy / double(second)));
        }
        int clipped = int(std::count_if(out.begin(), out.end(),
                                        [](int16_t v) { return v == 32767 || v == -32768; }));
        EXPECT_EQ(clipped, 0) << "clips";
    }
    ASSERT_GT(loudest_second, 0);
    for (int i = 0; i < SOUND_COUNT; i++) {
        SCOPED_TRACE(sound_names[size_t(i)]);
        std::vector<uint8_t> bytes = load_entry(SLOT_SOUND, sound_names[size_t(i)], "wav");
        Wav w;
        std::string why;
        ASSERT_TRUE(parse_wav(bytes, &w, &why)) << why;
        EXPECT_LT(peak_of(w.samples), 32767) << "the effect itself clips";
        std::vector<int16_t> out = render_effect(bytes);
        // 20 * log10 of peak over RMS; 6 dB means the peak is about twice the songs' loudest RMS.
        // max(1, ...) keeps the logarithm finite for silent output.
        double margin_db = 20 * std::log10(std::max(1, peak_of(out)) / loudest_second);
        EXPECT_GE(margin_db, 6.0) << "peak " << peak_of(out) << " over songs' RMS "
                                  << loudest_second;
    }
}

// The game's own jingle calls on the generated jingles: each starts, ends by itself, and is
// freed once.
TEST_F(GeneratedAudioRendered, TheGamesJingleCallsPlayEachGeneratedJingleToItsEnd) {
    for (int song : {MUS_GETREADY, MUS_LEVELDONE, MUS_DEATH}) {
        SCOPED_TRACE(song_names[size_t(song)]);
        int size = 0;
        // The song bytes come from a malloc'd buffer, released with std::free only after the
        // jingle has been collected.
        uint8_t* bytes = load_song_data(song, &size);
        ASSERT_NE(bytes, nullptr);
        int freed = jingles_freed;
        play_jingle(bytes, size, 128);
        EXPECT_NE(current_jingle, nullptr);
        bool over = false;
        // A hang guard, not a timing limit.
        for (int poll = 0; poll < 200000 && !over; poll++) {
            SDL_Delay(1);
            SDL_LockAudio();
            // The jingle counts as over once current_jingle is cleared and the mixer plays no
            // music, both read under the audio lock.
            over = current_jingle == nullptr && !Mix_PlayingMusic();
            SDL_UnlockAudio();
        }
        EXPECT_TRUE(over) << "the jingle never ended";
        collect_finished_jingle();
        // Collecting the finished jingle must free exactly one.
        EXPECT_EQ(jingles_freed, freed + 1);
        std::free(bytes);
    }
}

// Frequency of a rendered tone from its rising zero crossings, interpolated between samples.
double measured_hz(const std::vector<int16_t>& stereo, double from_s, double to_s) {
    std::vector<double> mono;
    double y1 = 0, y2 = 0;
    // Only the left channel (even indices) is used; each stage moves one fifth of the way toward
    // its input.
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        // Two gentle low-passes keep the overtones from adding crossings.
        y1 += (stereo[i] - y1) * 0.2;
        y2 += (y1 - y2) * 0.2;
        mono.push_back(y2);
    }
    size_t a = size_t(from_s * MIX_RATE), b = std::min(mono.size(), size_t(to_s * MIX_RATE));
    double first = -1, last = -1;
    // Counting starts at -1 because N crossings span N - 1 periods.
    int cycles = -1;
    for (size_t i = a + 1; i < b; i++)
        if (mono[i - 1] < 0 && mono[i] >= 0) {
            // Linear interpolation between the two samples: -1 then 3 places the crossing a
            // quarter of a sample after i - 1.
            double t = double(i - 1) + mono[i - 1] / (mono[i - 1] - mono[i]);
            if (first < 0) first = t;
            last = t;
            cycles++;
        }
    // Whole periods times samples per second over their span in samples; 0 when fewer than two
    // crossings were found.
    return cycles > 0 ? cycles * MIX_RATE / (last - first) : 0;
}

// The song instruments sound at the pitch of the note they are given, through our module
// writer and the game's module player.
TEST_F(GeneratedAudioRendered, InstrumentsPlayTheirNotesInTune) {
    struct Case {
        int instrument, note;
        double hz;
    };
    const Case cases[] = {{INS_FLUTE, xm_note(4, 9), 440.0},   {INS_FLUTE, xm_note(5, 9), 880.0},
                          {INS_SQUARE, xm_note(5, 0), 523.25}, {INS_PULSE, xm_note(4, 4), 329.63},
                          {INS_BASS, xm_note(2, 9), 110.0},    {INS_BRASS, xm_note(3, 7), 196.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("instrument " + std::to_string(c.instrument) + " note " +
                     std::to_string(c.note));
        XmModule m;
        m.name = "tuning";
        m.channels = 2;
        m.speed = 6;
        m.bpm = 125;
        m.instruments = instrument_bank();
        // 16 rows at speed 6 and bpm 125 are 16 * 0.12 = 1.92 s of module.
        XmPattern& p = add_pattern(m, 16);  // 1.92 seconds
        // One note at row 0 of channel 0; the rest of the module is empty.
        cell(p, m, 0, 0) = {uint8_t(c.note), uint8_t(c.instrument), 0, 0, 0};
        m.orders = {0};
        ASSERT_TRUE(render(encode_xm(m), 3.0));
        SDL_LockAudio();
        std::vector<int16_t> out = captured;
        SDL_UnlockAudio();
        // Measuring from 0.4 s to 1.4 s keeps the note's onset out of the measurement.
        double hz = measured_hz(out, 0.4, 1.4);
        // A 0.4% error is about 6.9 cents, since 1200 * log2(1.004) is about 6.91.
        EXPECT_NEAR(hz, c.hz, c.hz * 0.004);  // within 7 cents
    }
}

// The fixed-point maths behind every sweep and decay.
TEST(SoundToolkit, PitchMathsAndSineTableHoldTheirShape) {
    EXPECT_EQ(sine_q15(0), 0);
    EXPECT_EQ(sine_q15(SINE_STEPS / 4), 32767);
    EXPECT_EQ(sine_q15(SINE_STEPS / 2), 0);
    EXPECT_EQ(sine_q15(SINE_STEPS * 3 / 4), -32767);
    // Across the first quarter the table must rise steadily and mirror itself around the quarter
    // point.
    for (int s = 1; s < SINE_STEPS / 4; s++) {
        EXPECT_GE(sine_q15(s), sine_q15(s - 1)) << s;
        EXPECT_EQ(sine_q15(SINE_STEPS / 2 - s), sine_q15(s)) << s;
    }
    for (uint64_t x : {1ull, 3ull, 1000ull, 44100ull, 440000ull, 15000000ull}) {
        // Round trip through the Q16 log and power of two; the allowance is 0.05% of x plus one.
        int64_t back = exp2_q16(log2_q16(x)) >> 16;
        EXPECT_NEAR(double(back), double(x), double(x) * 0.0005 + 1) << x;
    }
    // Minus one in Q16 gives 2 to the power -1, i.e. 0.5, which is 32768 in Q16.
    EXPECT_EQ(exp2_q16(-(int64_t(1) << 16)), 32768);  // one half
    EXPECT_EQ(decay_q15(0, 100), Q15);
    // When both arguments are equal, the result is half of Q15.
    EXPECT_NEAR(decay_q15(100, 100), Q15 / 2, 2);
}

}  // namespace
