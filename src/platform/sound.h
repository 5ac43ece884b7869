// Sound effects, songs and the three one-shot jingles, all through SDL_mixer.
//
// A jingle is decoded from its raw module bytes when it starts and plays once. When it ends
// by itself, SDL_mixer calls the music-finished hook on its audio thread; the hook only moves
// the finished jingle aside under the audio lock, and the main thread frees it later (in
// play_jingle, release_jingle, the input poll and the shutdown), so each jingle is freed
// exactly once and never on the audio thread.
#pragma once
#include <SDL/SDL_mixer.h>

#include <array>
#include <cstdint>

constexpr int SOUND_COUNT = 13;
constexpr int SONG_COUNT = 21;
constexpr int MIXER_CHANNELS = 16;

enum SoundId {
    SND_JUMP = 0,
    SND_STAR = 1,
    SND_SHBOUNCE = 2,
    SND_TICK = 3,
    SND_POP = 4,
    SND_SMASH = 5,
    SND_SCREAMSHORT = 6,
    SND_MENUSOUND3 = 7,
    SND_UPGRADE = 8,
    SND_DEEPBELL = 9,
    SND_THUNDER6 = 10,
    SND_SHOOT = 11,
    SND_MENUITEMCHANGE = 12,
};

enum SongId {
    MUS_TITLE = 0,
    MUS_HIGHSCORE = 1,
    MUS_GETREADY = 2,
    MUS_LEVELDONE = 3,
    MUS_DEATH = 4,
    MUS_JINGLE = 5,
    MUS_BOSS = 6,
    MUS_ENDING = 8,  // "swamp2": the ending and the trainer, and world 7's later stages
};

extern const std::array<const char*, SOUND_COUNT> sound_names;
extern const std::array<const char*, SONG_COUNT> song_names;
extern std::array<Mix_Chunk*, SOUND_COUNT> sound_chunks;

// Raw module bytes of songs 2, 3 and 4, kept for the whole run.
extern uint8_t* jingle_getready;
extern uint8_t* jingle_leveldone;
extern uint8_t* jingle_death;
extern int jingle_getready_size;
extern int jingle_leveldone_size;
extern int jingle_death_size;

// The jingle now playing, or none. Shared with the audio thread: taken under the audio lock.
extern Mix_Music* volatile current_jingle;
// A jingle that ended by itself, waiting for the main thread to free it (audio lock too).
extern Mix_Music* volatile finished_jingle;
// How many decoded jingles have been freed so far (every jingle exactly once).
extern int jingles_freed;

// Mixer volumes 0 to 128 and their percent forms kept in the settings file.
extern int music_volume;
extern int sound_volume;
extern int music_volume_pct;
extern int sound_volume_pct;

// The archive slot that holds song i.
int song_slot(int song);

// Start-up: opens the mixer at the given rate (fatal on failure), allocates the channels and
// sets the volumes.
void open_audio(int rate);
// Start-up: keeps the raw bytes of the three jingles; the first one missing is fatal.
void load_jingles();
// Shutdown: frees the jingles and the effects (the mixer itself is closed afterwards).
void release_sounds();

void load_sounds();
void free_sound(int i);
void play_sound(int i);

uint8_t* load_song_data(int song, int* size_out);
Mix_Music* load_song(int song);
void stop_song(Mix_Music* music);

void play_jingle(const uint8_t* bytes, int size, int volume);
// Stops and frees the current jingle (and one that ended by itself). Main thread only.
void release_jingle();
// Frees a jingle that ended by itself, if any. Main thread only.
void collect_finished_jingle();
// Shutdown: frees a finished jingle and the three jingle byte buffers.
void free_jingles();
