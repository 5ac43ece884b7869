// The hiscore file "hiscores.dat".
#include "fuzz_support.h"
#include "screens/hiscores.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_fuzz_target();
    return 0;
}

// Each input becomes the whole hiscore file, and a fatal exit while loading ends only this input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_scratch_file("hiscores.dat", data, size);
    run_catching_exit([] { load_hiscores(); });
    return 0;
}
