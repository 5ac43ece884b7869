#include "platform/sound.h"

#include <SDL/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/archive.h"

const std::array<const char*, SOUND_COUNT> sound_names = {
    "jump",       "star",    "shbounce", "tick",     "pop",   "smash",          "screamshort",
    "menusound3", "upgrade", "deepbell", "thunder6", "shoot", "menuitemchange",
};

const std::array<const char*, SONG_COUNT> song_names = {
    "title",   "highscore", "getready",  "leveldone", "death",     "jingle",    "boss",
    "desert2", "swamp2",    "mountain1", "mountain2", "snow1",     "snow2",     "cave1",
    "cave2",   "lava1",     "lava2",     "desert1",   "savannah1", "savannah2", "swamp1",
};

std::array<Mix_Chunk*, SOUND_COUNT> sound_chunks = {};

uint8_t* jingle_getready = nullptr;
uint8_t* jingle_leveldone = nullptr;
uint8_t* jingle_death = nullptr;
int jingle_getready_size = 0;
int jingle_leveldone_size = 0;
int jingle_death_size = 0;

Mix_Music* volatile current_jingle = nullptr;
Mix_Music* volatile finished_jingle = nullptr;
int jingles_freed = 0;

int music_volume = 128;
int sound_volume = 21;
int music_volume_pct = 100;
int sound_volume_pct = 15;

int song_slot(int song) {
    if (song <= 8) return SLOT_MUSIC0;
    if (song <= 14) return SLOT_MUSIC1;
    return SLOT_MUSIC2;
}

void open_audio(int rate) {
    if (SDL_Init(SDL_INIT_AUDIO) == -1) exit_with_error("SDL_Init", sdl_error_text());
    if (Mix_OpenAudio(rate, AUDIO_S16LSB, 2, 256) == -1) {
        exit_with_error("Mix_OpenAudio", sdl_error_text());
    }
    Mix_AllocateChannels(MIXER_CHANNELS);
    Mix_Volume(-1, sound_volume);
    Mix_VolumeMusic(music_volume);
}

static uint32_t read_le(const uint8_t* p, int width) {
    uint32_t v = 0;
    for (int k = width - 1; k >= 0; k--) v = v << 8 | p[k];
    return v;
}

// Refuses a wave file that the decoder would read beyond its end or allocate from sizes its
// bytes do not back: the reason, or nullptr. The decoder walks the chunks with no pad bytes,
// reading each one whole into memory of the length its header claims, up to the data chunk;
// it fills a header it cannot read whole with values it never got. It also trusts the channel
// count and sample rate of the format chunk, and the mixer's converter overruns its filter
// list on values no real effect has. The chunks follow the 12-byte header.
static const char* wave_fault(const uint8_t* bytes, int size) {
    long p = 12;
    bool format_seen = false;
    for (;;) {
        if (p + 8 > size) return "sound data cut short";
        const uint32_t length = read_le(bytes + p + 4, 4);
        if (length > uint32_t(size - p - 8)) return "sound data cut short";
        const uint8_t* body = bytes + p + 8;
        if (std::memcmp(bytes + p, "fmt ", 4) == 0 && !format_seen) {
            format_seen = true;
            if (length < 16) return "bad sound format";
            const uint32_t channels = read_le(body + 2, 2);
            const uint32_t rate = read_le(body + 4, 4);
            const bool known_channels =
                channels == 1 || channels == 2 || channels == 4 || channels == 6;
            if (!known_channels || rate < 4000 || rate > 96000) return "bad sound format";
        } else if (std::memcmp(bytes + p, "data", 4) == 0 && format_seen) {
            return nullptr;
        }
        p += 8 + long(length);
    }
}

// Whether the bytes open as a wave file: "RIFF", the length word, "WAVE". The mixer picks its
// decoder by the first word alone: "RIFF" and "WAVE" go to the wave decoder, which reports a
// RIFF file of another kind, or a file opening with "WAVE", in its own words; the words of
// AIFF, VOC, Ogg and FLAC files go to decoders of their own, some of which loop forever on a
// file cut short after its header or allocate what a damaged one claims. The classic wave
// decoder also reads a file whose second word is "WAVE" as one without the length word and
// walks its chunks from the ninth byte on, where the check does not look: a length word that
// reads "WAVE" is refused too. Every effect of the game is a wave file in the usual form.
static bool opens_as_wave(const uint8_t* bytes, int size) {
    return size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
           std::memcmp(bytes + 4, "WAVE", 4) != 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

static const char* sound_fault(const uint8_t* bytes, int size) {
    if (!opens_as_wave(bytes, size)) return "not a wave file";
    return wave_fault(bytes, size);
}

void load_sounds() {
    for (int i = 0; i < SOUND_COUNT; i++) {
        int size = 0;
        uint8_t* bytes = load_resource(SLOT_SOUND, sound_names[i], "wav", &size);
        Mix_Chunk* chunk = nullptr;
        if (bytes != nullptr && size > 0) {
            if (const char* fault = sound_fault(bytes, size)) {
                free(bytes);
                const std::string detail = std::string(sound_names[i]) + ".wav: " + fault;
                exit_with_error("Unable to load sound", detail.c_str());
            }
            SDL_RWops* stream = SDL_RWFromMem(bytes, size);
            chunk = Mix_LoadWAV_RW(stream, 0);
            SDL_RWclose(stream);
        }
        sound_chunks[i] = chunk;
        free(bytes);
        if (chunk == nullptr) exit_with_error("Unable to load sound", sdl_error_text());
    }
}

void free_sound(int i) {
    if (i < 0 || i >= SOUND_COUNT || sound_chunks[i] == nullptr) return;
    Mix_FreeChunk(sound_chunks[i]);
    sound_chunks[i] = nullptr;
}

void play_sound(int i) {
    if (i < 0 || i >= SOUND_COUNT) return;
    // Channel -1: the first free one of the sixteen; when all are busy the effect is dropped.
    Mix_PlayChannelTimed(-1, sound_chunks[i], 0, -1);
}

uint8_t* load_song_data(int song, int* size_out) {
    if (size_out != nullptr) *size_out = 0;
    if (song < 0 || song >= SONG_COUNT) return nullptr;
    return load_resource(song_slot(song), song_names[song], "xm", size_out);
}

// Songs are XM modules, which the mixer reads whole while loading. The other formats it knows
// (wave, Ogg, FLAC, MP3) keep reading their stream while they play, and the stream is gone by
// then: bytes of any of them in a song entry are no song.
static bool is_xm_module(const uint8_t* bytes, int size) {
    static const char signature[] = "Extended Module: ";
    const int length = static_cast<int>(sizeof signature - 1);
    return size >= length && std::memcmp(bytes, signature, length) == 0;
}

static Mix_Music* decode_music(const uint8_t* bytes, int size) {
    if (bytes == nullptr || !is_xm_module(bytes, size)) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, size);
    if (stream == nullptr) return nullptr;
    // The module is read whole while loading, so the stream and the bytes may go right after.
    // Closing, not just freeing, the stream: under sdl12-compat it wraps an SDL2 stream that
    // only closing releases.
    Mix_Music* music = Mix_LoadMUS_RW(stream);
    SDL_RWclose(stream);
    return music;
}

Mix_Music* load_song(int song) {
    int size = 0;
    uint8_t* bytes = load_song_data(song, &size);
    Mix_Music* music = decode_music(bytes, size);
    free(bytes);
    return music;
}

void load_jingles() {
    struct Jingle {
        int song;
        uint8_t** bytes;
        int* size;
        const char* message;
        const char* detail;
    };
    const Jingle jingles[] = {
        {MUS_GETREADY, &jingle_getready, &jingle_getready_size, "Unable to load music3",
         "MUS_GETREADY"},
        {MUS_LEVELDONE, &jingle_leveldone, &jingle_leveldone_size, "Unable to load music4",
         "MUS_LEVELDONE"},
        {MUS_DEATH, &jingle_death, &jingle_death_size, "Unable to load music5", "MUS_DEATH"},
    };
    for (const Jingle& j : jingles) {
        *j.bytes = load_song_data(j.song, j.size);
        if (*j.bytes == nullptr) exit_with_error(j.message, j.detail);
    }
}

void stop_song(Mix_Music* music) {
    if (music == nullptr) return;
    Mix_HookMusicFinished(nullptr);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
}

static void free_jingle_music(Mix_Music* music) {
    Mix_FreeMusic(music);
    jingles_freed++;
}

// The music-finished hook. SDL_mixer calls it with the audio lock held, on its audio thread
// when a jingle ends by itself, or on the main thread from inside Mix_HaltMusic. It only moves
// the jingle aside: freeing happens on the main thread. A jingle becomes current only after the
// main thread has collected the one set aside, so the slot is always empty here.
static void set_aside_finished_jingle() {
    Mix_Music* music = current_jingle;
    current_jingle = nullptr;
    if (music == nullptr) return;
    Mix_HookMusicFinished(nullptr);
    finished_jingle = music;
}

// Takes the current jingle and the one set aside as one step under the audio lock.
static void take_jingles(Mix_Music** current, Mix_Music** finished) {
    SDL_LockAudio();
    *current = current_jingle;
    current_jingle = nullptr;
    *finished = finished_jingle;
    finished_jingle = nullptr;
    SDL_UnlockAudio();
}

void collect_finished_jingle() {
    SDL_LockAudio();
    Mix_Music* finished = finished_jingle;
    finished_jingle = nullptr;
    SDL_UnlockAudio();
    if (finished != nullptr) free_jingle_music(finished);
}

static void release_taken_jingles(Mix_Music* current, Mix_Music* finished, bool halt_always) {
    if (current != nullptr) {
        Mix_HookMusicFinished(nullptr);
        Mix_HaltMusic();
        free_jingle_music(current);
    } else if (halt_always) {
        Mix_HaltMusic();
    }
    if (finished != nullptr) free_jingle_music(finished);
}

void play_jingle(const uint8_t* bytes, int size, int volume) {
    Mix_Music* current = nullptr;
    Mix_Music* finished = nullptr;
    take_jingles(&current, &finished);
    // With no jingle playing, whatever song plays stops; its object stays with its owner.
    release_taken_jingles(current, finished, true);

    Mix_Music* music = decode_music(bytes, size);
    SDL_LockAudio();
    current_jingle = music;
    SDL_UnlockAudio();
    Mix_VolumeMusic(volume);
    Mix_HookMusicFinished(set_aside_finished_jingle);
    Mix_PlayMusic(music, 1);
}

void release_jingle() {
    Mix_Music* current = nullptr;
    Mix_Music* finished = nullptr;
    take_jingles(&current, &finished);
    release_taken_jingles(current, finished, false);
}

void free_jingles() {
    collect_finished_jingle();
    free(jingle_getready);
    free(jingle_leveldone);
    free(jingle_death);
    jingle_getready = jingle_leveldone = jingle_death = nullptr;
    jingle_getready_size = jingle_leveldone_size = jingle_death_size = 0;
}

void release_sounds() {
    free_jingles();
    for (int i = 0; i < SOUND_COUNT; i++) free_sound(i);
}
