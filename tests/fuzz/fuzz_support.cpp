#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int catching_exits = 0;

// The fuzz targets link with --wrap=exit: every call of exit() comes here. While an input runs,
// the game's fatal exit unwinds back to run_catching_exit; any other exit (libFuzzer's own) is
// the real one.
extern "C" [[noreturn]] void __real_exit(int status);
extern "C" [[noreturn]] void __wrap_exit(int status) {
    if (catching_exits) {
        catching_exits = 0;
        throw FatalExit{status};
    }
    __real_exit(status);
}

namespace {

std::string scratch;

void remove_scratch() {
    std::error_code ignored;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
}

}  // namespace

// The argument with a relative path made absolute (kept for the whole run), or itself.
static char* absolute_argument(char* arg) {
    static const char* const path_flags[] = {
        "-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-merge_control_file="};
    std::string prefix, path = arg;
    if (arg[0] == '-') {
        path.clear();
        for (const char* flag : path_flags) {
            if (std::strncmp(arg, flag, std::strlen(flag)) == 0) {
                prefix = flag;
                path = arg + prefix.size();
            }
        }
    }
    if (path.empty() || path[0] == '/') return arg;
    std::string whole = prefix + (std::filesystem::current_path() / path).string();
    return strdup(whole.c_str());
}

// With -jobs=N libFuzzer runs no input itself: it starts N copies of the target without the
// option and writes their logs (fuzz-0.log ...) into its working folder, which must stay the
// caller's one.
static bool supervises_jobs(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        if (std::strncmp(argv[i], "-jobs=", 6) == 0 && std::atoi(argv[i] + 6) > 0) return true;
    }
    return false;
}

void start_fuzz_target(int* argc, char*** argv) {
    for (int i = 1; argc && argv && i < *argc; i++) (*argv)[i] = absolute_argument((*argv)[i]);
    if (argc && argv && supervises_jobs(*argc, *argv)) return;
    const char* shm = "/dev/shm";
    std::string base = std::filesystem::is_directory(shm) && access(shm, W_OK) == 0
                           ? shm
                           : std::filesystem::temp_directory_path().string();
    std::string name = base + "/kestrune-fuzz-XXXXXX";
    if (!mkdtemp(name.data())) std::abort();
    scratch = name;
    std::filesystem::create_directory(scratch + "/data");
    std::filesystem::current_path(scratch);
    std::atexit(remove_scratch);
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void write_scratch_file(const char* path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path, "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}
