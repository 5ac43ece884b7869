// The settings file "vessa.cfg".
#include "fuzz_support.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_fuzz_target();
    return 0;
}

// Each input becomes the whole settings file, and a fatal exit while reading ends only this input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_scratch_file("vessa.cfg", data, size);
    run_catching_exit([] { read_settings_file(); });
    return 0;
}
