// The level parser: the bytes as a level file, in one of the eight tilesets and as an ordinary
// or a bonus stage (chosen by the length, so the bytes stay the file's).
#include "fuzz_support.h"
#include "gameplay/level.h"
#include "platform/archive.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_fuzz_target();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const int world = int(size % 8);
    const int archive = (size / 8) % 2 ? SLOT_BONUS : SLOT_WORLD;
    run_catching_exit([&] { parse_level(data, int(size), world, archive, "fuzz"); });
    return 0;
}
