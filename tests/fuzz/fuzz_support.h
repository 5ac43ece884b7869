// Shared pieces of the coverage-guided fuzz targets: a scratch working folder on a memory file
// system, the game's fatal exit turned into an exception while an input runs, and the headless
// SDL drivers.
#pragma once
#include <cstddef>
#include <cstdint>

// What the game's fatal exit throws while an input runs: the game would end with its message
// and this status, which is one of its documented outcomes.
struct FatalExit {
    int status;
};

// Enters a fresh scratch folder with a data/ folder in it (removed when the target ends),
// sends the game's messages on stdout to /dev/null and picks SDL's dummy drivers. Relative
// paths among libFuzzer's arguments (inputs, corpora, the dictionary, where failing inputs go)
// are made absolute first, so that they still name the same files. A process that only starts
// jobs (-jobs=N) keeps its working folder, where libFuzzer writes the jobs' logs.
void start_fuzz_target(int* argc, char*** argv);
// Writes the bytes as the whole of the file at path (relative to the scratch folder).
void write_scratch_file(const char* path, const uint8_t* data, size_t size);

// Runs body; a fatal exit of the game inside it ends body instead of the process. Returns the
// exit status, or -1 when body returned by itself.
template <typename Body>
int run_catching_exit(Body body) {
    extern int catching_exits;
    catching_exits = 1;
    int status = -1;
    try {
        body();
    } catch (const FatalExit& e) {
        status = e.status;
    }
    catching_exits = 0;
    return status;
}
