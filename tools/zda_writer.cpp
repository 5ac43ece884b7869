// Writes .zda archives in the layout the game reads, and reads them back through the game's
// own reader so that a tool sees an archive exactly as the game does.
#include "zda_writer.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/archive.h"

static void put_u32(std::vector<uint8_t>* out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; i++) (*out)[at + i] = uint8_t(value >> (8 * i));
}

// `error` may be null, in which case the message is dropped.
static void set_error(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Why a name cannot be stored, or empty when it can.
static std::string check_entry_name(const std::string& name) {
    if (name.empty()) return "empty entry name";
    // The name field must keep at least one byte for a terminating NUL, so names may hold at most
    // ARCHIVE_NAME_SIZE - 1 characters. The directory is zero-filled, so the bytes after the name
    // stay zero.
    if (name.size() >= size_t(ARCHIVE_NAME_SIZE))
        return "entry name \"" + name + "\" has " + std::to_string(name.size()) +
               " characters (at most " + std::to_string(ARCHIVE_NAME_SIZE - 1) + ")";
    if (name.find('\0') != std::string::npos) return "entry name contains a NUL byte";
    return {};
}

std::vector<uint8_t> build_zda(const std::vector<ZdaEntry>& entries, std::string* error,
                               int compression) {
    // The directory holds the header and one fixed-size record per entry, all placed before any
    // entry data.
    size_t directory_size = ARCHIVE_HEADER_SIZE + ARCHIVE_ENTRY_SIZE * entries.size();
    std::vector<uint8_t> out(directory_size, 0);
    out[0] = 'Z';
    out[1] = 'D';
    out[2] = 'A';
    put_u32(&out, 4, uint32_t(entries.size()));
    // Offset 8 records the directory size, which is where entry data begins.
    put_u32(&out, 8, uint32_t(directory_size));

    for (size_t i = 0; i < entries.size(); i++) {
        const ZdaEntry& entry = entries[i];
        std::string problem = check_entry_name(entry.name);
        if (problem.empty() && int64_t(entry.bytes.size()) > ARCHIVE_MAX_ENTRY_SIZE)
            problem = "entry \"" + entry.name + "\" is larger than the reader accepts";
        if (!problem.empty()) {
            set_error(error, problem);
            return {};
        }
        // The copy is run through unscramble_bytes with SCRAMBLE_SEED before compression, which
        // leaves the caller's entry untouched.
        std::vector<uint8_t> plain = entry.bytes;
        unscramble_bytes(plain.data(), int(plain.size()), SCRAMBLE_SEED);
        // compressBound gives the worst-case size, and compress2 then lowers packed_size to the
        // real length.
        uLongf packed_size = compressBound(plain.size());
        std::vector<uint8_t> packed(packed_size);
        if (compress2(packed.data(), &packed_size, plain.data(), plain.size(), compression) !=
            Z_OK) {
            set_error(error, "cannot compress entry \"" + entry.name + "\"");
            return {};
        }
        // Offsets count from the end of the directory, so the first entry's offset is 0.
        size_t offset = out.size() - directory_size;
        // This check keeps every offset and size within the 32-bit directory fields.
        if (out.size() + packed_size > UINT32_MAX) {
            set_error(error, "archive larger than 4 GiB");
            return {};
        }
        size_t at = ARCHIVE_HEADER_SIZE + ARCHIVE_ENTRY_SIZE * i;
        std::memcpy(&out[at], entry.name.data(), entry.name.size());
        // The size field holds the uncompressed length and the packed field holds the compressed
        // length.
        put_u32(&out, at + ENTRY_SIZE_FIELD, uint32_t(entry.bytes.size()));
        put_u32(&out, at + ENTRY_PACKED_FIELD, uint32_t(packed_size));
        put_u32(&out, at + ENTRY_OFFSET_FIELD, uint32_t(offset));
        // Only the packed_size bytes actually produced are appended, not the whole bound-sized
        // buffer.
        out.insert(out.end(), packed.begin(), packed.begin() + packed_size);
    }
    return out;
}

int write_zda(const std::string& path, const std::vector<ZdaEntry>& entries, std::string* error) {
    std::vector<uint8_t> bytes = build_zda(entries, error);
    // build_zda returns an empty vector only on failure, because a built archive holds at least
    // its header.
    if (bytes.empty()) return -1;
    // write_file_atomic takes an int length, so anything larger is refused here.
    if (bytes.size() > size_t(INT32_MAX)) {
        set_error(error, "archive too large to write");
        return -1;
    }
    if (write_file_atomic(path.c_str(), bytes.data(), int(bytes.size())) != 0) {
        set_error(error, std::string("cannot write: ") + std::strerror(errno));
        return -1;
    }
    return 0;
}

int read_zda(const std::string& path, std::vector<ZdaEntry>* entries, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        set_error(error, std::string("cannot open: ") + std::strerror(errno));
        return -1;
    }
    // The directory comes from the game's own reader and is released with std::free below.
    uint8_t* directory = read_archive_directory(file);
    int count = directory ? get_entry_count(directory) : -1;
    std::string problem;
    if (!directory)
        problem = "not an archive, or its header is damaged";
    else if (count < 0)
        problem = "damaged directory";
    std::vector<ZdaEntry> read;
    // The loop stops at the first problem. On failure the partial list is discarded and *entries
    // is left unchanged.
    for (int i = 0; problem.empty() && i < count; i++) {
        const char* name = get_entry_name(directory, i);
        if (!name) {
            problem = "entry " + std::to_string(i) + " has an unterminated name";
            break;
        }
        ZdaEntry entry{name, {}};
        // An entry of size 0 holds nothing (the game treats it as absent).
        const uint8_t* size_field =
            directory + ARCHIVE_HEADER_SIZE + ARCHIVE_ENTRY_SIZE * i + ENTRY_SIZE_FIELD;
        // The raw size field is tested for zero so that empty entries skip extraction and come
        // back with no bytes.
        bool empty = !(size_field[0] | size_field[1] | size_field[2] | size_field[3]);
        if (!empty) {
            int size = 0;
            uint8_t* bytes = extract_entry_at(file, directory, i, &size);
            if (!bytes) {
                problem = "entry \"" + entry.name + "\" cannot be read";
                break;
            }
            entry.bytes.assign(bytes, bytes + size);
            std::free(bytes);
        }
        read.push_back(std::move(entry));
    }
    std::free(directory);
    std::fclose(file);
    if (!problem.empty()) {
        set_error(error, problem);
        return -1;
    }
    // `entries` may be null, in which case the call only checks that the archive can be read.
    if (entries) *entries = std::move(read);
    return 0;
}
