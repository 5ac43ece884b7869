// Sound effects, songs and jingles on the real mixer (SDL's dummy audio driver mixes in real
// time on its own thread, so jingles really end by themselves).
#include "platform/sound.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio_fixtures.h"
#include "platform/input.h"

namespace {

using audio_fixture::make_wav;
using audio_fixture::make_xm;

// About 10 ms of song: ends by itself almost at once.
const std::vector<uint8_t> short_jingle = make_xm(1, 1, 255);
// About two and a half minutes: still playing whenever a test looks.
const std::vector<uint8_t> long_jingle = make_xm(64, 31, 32);

class SoundTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 256), 0) << Mix_GetError();
        Mix_AllocateChannels(MIXER_CHANNELS);
        jingles_freed = 0;
    }
    void TearDown() override {
        release_jingle();
        Mix_HaltChannel(-1);
        for (int i = 0; i < SOUND_COUNT; i++) free_sound(i);
        for (Mix_Chunk* chunk : extra_chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_Quit();
    }
    Mix_Chunk* decode_chunk(const std::vector<uint8_t>& wav) {
        SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
        if (chunk != nullptr) extra_chunks.push_back(chunk);
        return chunk;
    }
    Mix_Music* decode_song(const std::vector<uint8_t>& xm) {
        SDL_RWops* stream = SDL_RWFromConstMem(xm.data(), static_cast<int>(xm.size()));
        Mix_Music* music = Mix_LoadMUS_RW(stream);
        SDL_RWclose(stream);
        return music;
    }
    std::vector<Mix_Chunk*> extra_chunks;
};

// Waits (bounded) for the audio thread to reach a state; false when it never does.
template <typename Pred>
bool wait_for(Pred pred) {
    for (int i = 0; i < 5000; i++) {
        if (pred()) return true;
        SDL_Delay(2);
    }
    return pred();
}

TEST_F(SoundTest, FixturesDecode) {
    Mix_Music* music = decode_song(long_jingle);
    ASSERT_NE(music, nullptr) << Mix_GetError();
    Mix_FreeMusic(music);
    ASSERT_NE(decode_chunk(make_wav(100)), nullptr) << Mix_GetError();
}

TEST_F(SoundTest, EffectIsDroppedWhenEveryChannelIsBusy) {
    Mix_Chunk* long_effect = decode_chunk(make_wav(22050 * 60));
    Mix_Chunk* other_effect = decode_chunk(make_wav(100));
    ASSERT_NE(long_effect, nullptr);
    ASSERT_NE(other_effect, nullptr);
    sound_chunks[SND_JUMP] = long_effect;
    sound_chunks[SND_POP] = other_effect;
    for (int i = 0; i < MIXER_CHANNELS; i++) play_sound(SND_JUMP);
    ASSERT_EQ(Mix_Playing(-1), MIXER_CHANNELS);

    play_sound(SND_POP);
    EXPECT_EQ(Mix_Playing(-1), MIXER_CHANNELS);
    for (int ch = 0; ch < MIXER_CHANNELS; ch++) EXPECT_EQ(Mix_GetChunk(ch), long_effect) << ch;

    sound_chunks[SND_JUMP] = sound_chunks[SND_POP] = nullptr;  // freed by the fixture
}

TEST_F(SoundTest, EffectPlaysOnTheFirstFreeChannel) {
    Mix_Chunk* effect = decode_chunk(make_wav(22050 * 60));
    ASSERT_NE(effect, nullptr);
    sound_chunks[SND_SHOOT] = effect;
    play_sound(SND_SHOOT);
    play_sound(SND_SHOOT);
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_EQ(Mix_Playing(1), 1);
    EXPECT_EQ(Mix_Playing(2), 0);
    sound_chunks[SND_SHOOT] = nullptr;
}

TEST_F(SoundTest, JingleReplacingJingleFreesTheOldOneAndStartsTheNew) {
    play_jingle(long_jingle.data(), static_cast<int>(long_jingle.size()), 100);
    Mix_Music* first = current_jingle;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 100);

    play_jingle(long_jingle.data(), static_cast<int>(long_jingle.size()), 64);
    EXPECT_EQ(jingles_freed, 1);
    EXPECT_NE(current_jingle, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);

    release_jingle();
    EXPECT_EQ(jingles_freed, 2);
    EXPECT_EQ(current_jingle, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SoundTest, JingleEndingByItselfIsSetAsideThenFreedOnceByThePoll) {
    play_jingle(short_jingle.data(), static_cast<int>(short_jingle.size()), 128);
    // The audio thread only moves it aside (it may already have, the jingle is that short).
    ASSERT_TRUE(wait_for([] { return finished_jingle != nullptr; }));
    EXPECT_EQ(current_jingle, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(jingles_freed, 0);

    poll_input();
    EXPECT_EQ(finished_jingle, nullptr);
    EXPECT_EQ(jingles_freed, 1);

    release_jingle();
    play_jingle(nullptr, 0, 128);
    EXPECT_EQ(jingles_freed, 1);
}

TEST_F(SoundTest, EveryWayOutFreesAFinishedJingleExactlyOnce) {
    // A jingle that has ended is freed by whichever main-thread call comes next.
    const struct {
        const char* name;
        void (*collect)();
    } ways[] = {
        {"release_jingle", release_jingle},
        {"play_jingle", [] { play_jingle(nullptr, 0, 128); }},
        {"poll_input", poll_input},
        {"free_jingles", free_jingles},
    };
    int expected = 0;
    for (const auto& way : ways) {
        play_jingle(short_jingle.data(), static_cast<int>(short_jingle.size()), 128);
        ASSERT_TRUE(wait_for([] { return finished_jingle != nullptr; })) << way.name;
        way.collect();
        expected++;
        EXPECT_EQ(jingles_freed, expected) << way.name;
        EXPECT_EQ(finished_jingle, nullptr) << way.name;
    }
    release_jingle();
    EXPECT_EQ(jingles_freed, expected);
}

TEST_F(SoundTest, ReleaseRacingTheEndOfAJingleFreesItOnce) {
    // The jingle ends on the audio thread around the moment the main thread releases it;
    // sliding the release over that moment hits both orders and the window between them.
    for (int i = 0; i < 40; i++) {
        play_jingle(short_jingle.data(), static_cast<int>(short_jingle.size()), 128);
        if (i % 20 > 0) SDL_Delay(static_cast<Uint32>(i % 20));
        release_jingle();
        EXPECT_EQ(jingles_freed, i + 1) << i;
        EXPECT_EQ(current_jingle, nullptr);
        EXPECT_EQ(finished_jingle, nullptr);
    }
}

TEST_F(SoundTest, JingleStopsAStageSongWithoutFreeingIt) {
    Mix_Music* song = decode_song(long_jingle);
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(Mix_PlayMusic(song, -1), 0);

    play_jingle(long_jingle.data(), static_cast<int>(long_jingle.size()), 128);
    EXPECT_NE(current_jingle, song);
    EXPECT_EQ(jingles_freed, 0);

    release_jingle();
    // The song is still its owner's: it plays again and is freed by stop_song.
    EXPECT_EQ(Mix_PlayMusic(song, -1), 0);
    stop_song(song);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(jingles_freed, 1);
}

TEST_F(SoundTest, StopSongWhileAJinglePlaysHaltsItButLeavesItForTheNextRelease) {
    Mix_Music* song = decode_song(long_jingle);
    ASSERT_NE(song, nullptr);
    play_jingle(long_jingle.data(), static_cast<int>(long_jingle.size()), 128);
    Mix_Music* jingle = current_jingle;
    ASSERT_NE(jingle, nullptr);

    stop_song(song);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // The halt did not run the finished hook, so the jingle is still the current one.
    EXPECT_EQ(current_jingle, jingle);
    EXPECT_EQ(finished_jingle, nullptr);
    EXPECT_EQ(jingles_freed, 0);

    release_jingle();
    EXPECT_EQ(jingles_freed, 1);
    EXPECT_EQ(current_jingle, nullptr);
}

TEST_F(SoundTest, StopSongWithNoneDoesNothing) {
    play_jingle(long_jingle.data(), static_cast<int>(long_jingle.size()), 128);
    stop_song(nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_NE(current_jingle, nullptr);
}

TEST_F(SoundTest, UndecodableJingleLeavesNoneAndPlaysNothing) {
    const std::vector<uint8_t> junk(300, 0x5A);
    play_jingle(long_jingle.data(), static_cast<int>(long_jingle.size()), 128);
    play_jingle(junk.data(), static_cast<int>(junk.size()), 128);
    EXPECT_EQ(current_jingle, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(jingles_freed, 1);
}

TEST(SongSlots, EachSongComesFromItsMusicArchive) {
    const struct {
        int song;
        const char* name;
        int slot;
    } cases[] = {
        {0, "title", 1},  {2, "getready", 1}, {8, "swamp2", 1},  {9, "mountain1", 2},
        {14, "cave2", 2}, {15, "lava1", 3},   {20, "swamp1", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(song_slot(c.song), c.slot) << c.song;
        EXPECT_STREQ(song_names[c.song], c.name) << c.song;
    }
}

}  // namespace
