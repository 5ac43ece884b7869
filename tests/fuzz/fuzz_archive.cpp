// The archive reader: the bytes as a whole .zda file; every entry its directory lists is
// extracted by name.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/archive.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_fuzz_target();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_scratch_file("data/title.zda", data, size);
    run_catching_exit([] {
        if (open_archive(nullptr, SLOT_TITLE) != 0) return;
        const uint8_t* directory = archive_dirs[SLOT_TITLE];
        const int count = directory ? get_entry_count(directory) : -1;
        for (int i = 0; i < count && i < 64; i++) {
            const char* name = get_entry_name(directory, i);
            if (!name) continue;
            int entry_size = 0;
            std::free(extract_archive_entry(SLOT_TITLE, name, &entry_size));
        }
    });
    close_archive(SLOT_TITLE);
    return 0;
}
