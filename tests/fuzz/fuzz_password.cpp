// The password file "passwd.dat", and the code lookup of whatever it gave.
#include "fuzz_support.h"
#include "screens/passwords.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_fuzz_target();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_scratch_file("passwd.dat", data, size);
    run_catching_exit([] {
        load_saved_password();
        find_code(password_entry);
    });
    return 0;
}
