// Helpers of the archive tests: reproducible bytes that do not compress, and one resource
// read through the game's reader.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/archive.h"

namespace archive_fixture {

inline std::vector<uint8_t> noise(size_t n, uint32_t seed) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; i++) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = uint8_t(seed >> 16);
    }
    return bytes;
}

// The resource's bytes as load_resource returns them, or nothing when it yields none.
inline std::optional<std::vector<uint8_t>> load(int slot, const char* name, const char* ext) {
    int size = -1;
    uint8_t* bytes = load_resource(slot, name, ext, &size);
    if (!bytes) return std::nullopt;
    std::vector<uint8_t> result(bytes, bytes + size);
    std::free(bytes);
    return result;
}

}  // namespace archive_fixture
