// Loading the effects and songs from real archives written by our own archive writer.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/audio_fixtures.h"
#include "platform/sound.h"
#include "scratch_folder.h"
#include "support/sdl_start.h"
#include "zda_writer.h"

namespace {

using audio_fixture::make_wav;
using audio_fixture::make_xm;

// Effect i lasts 10 * (i + 1) samples, so each chunk tells which entry it came from.
std::vector<ZdaEntry> sound_entries() {
    std::vector<ZdaEntry> entries;
    for (int i = 0; i < SOUND_COUNT; i++) {
        entries.push_back({std::string(sound_names[i]) + ".wav", make_wav(10 * (i + 1))});
    }
    return entries;
}

void write_archive(const char* name, const std::vector<ZdaEntry>& entries) {
    std::string error;
    ASSERT_EQ(write_zda(std::string("data/") + name + ".zda", entries, &error), 0) << error;
}

void open_mixer() {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 256), 0) << Mix_GetError();
}

class SoundLoadingTest : public ::testing::Test {
   protected:
    ScratchFolder folder;
    void TearDown() override {
        for (int i = 0; i < SOUND_COUNT; i++) free_sound(i);
        for (int slot = 0; slot < ARCHIVE_SLOT_COUNT; slot++) close_archive(slot);
        Mix_CloseAudio();
        SDL_Quit();
    }
};

TEST_F(SoundLoadingTest, LoadsEveryEffectByItsName) {
    write_archive("sound", sound_entries());
    open_mixer();
    ASSERT_EQ(open_archive(nullptr, SLOT_SOUND), 0);
    load_sounds();
    for (int i = 0; i < SOUND_COUNT; i++) {
        ASSERT_NE(sound_chunks[i], nullptr) << sound_names[i];
        // 8-bit mono samples become 16-bit stereo at the same rate: four bytes each.
        EXPECT_EQ(sound_chunks[i]->alen, 4u * 10 * (i + 1)) << sound_names[i];
    }
    for (int i = 0; i < SOUND_COUNT; i++) free_sound(i);
    for (int i = 0; i < SOUND_COUNT; i++) EXPECT_EQ(sound_chunks[i], nullptr);
}

// Runs body in a child process; returns what it printed and its exit status.
template <typename Body>
std::pair<std::string, int> run_in_child(Body body) {
    fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0) return {"", -1};
    const pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        body();
        fflush(stdout);
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

std::pair<std::string, int> run_load_sounds() {
    return run_in_child([] {
        if (start_sdl_as_the_game_does(SDL_INIT_AUDIO) != 0 ||
            Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 256) != 0) {
            _exit(3);
        }
        open_archive(nullptr, SLOT_SOUND);
        load_sounds();
    });
}

TEST_F(SoundLoadingTest, AnEffectThatCannotBeDecodedIsFatal) {
    const struct {
        const char* name;
        int broken;   // effect to break
        bool remove;  // leave it out of the archive instead of spoiling its bytes
    } cases[] = {
        {"undecodable first effect", 0, false},
        {"undecodable middle effect", 6, false},
        {"missing last effect", 12, true},
    };
    for (const auto& c : cases) {
        std::vector<ZdaEntry> entries = sound_entries();
        if (c.remove) {
            entries.erase(entries.begin() + c.broken);
        } else {
            entries[c.broken].bytes.assign(64, 0x42);
        }
        write_archive("sound", entries);
        auto [out, status] = run_load_sounds();
        EXPECT_EQ(status, 1) << c.name;
        EXPECT_EQ(out.rfind("Unable to load sound: ", 0), 0u) << c.name << ": " << out;
        EXPECT_EQ(out.find('\n'), out.size() - 1) << c.name << ": " << out;
    }
    // The intact archive loads without a word.
    write_archive("sound", sound_entries());
    EXPECT_EQ(run_load_sounds(), std::make_pair(std::string(), 0));
}

// The formats the mixer's converter takes from an effect: one, two, four or six channels at
// 4000 to 96000 samples a second. Other values, which no real effect has, it would trust.
TEST_F(SoundLoadingTest, OnlyEffectsOfAKnownFormatLoad) {
    const struct {
        const char* name;
        int channels;
        int rate;
        bool loads;
    } cases[] = {
        {"no channels", 0, 22050, false},
        {"mono", 1, 22050, true},
        {"stereo", 2, 22050, true},
        {"three channels", 3, 22050, false},
        {"four channels", 4, 22050, true},
        {"five channels", 5, 22050, false},
        {"six channels", 6, 22050, true},
        {"seven channels", 7, 22050, false},
        {"eight channels", 8, 22050, false},
        {"no samples a second", 1, 0, false},
        {"3999 samples a second", 1, 3999, false},
        {"4000 samples a second", 1, 4000, true},
        {"96000 samples a second", 1, 96000, true},
        {"96001 samples a second", 1, 96001, false},
        {"sixty-four million samples a second", 1, 67130914, false},
        {"six channels at 96000 samples a second", 6, 96000, true},
    };
    for (const auto& c : cases) {
        std::vector<ZdaEntry> entries = sound_entries();
        entries[3].bytes = make_wav(40, c.rate, c.channels);
        write_archive("sound", entries);
        const auto printed = run_load_sounds();
        if (c.loads) {
            EXPECT_EQ(printed, std::make_pair(std::string(), 0)) << c.name;
        } else {
            EXPECT_EQ(printed,
                      std::make_pair(
                          std::string("Unable to load sound: tick.wav: bad sound format\n"), 1))
                << c.name;
        }
    }
}

// Chunk lengths beyond the bytes present: the decoder would allocate what they claim (3.5 GB
// for the data chunk) or read values it never got, so the check refuses them first.
TEST_F(SoundLoadingTest, AnEffectWhoseChunksClaimMoreThanItHoldsIsFatal) {
    auto set32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int k = 0; k < 4; k++) b[at + size_t(k)] = uint8_t(v >> (8 * k));
    };
    const std::vector<uint8_t> good = make_wav(40);
    std::vector<uint8_t> huge_data = good;
    set32(huge_data, 40, 3500000000u);
    std::vector<uint8_t> long_data = good;
    set32(long_data, 40, 41);
    std::vector<uint8_t> short_header(good.begin(), good.begin() + 40);  // "data" and no length
    std::vector<uint8_t> no_data(good.begin(), good.begin() + 36);
    std::vector<uint8_t> short_format = good;
    set32(short_format, 16, 8);  // the format read as 8 bytes, then a chunk from its middle
    std::vector<uint8_t> huge_list = good;
    const uint8_t list[] = {'L', 'I', 'S', 'T', 0, 0, 0, 0xF0};
    huge_list.insert(huge_list.begin() + 12, list, list + sizeof list);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"data chunk of 3.5 GB", huge_data,
         "Unable to load sound: smash.wav: sound data cut short\n"},
        {"data chunk one byte too long", long_data,
         "Unable to load sound: smash.wav: sound data cut short\n"},
        {"data chunk header cut short", short_header,
         "Unable to load sound: smash.wav: sound data cut short\n"},
        {"no data chunk", no_data, "Unable to load sound: smash.wav: sound data cut short\n"},
        {"format chunk too short", short_format,
         "Unable to load sound: smash.wav: bad sound format\n"},
        {"list chunk of 4 GB before the format", huge_list,
         "Unable to load sound: smash.wav: sound data cut short\n"},
    };
    for (const auto& c : cases) {
        std::vector<ZdaEntry> entries = sound_entries();
        entries[5].bytes = c.bytes;
        write_archive("sound", entries);
        auto [out, status] = run_load_sounds();
        EXPECT_EQ(status, 1) << c.name;
        EXPECT_EQ(out, c.message) << c.name;
    }
    // The whole file passes the check.
    std::vector<ZdaEntry> entries = sound_entries();
    entries[5].bytes = good;
    write_archive("sound", entries);
    EXPECT_EQ(run_load_sounds(), std::make_pair(std::string(), 0));
}

// Only bytes that open as a wave file, "RIFF", the length word and "WAVE", reach the mixer.
// It hands anything else to a decoder of another kind (the AIFF one loops forever on a file
// cut short after its header) or to the wave decoder, which would end the game in its own
// words, without the effect's name; the classic wave decoder also walks the chunks of a file
// whose second word is "WAVE" from the ninth byte, where the chunk check does not look.
TEST_F(SoundLoadingTest, OnlyAnEffectThatOpensAsAWaveFileReachesTheMixer) {
    auto with_zeros = [](const std::string& head, size_t size) {
        std::vector<uint8_t> bytes(head.begin(), head.end());
        bytes.resize(size, 0);
        return bytes;
    };
    auto with_word = [](std::vector<uint8_t> bytes, size_t at, const char* word) {
        std::copy_n(word, 4, bytes.begin() + long(at));
        return bytes;
    };
    const std::vector<uint8_t> good = make_wav(40);
    // Without the length word: "WAVE" and the chunks follow the first word at once.
    std::vector<uint8_t> headless = good;
    headless.erase(headless.begin() + 4, headless.begin() + 8);
    std::vector<uint8_t> headless_huge = headless;  // its data chunk claims 3.8 GB
    for (int k = 0; k < 4; k++) headless_huge[size_t(36 + k)] = 0xE3;
    const char* not_wave = "Unable to load sound: tick.wav: not a wave file\n";
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;  // "": loads
    } cases[] = {
        {"a whole wave file", good, ""},
        {"the 12-byte header alone", std::vector<uint8_t>(good.begin(), good.begin() + 12),
         "Unable to load sound: tick.wav: sound data cut short\n"},
        {"a RIFF file of video", with_word(good, 8, "AVI "), not_wave},
        {"WAVE in place of RIFF", with_word(good, 0, "WAVE"), not_wave},
        {"length word reading WAVE", with_word(good, 4, "WAVE"), not_wave},
        {"no length word", headless, not_wave},
        {"no length word, data chunk of 3.8 GB", headless_huge, not_wave},
        {"WAVE twice, data chunk of 3.8 GB", with_word(headless_huge, 0, "WAVE"), not_wave},
        {"RIFF cut inside its length", {'R', 'I', 'F', 'F', 1, 0}, not_wave},
        {"RIFF cut inside WAVE", std::vector<uint8_t>(good.begin(), good.begin() + 11), not_wave},
        {"three bytes", with_zeros("RIF", 3), not_wave},
        {"AIFF word and nothing more", with_zeros("FORMAIFF", 8), not_wave},
        {"AIFF header of 4 bytes", with_zeros(std::string("FORM\0\0\0\4AIFF", 12), 12), not_wave},
        {"8SVX header",
         with_zeros(std::string("FORM\0\0\0\4"
                                "8SVX",
                                12),
                    12),
         not_wave},
        {"VOC header", with_zeros("Creative Voice File\x1a", 26), not_wave},
        {"Ogg page", with_zeros("OggS", 200), not_wave},
        {"FLAC stream", with_zeros("fLaC", 200), not_wave},
        {"MP3 frame", with_zeros("\xff\xfb\x90\x64", 200), not_wave},
    };
    for (const auto& c : cases) {
        std::vector<ZdaEntry> entries = sound_entries();
        entries[3].bytes = c.bytes;
        write_archive("sound", entries);
        const auto printed = run_load_sounds();
        EXPECT_EQ(printed, std::make_pair(std::string(c.message), c.message[0] == '\0' ? 0 : 1))
            << c.name;
    }
}

TEST_F(SoundLoadingTest, SongsComeFromTheirMusicArchive) {
    const std::vector<uint8_t> getready = make_xm(4, 6, 125);
    const std::vector<uint8_t> cave2 = make_xm(8, 6, 125);
    const std::vector<uint8_t> lava1 = make_xm(16, 6, 125);
    write_archive("music0", {{"getready.xm", getready}, {"title.xm", std::vector<uint8_t>(90, 7)}});
    write_archive("music1", {{"cave2.xm", cave2}});
    write_archive("music2", {{"lava1.xm", lava1}});
    open_mixer();
    open_all_archives();

    const struct {
        int song;
        const std::vector<uint8_t>* bytes;  // nullptr: not in its archive
    } cases[] = {
        {MUS_GETREADY, &getready}, {14, &cave2}, {15, &lava1}, {MUS_DEATH, nullptr}, {9, nullptr},
    };
    for (const auto& c : cases) {
        int size = -1;
        uint8_t* bytes = load_song_data(c.song, &size);
        if (c.bytes == nullptr) {
            EXPECT_EQ(bytes, nullptr) << c.song;
            EXPECT_EQ(load_song(c.song), nullptr) << c.song;
            continue;
        }
        ASSERT_NE(bytes, nullptr) << c.song;
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), *c.bytes) << c.song;
        free(bytes);
        Mix_Music* music = load_song(c.song);
        EXPECT_NE(music, nullptr) << c.song;
        stop_song(music);
    }
    // A song whose bytes are no module loads as none.
    EXPECT_EQ(load_song(MUS_TITLE), nullptr);
}

// Songs are tracker modules, read whole while loading. Other formats the mixer knows would
// keep reading their stream while they play, after it is gone: such a song is none.
TEST_F(SoundLoadingTest, SongHoldingAnotherSoundFormatLoadsAsNone) {
    std::vector<uint8_t> ogg_head = {'O', 'g', 'g', 'S', 0, 2};
    ogg_head.resize(200, 0);
    write_archive("music0", {{"title.xm", make_wav(22050)}, {"highscore.xm", ogg_head}});
    open_mixer();
    open_all_archives();
    for (int song : {MUS_TITLE, MUS_HIGHSCORE}) {
        Mix_Music* music = load_song(song);
        EXPECT_EQ(music, nullptr) << song_names[song];
        stop_song(music);
    }
    const std::vector<uint8_t> wav = make_wav(22050);
    play_jingle(wav.data(), static_cast<int>(wav.size()), 128);
    EXPECT_EQ(current_jingle, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    release_jingle();
}

TEST_F(SoundLoadingTest, JinglesKeepTheirBytesAndTheFirstMissingOneIsFatal) {
    const std::vector<uint8_t> getready = make_xm(4, 6, 125);
    const std::vector<uint8_t> leveldone = make_xm(8, 6, 125);
    const std::vector<uint8_t> death = make_xm(2, 6, 125);
    const struct {
        std::vector<ZdaEntry> songs;
        const char* printed;
    } cases[] = {
        {{{"leveldone.xm", leveldone}, {"death.xm", death}},
         "Unable to load music3: MUS_GETREADY\n"},
        {{{"getready.xm", getready}}, "Unable to load music4: MUS_LEVELDONE\n"},
        {{{"getready.xm", getready}, {"leveldone.xm", leveldone}},
         "Unable to load music5: MUS_DEATH\n"},
        {{{"death.xm", death}}, "Unable to load music3: MUS_GETREADY\n"},
    };
    for (const auto& c : cases) {
        write_archive("music0", c.songs);
        auto result = run_in_child([] {
            open_archive(nullptr, SLOT_MUSIC0);
            load_jingles();
        });
        EXPECT_EQ(result, std::make_pair(std::string(c.printed), 1));
    }

    write_archive("music0",
                  {{"getready.xm", getready}, {"leveldone.xm", leveldone}, {"death.xm", death}});
    ASSERT_EQ(open_archive(nullptr, SLOT_MUSIC0), 0);
    load_jingles();
    const struct {
        uint8_t* bytes;
        int size;
        const std::vector<uint8_t>& want;
    } kept[] = {
        {jingle_getready, jingle_getready_size, getready},
        {jingle_leveldone, jingle_leveldone_size, leveldone},
        {jingle_death, jingle_death_size, death},
    };
    for (const auto& k : kept) {
        ASSERT_NE(k.bytes, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(k.bytes, k.bytes + k.size), k.want);
    }
    release_sounds();
    EXPECT_EQ(jingle_getready, nullptr);
    EXPECT_EQ(jingle_death_size, 0);
}

TEST(OpenAudio, OpensTheMixerWithTheSavedVolumesOrEndsTheProgram) {
    auto opened = run_in_child([] {
        if (start_sdl_as_the_game_does(SDL_INIT_VIDEO) != 0) _exit(3);
        music_volume = 90;
        sound_volume = 40;
        open_audio(11025);
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        printf("%d %x %d %d %d %d\n", rate, format, channels, Mix_AllocateChannels(-1),
               Mix_VolumeMusic(-1), Mix_Volume(-1, -1));
    });
    EXPECT_EQ(opened, std::make_pair(std::string("11025 8010 2 16 90 40\n"), 0));

    auto failed = run_in_child([] {
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        if (start_sdl_as_the_game_does(SDL_INIT_VIDEO) != 0) _exit(3);
        open_audio(44100);
    });
    // SDL may accept the subsystem and fail only when the device is opened.
    const std::string& out = failed.first;
    EXPECT_TRUE(out.rfind("SDL_Init: ", 0) == 0 || out.rfind("Mix_OpenAudio: ", 0) == 0) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
    EXPECT_EQ(failed.second, 1);
}

}  // namespace
