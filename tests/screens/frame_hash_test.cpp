// Whole frames of scripted play on generated stages, reduced to one hash per run: any change
// to a pixel, a layer's order or a frame's timing in these runs changes the hash. The runs
// are deterministic (scripted clock, pad and random source), so the hashes are fixed values.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/contacts.h"
#include "gameplay/player.h"
#include "platform/archive.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/tileset.h"
#include "platform/video.h"
#include "screens/bonus_visit.h"
#include "support/game_driver.h"

namespace {

unsigned run_seed = 7;
int run_rand() {
    run_seed = run_seed * 1103515245u + 12345u;
    return int((run_seed >> 16) & 0x7fff);
}

// FNV-1a over the visible bytes of every row of the screen.
uint64_t hash_screen(uint64_t h) {
    SDL_LockSurface(screen);
    const auto* pixels = static_cast<const uint8_t*>(screen->pixels);
    const int row_bytes = screen->w * screen->format->BytesPerPixel;
    for (int y = 0; y < screen->h; y++) {
        const uint8_t* row = pixels + y * screen->pitch;
        for (int i = 0; i < row_bytes; i++) h = (h ^ row[i]) * 0x100000001b3ull;
    }
    SDL_UnlockSurface(screen);
    return h;
}

enum class Kind { WORLD, BONUS, BOSS };

struct HashedRun {
    const char* name;
    Kind kind;
    int world;
    int stage;
    uint64_t hash16;
    uint64_t hash24;
};

void open_world(int world) {
    char archive[8];
    std::snprintf(archive, sizeof archive, "w%d", world);
    close_archive(WORLD_ARCHIVE_SLOT);
    open_archive(archive, WORLD_ARCHIVE_SLOT);
    build_liquid_frames(world - 1);
}

// The stage as the game flow starts it, from its get-ready banners (or the boss's dialogue).
void start_run(GameDriver& game, const HashedRun& r) {
    static const int backgrounds[7] = {1, 4, 9, 5, 7, 8, 6};
    static const int skies[7] = {2, 3, 0, 4, 0, 5, 0};
    char name[32];
    lives = 99;
    player.health = 5;
    health_bar = 80;
    switch (r.kind) {
        case Kind::WORLD:
            open_world(r.world);
            select_sky_backdrop(skies[r.world - 1]);
            level_position = (r.world - 1) * 9 + r.stage - 1;
            std::snprintf(name, sizeof name, "world%d_level%d", r.world, r.stage);
            game.start_stage(name, backgrounds[r.world - 1], 11, r.world - 1, STATE_GET_READY, 160);
            break;
        case Kind::BONUS:
            open_world(1);
            level_position = 0;
            std::snprintf(name, sizeof name, "bonus%d", r.stage);
            game.start_stage(name, BONUS_BACKGROUND, -1, BONUS_TILESET_SLOT, STATE_PLAY,
                             BONUS_TIME_LIMIT);
            break;
        case Kind::BOSS:
            open_world(r.world);
            level_position = (r.world - 1) * 9 + 8;
            std::snprintf(name, sizeof name, "boss%d", r.world);
            game.start_stage(name, r.world == 7 ? 6 : 3, 6, r.world - 1, STATE_GET_READY, 160);
            game.press(PAD_FIRE);  // ends the dialogue
            break;
    }
}

// Runs the banners, then play as the play benchmark does (running right, jumping in bursts,
// firing every seventh frame) until the frames run out, the run leaves play or the heroine
// dies (her death waits for a jingle that plays in real time). Hashes every frame.
uint64_t hashed_run(GameDriver& game, const HashedRun& r, int* frames) {
    run_seed = 7;
    game_rand_source = run_rand;
    start_run(game, r);
    uint64_t h = 0xcbf29ce484222325ull;
    int n = 0;
    for (; n < 100 && game.running && game.run.state != STATE_PLAY; n++) {
        game.run_frames(
            1, n == 90 ? std::initializer_list<int>{PAD_START} : std::initializer_list<int>{});
        h = hash_screen(h);
    }
    for (int f = 0; f < 400 && game.running && game.run.state == STATE_PLAY && !dying; f++, n++) {
        const bool jump = f % 50 < 25, fire = f % 7 == 0;
        if (jump && fire) {
            game.run_frames(1, {PAD_RIGHT, PAD_JUMP, PAD_FIRE});
        } else if (jump) {
            game.run_frames(1, {PAD_RIGHT, PAD_JUMP});
        } else if (fire) {
            game.run_frames(1, {PAD_RIGHT, PAD_FIRE});
        } else {
            game.run_frames(1, {PAD_RIGHT});
        }
        h = hash_screen(h);
    }
    *frames = n;
    return h;
}

// Hashes taken with the library build the tests run on in CI (SDL 1.2.15): another SDL
// (sdl12-compat) may round its translucent blits differently.
bool recorded_library() {
    const SDL_version* v = SDL_Linked_Version();
    return v->major == 1 && v->minor == 2 && v->patch == 15;
}

class FrameHashTest : public testing::TestWithParam<HashedRun> {};

TEST_P(FrameHashTest, ScriptedPlayDrawsTheRecordedFrames) {
    const HashedRun& r = GetParam();
    if (!recorded_library()) GTEST_SKIP() << "frame hashes are recorded for SDL 1.2.15";
    for (int bits : {16, 24}) {
        SCOPED_TRACE(bits);
        GameDriver game({bits == 16 ? "-b16" : "-b24"});
        int frames = 0;
        const uint64_t h = hashed_run(game, r, &frames);
        EXPECT_GT(frames, 100);
        EXPECT_EQ(h, bits == 16 ? r.hash16 : r.hash24)
            << std::hex << "0x" << h << " after " << std::dec << frames << " frames";
    }
}

// world7_level3 is the busiest stage of the data set (most enemies and drawn cells). The boss
// runs go through each world's boss fight ("boss" is world 5's).
INSTANTIATE_TEST_SUITE_P(
    Stages, FrameHashTest,
    testing::Values(HashedRun{"busiest", Kind::WORLD, 7, 3, 0xd93629303061da78, 0x812e51f0e212c312},
                    HashedRun{"sky", Kind::WORLD, 2, 4, 0x0d125ff029b58a83, 0x212fdd9d9eddcfce},
                    HashedRun{"bonus", Kind::BONUS, 1, 1, 0x2130cecd01db78d2, 0xae2f322f07945626},
                    HashedRun{"boss", Kind::BOSS, 5, 0, 0xca6f59871bfb941b, 0xf3cd6c444bceaadb},
                    HashedRun{"zideda", Kind::BOSS, 1, 0, 0x4a271b631ef07851, 0x47fe9663ab31ec93},
                    HashedRun{"zurav", Kind::BOSS, 2, 0, 0xdbc1e59da30cf14d, 0x8a30926d348ea80f},
                    HashedRun{"zavuzuv", Kind::BOSS, 3, 0, 0xe3402868158799a2, 0x0c87472988498098},
                    HashedRun{"voruvod", Kind::BOSS, 4, 0, 0x693d431133c13076, 0x3b31e5936670765e},
                    HashedRun{"vezod", Kind::BOSS, 6, 0, 0x280dddc8580df0c3, 0x03f684f5aebef27f},
                    HashedRun{"rivudi", Kind::BOSS, 7, 0, 0x8b10fe85946cf8b7, 0xd1c1e15c237fd6bf}),
    [](const testing::TestParamInfo<HashedRun>& info) { return std::string(info.param.name); });

}  // namespace
