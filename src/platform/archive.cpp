// Resource archives, the byte scrambler, plain files and the fatal exit.
//
// Archives come from disk and are not trusted: every size, count and offset read from a file
// is checked against the file and the directory before it is used, and any inconsistency
// makes the entry (or the whole archive) absent, exactly like a missing entry.
#include "platform/archive.h"

#include <SDL/SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

// One open file per slot, or null while closed; slot WORLD_ARCHIVE_SLOT reads whichever world
// archive open_archive last named.
std::array<FILE*, ARCHIVE_SLOT_COUNT> archive_files = {};
// Each slot's malloc'd directory image, freed by close_archive; while it is non-null, open_archive
// refuses the slot.
std::array<uint8_t*, ARCHIVE_SLOT_COUNT> archive_dirs = {};
// File names of slots 0..12, without folder or extension; the world slot takes world_archive_name
// instead.
const std::array<const char*, 13> archive_names = {
    "title", "music0", "music1", "music2", "tiles", "sprites", "back0",
    "back1", "back2",  "sound",  "story",  "boss",  "bonus",
};
// Set only when open_archive is given a name for the world slot, and cut to 63 characters.
char world_archive_name[64] = "";
const char* data_dir = "./";

static const char archive_folder[] = "./data";
// The one buffer build_data_path returns, so each call overwrites the text of the previous one.
static char data_path[1024];

// Little-endian, whatever the host's byte order.
static uint32_t read_u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

static bool valid_slot(int slot) {
    return slot >= 0 && slot < ARCHIVE_SLOT_COUNT;
}

// Length of an open file in 64 bits, or -1. The file position is kept.
static int64_t file_length(FILE* file) {
    if (!file) return -1;
    // Remembered so the caller's read position is restored after measuring.
    off_t here = ftello(file);
    if (here < 0 || fseeko(file, 0, SEEK_END) != 0) return -1;
    off_t end = ftello(file);
    if (fseeko(file, here, SEEK_SET) != 0) return -1;
    return end;
}

// Errors and lengths beyond int both come back as 0, the same as an empty file.
int get_file_length(FILE* file) {
    int64_t length = file_length(file);
    if (length < 0 || length > INT_MAX) return 0;
    return int(length);
}

int get_directory_size(const uint8_t* header) {
    if (!header) return 0;
    // The header is 12 bytes: the letters ZDA and a zero byte, the entry count at byte 4 and the
    // directory size, header included, at byte 8.
    if (header[0] != 'Z' || header[1] != 'D' || header[2] != 'A' || header[3] != 0) return 0;
    return int(read_u32(header + 8));
}

int get_entry_count(const uint8_t* directory) {
    int directory_size = get_directory_size(directory);
    if (directory_size < ARCHIVE_HEADER_SIZE) return -1;
    int32_t count = int32_t(read_u32(directory + 4));
    // The count may not claim more entries than the directory holds: a 116-byte directory allows
    // at most (116 - 12) / 52 = 2.
    if (count < 0 || count > (directory_size - ARCHIVE_HEADER_SIZE) / ARCHIVE_ENTRY_SIZE) return -1;
    return count;
}

static const uint8_t* entry_at(const uint8_t* directory, int index) {
    // No bounds check here; every caller first checks index against get_entry_count.
    return directory + ARCHIVE_HEADER_SIZE + ARCHIVE_ENTRY_SIZE * index;
}

const char* get_entry_name(const uint8_t* directory, int index) {
    if (index < 0 || index >= get_entry_count(directory)) return nullptr;
    const uint8_t* entry = entry_at(directory, index);
    // A name that fills all of its bytes without a terminator never matches anything.
    if (!std::memchr(entry, 0, ARCHIVE_NAME_SIZE)) return nullptr;
    return reinterpret_cast<const char*>(entry);
}

int find_entry_index(const uint8_t* directory, const char* entry_name) {
    if (!entry_name) return -1;
    int count = get_entry_count(directory);
    for (int i = 0; i < count; i++) {
        const char* name = get_entry_name(directory, i);
        if (name && std::strcmp(name, entry_name) == 0) return i;
    }
    return -1;
}

// An unknown name reads as 0, so a size of 0 also stands for a missing entry.
static uint32_t entry_field(const uint8_t* directory, const char* entry_name, int field) {
    int index = find_entry_index(directory, entry_name);
    if (index < 0) return 0;
    return read_u32(entry_at(directory, index) + field);
}

int find_entry_offset(const uint8_t* directory, const char* entry_name) {
    int index = find_entry_index(directory, entry_name);
    if (index < 0) return 0;
    uint32_t offset = read_u32(entry_at(directory, index) + ENTRY_OFFSET_FIELD);
    // Stored offsets count from the end of the directory: offset 0 in a 116-byte directory is file
    // byte 116. A missing entry and a position beyond int both give 0.
    int64_t position = int64_t(offset) + get_directory_size(directory);
    return position > INT_MAX ? 0 : int(position);
}

int find_entry_size(const uint8_t* directory, const char* entry_name) {
    return int(entry_field(directory, entry_name, ENTRY_SIZE_FIELD));
}

int find_entry_packed_size(const uint8_t* directory, const char* entry_name) {
    return int(entry_field(directory, entry_name, ENTRY_PACKED_FIELD));
}

int uncompress_entry(uint8_t* dest, unsigned long* dest_len, const uint8_t* src,
                     unsigned long src_len) {
    // zlib takes uLongf, so the room is copied in and the inflated length copied back out.
    uLongf length = *dest_len;
    int result = uncompress(dest, &length, src, src_len);
    *dest_len = length;
    return result;
}

uint8_t* read_archive_directory(FILE* file) {
    int64_t length = file_length(file);
    uint8_t header[ARCHIVE_HEADER_SIZE];
    if (length < ARCHIVE_HEADER_SIZE || fseeko(file, 0, SEEK_SET) != 0) return nullptr;
    if (std::fread(header, 1, sizeof header, file) != sizeof header) return nullptr;
    int directory_size = get_directory_size(header);
    if (directory_size < ARCHIVE_HEADER_SIZE || directory_size > length) return nullptr;
    uint8_t* directory = static_cast<uint8_t*>(std::malloc(directory_size));
    // The header is read twice: once for the size, then again from byte 0 so the image holds the
    // header as well as the entries.
    if (!directory) return nullptr;
    if (fseeko(file, 0, SEEK_SET) != 0 ||
        std::fread(directory, 1, directory_size, file) != size_t(directory_size)) {
        std::free(directory);
        return nullptr;
    }
    return directory;
}

uint8_t* extract_entry_at(FILE* file, const uint8_t* directory, int index, int* size_out) {
    if (size_out) *size_out = 0;
    if (!file || index < 0 || index >= get_entry_count(directory)) return nullptr;
    const uint8_t* entry = entry_at(directory, index);
    uint32_t size = read_u32(entry + ENTRY_SIZE_FIELD);
    uint32_t packed_size = read_u32(entry + ENTRY_PACKED_FIELD);
    // Both sizes are capped before any allocation, so a damaged entry cannot ask for a huge
    // buffer.
    if (size == 0 || size > ARCHIVE_MAX_ENTRY_SIZE) return nullptr;
    if (packed_size == 0 || packed_size > ARCHIVE_MAX_ENTRY_SIZE) return nullptr;
    int64_t position =
        int64_t(read_u32(entry + ENTRY_OFFSET_FIELD)) + get_directory_size(directory);
    int64_t length = file_length(file);
    // Both terms are at most 32 bits and the sum is 64-bit, so it cannot wrap; a packed range
    // running past the end of the file is rejected.
    if (length < 0 || position + packed_size > length) return nullptr;

    uint8_t* packed = static_cast<uint8_t*>(std::malloc(packed_size));
    uint8_t* result = static_cast<uint8_t*>(std::malloc(size));
    bool ok = packed && result && fseeko(file, position, SEEK_SET) == 0 &&
              std::fread(packed, 1, packed_size, file) == packed_size;
    // The recorded size is the room uncompress gets; data that would inflate beyond it is not
    // Z_OK, so the entry counts as absent.
    unsigned long inflated = size;
    if (ok) ok = uncompress_entry(result, &inflated, packed, packed_size) == Z_OK;
    std::free(packed);
    if (!ok) {
        std::free(result);
        return nullptr;
    }
    // The shared seed goes over only the inflated bytes, which can be fewer than the recorded
    // size; size_out reports that inflated count.
    scramble_bytes(result, int(inflated), SCRAMBLE_SEED);
    if (size_out) *size_out = int(inflated);
    return result;
}

static const char* slot_archive_name(int slot) {
    return slot == WORLD_ARCHIVE_SLOT ? world_archive_name : archive_names[slot];
}

// Opens ./data/<name>.zda; 0 also when the file is already open, 1 for a bad slot, a path too long
// for the buffer, or a failed open.
int open_archive_file(int slot) {
    if (!valid_slot(slot)) return 1;
    if (archive_files[slot]) return 0;
    char path[1024];
    int n = std::snprintf(path, sizeof path, "%s%c%s.zda", archive_folder, '/',
                          slot_archive_name(slot));
    if (n < 0 || n >= int(sizeof path)) return 1;
    archive_files[slot] = std::fopen(path, "rb");
    return archive_files[slot] ? 0 : 1;
}

void close_archive_file(int slot) {
    if (!valid_slot(slot) || !archive_files[slot]) return;
    std::fclose(archive_files[slot]);
    archive_files[slot] = nullptr;
}

int open_archive(const char* name, int slot) {
    // A slot whose directory is loaded must be closed first; without a name the world slot keeps
    // its previous name.
    if (!valid_slot(slot) || archive_dirs[slot]) return 1;
    if (slot == WORLD_ARCHIVE_SLOT && name)
        std::snprintf(world_archive_name, sizeof world_archive_name, "%s", name);
    if (open_archive_file(slot) != 0) return 1;
    // If the directory is bad, the file stays open and the call still returns 1.
    archive_dirs[slot] = read_archive_directory(archive_files[slot]);
    return archive_dirs[slot] ? 0 : 1;
}

void open_all_archives() {
    // Failures are ignored, so a missing archive just leaves its slot empty; the world slot is
    // left to open_archive.
    for (int slot = 0; slot < WORLD_ARCHIVE_SLOT; slot++) open_archive(nullptr, slot);
}

void close_archive(int slot) {
    if (!valid_slot(slot)) return;
    close_archive_file(slot);
    // free of a null directory does nothing, so closing a slot never opened is harmless.
    std::free(archive_dirs[slot]);
    archive_dirs[slot] = nullptr;
}

void close_all_archives() {
    for (int slot = 0; slot < WORLD_ARCHIVE_SLOT; slot++) close_archive(slot);
}

uint8_t* extract_archive_entry(int slot, const char* entry_name, int* size_out) {
    if (size_out) *size_out = 0;
    if (!valid_slot(slot)) return nullptr;
    // With no directory loaded, the entry count is -1 and the lookup finds nothing.
    int index = find_entry_index(archive_dirs[slot], entry_name);
    if (index < 0) return nullptr;
    return extract_entry_at(archive_files[slot], archive_dirs[slot], index, size_out);
}

// Opens the slot's file if needed but never reads its directory, so this finds entries only after
// open_archive has loaded the slot.
uint8_t* load_resource(int slot, const char* name, const char* ext, int* size_out) {
    if (size_out) *size_out = 0;
    if (!valid_slot(slot) || !name || !ext) return nullptr;
    // Stored names are at most 39 characters, so a longer one cannot be in any directory.
    char entry_name[ARCHIVE_NAME_SIZE];
    int n = std::snprintf(entry_name, sizeof entry_name, "%s.%s", name, ext);
    if (n < 0 || n >= int(sizeof entry_name)) return nullptr;
    if (open_archive_file(slot) != 0) return nullptr;
    return extract_archive_entry(slot, entry_name, size_out);
}

// Each byte is XORed with the previous output byte. With seed 0x01, bytes 02 03 become 03 00;
// unscramble_bytes turns 03 00 back into 02 03.
void scramble_bytes(uint8_t* bytes, int n, uint8_t seed) {
    uint8_t previous = seed;
    for (int i = 0; i < n; i++) {
        bytes[i] ^= previous;
        previous = bytes[i];
    }
}

void unscramble_bytes(uint8_t* bytes, int n, uint8_t seed) {
    uint8_t previous = seed;
    for (int i = 0; i < n; i++) {
        uint8_t input = bytes[i];
        // Chains on the input byte, not the output, which undoes scramble_bytes.
        bytes[i] ^= previous;
        previous = input;
    }
}

// Unlike the archive readers, size_out is left untouched on failure; empty files and files over
// ARCHIVE_MAX_ENTRY_SIZE give nullptr.
uint8_t* load_file(const char* path, int* size_out) {
    if (!path) return nullptr;
    FILE* file = std::fopen(path, "rb");
    if (!file) return nullptr;
    int64_t length = file_length(file);
    uint8_t* bytes = nullptr;
    if (length > 0 && length <= ARCHIVE_MAX_ENTRY_SIZE)
        bytes = static_cast<uint8_t*>(std::malloc(length));
    if (bytes &&
        (fseeko(file, 0, SEEK_SET) != 0 || std::fread(bytes, 1, length, file) != size_t(length))) {
        std::free(bytes);
        bytes = nullptr;
    }
    std::fclose(file);
    if (bytes && size_out) *size_out = int(length);
    return bytes;
}

const char* build_data_path(const char* name, const char* ext) {
    // Joins data_dir, the name, a dot and the extension; a null name or extension adds nothing.
    int n = std::snprintf(data_path, sizeof data_path, "%s%s.%s", data_dir, name ? name : "",
                          ext ? ext : "");
    // A path that does not fit is never cut short into the name of another file.
    if (n < 0 || n >= int(sizeof data_path)) data_path[0] = 0;
    return data_path;
}

// Loops because write may take fewer bytes than asked; an EINTR retries, and a write of 0 bytes
// counts as failure.
static bool write_all(int fd, const uint8_t* bytes, int size) {
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= int(written);
    }
    return true;
}

// The temporary file of a save is the file's name, a dot and six letters or digits.
static const char temp_suffix[] = ".XXXXXX";

int write_file_atomic(const char* path, const uint8_t* bytes, int size) {
    if (!path || size < 0 || (size > 0 && !bytes)) return -1;
    // The temporary file sits beside the target, so the rename that follows replaces the file
    // within the same folder.
    std::string temp = std::string(path) + temp_suffix;
    int fd = mkstemp(temp.data());
    if (fd < 0) return -1;
    // mkstemp makes the file private; give it the mode a plain fopen would have.
    mode_t mask = umask(0);
    umask(mask);
    // fsync comes before the rename, so the name never points at content not yet on disk.
    bool ok = fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, bytes, size) && fsync(fd) == 0;
    // close runs even after an earlier failure, so the descriptor is never left open.
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path) == 0;
    if (!ok) {
        int saved = errno;
        unlink(temp.c_str());
        // errno is kept across unlink so the caller sees why the write failed.
        errno = saved;
        return -1;
    }
    return 0;
}

static bool is_temp_name_of(const char* entry, const char* base) {
    const size_t n = std::strlen(base);
    if (std::strncmp(entry, base, n) != 0 || entry[n] != '.') return false;
    const char* suffix = entry + n + 1;
    // Six characters: the suffix minus its dot and terminator. For base hiscore, hiscore.a1B2c3
    // matches but hiscore.a1B2 does not.
    if (std::strlen(suffix) != sizeof temp_suffix - 2) return false;
    for (const char* c = suffix; *c; c++) {
        const bool alnum =
            (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (!alnum) return false;
    }
    return true;
}

int remove_interrupted_writes(const char* path) {
    if (!path || !path[0]) return 0;
    const char* slash = std::strrchr(path, '/');
    // Without a slash the file lies in the current folder; a trailing slash leaves an empty base,
    // and nothing is removed.
    const std::string folder = slash ? std::string(path, size_t(slash - path) + 1) : "./";
    const char* base = slash ? slash + 1 : path;
    if (!base[0]) return 0;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        if (!is_temp_name_of(entry->d_name, base)) continue;
        const std::string leftover = folder + entry->d_name;
        struct stat info;
        // lstat with S_ISREG skips links and folders that merely share the name pattern.
        if (lstat(leftover.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            unlink(leftover.c_str()) == 0) {
            removed++;
        }
    }
    closedir(dir);
    return removed;
}

const char* sdl_error_text() {
    const char* text = SDL_GetError();
    return text != nullptr && text[0] != '\0' ? text : "unknown";
}

void exit_with_error(const char* what, const char* detail) {
    // Null parts print as empty and "unknown"; stdout is flushed before the process ends with
    // status 1.
    std::printf("%s: %s\n", what ? what : "", detail ? detail : "unknown");
    std::fflush(stdout);
    std::exit(1);
}
