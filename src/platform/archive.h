// Resource archives (.zda in ./data), the byte scrambler, plain files and the fatal exit.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>

constexpr int ARCHIVE_SLOT_COUNT = 14;
constexpr int WORLD_ARCHIVE_SLOT = 13;
constexpr int ARCHIVE_HEADER_SIZE = 12;
constexpr int ARCHIVE_ENTRY_SIZE = 52;
constexpr int ARCHIVE_NAME_SIZE = 40;
// Byte positions of the u32 fields inside a directory entry, after the name.
constexpr int ENTRY_SIZE_FIELD = 40;
constexpr int ENTRY_PACKED_FIELD = 44;
constexpr int ENTRY_OFFSET_FIELD = 48;
// Largest entry the reader accepts (inflated or packed); bigger sizes mean a damaged file.
constexpr int64_t ARCHIVE_MAX_ENTRY_SIZE = 64 * 1024 * 1024;

// The one seed of both scramble steps: archives and the hiscore file use it.
constexpr uint8_t SCRAMBLE_SEED = 0x6B;

enum ArchiveSlot {
    SLOT_TITLE = 0,
    SLOT_MUSIC0 = 1,
    SLOT_MUSIC1 = 2,
    SLOT_MUSIC2 = 3,
    SLOT_TILES = 4,
    SLOT_SPRITES = 5,
    SLOT_BACK0 = 6,
    SLOT_BACK1 = 7,
    SLOT_BACK2 = 8,
    SLOT_SOUND = 9,
    SLOT_STORY = 10,
    SLOT_BOSS = 11,
    SLOT_BONUS = 12,
    SLOT_WORLD = 13,
};

extern std::array<FILE*, ARCHIVE_SLOT_COUNT> archive_files;
extern std::array<uint8_t*, ARCHIVE_SLOT_COUNT> archive_dirs;
extern const std::array<const char*, 13> archive_names;
extern char world_archive_name[64];
extern const char* data_dir;  // "./"

int open_archive(const char* name, int slot);
void open_all_archives();
void close_archive(int slot);
void close_all_archives();
int open_archive_file(int slot);
void close_archive_file(int slot);

// Returns a malloc'd buffer the caller releases with free(), or nullptr.
uint8_t* load_resource(int slot, const char* name, const char* ext, int* size_out);
uint8_t* extract_archive_entry(int slot, const char* entry_name, int* size_out);

int get_directory_size(const uint8_t* header);
int find_entry_offset(const uint8_t* directory, const char* entry_name);
int find_entry_size(const uint8_t* directory, const char* entry_name);
int find_entry_packed_size(const uint8_t* directory, const char* entry_name);

// zlib's uncompress: dest_len holds the room in dest on entry and the inflated length on exit.
int uncompress_entry(uint8_t* dest, unsigned long* dest_len, const uint8_t* src,
                     unsigned long src_len);

// The reader's steps on any open archive file (the slots use them; so do the archive tools).
// A directory image holds the file's first directory_size bytes, header included.
uint8_t* read_archive_directory(FILE* file);    // malloc'd image, or nullptr for a bad header
int get_entry_count(const uint8_t* directory);  // entries to walk, or -1 for a damaged directory
const char* get_entry_name(const uint8_t* directory, int index);         // nullptr if unterminated
int find_entry_index(const uint8_t* directory, const char* entry_name);  // first match, or -1
uint8_t* extract_entry_at(FILE* file, const uint8_t* directory, int index, int* size_out);

void scramble_bytes(uint8_t* bytes, int n, uint8_t seed);
void unscramble_bytes(uint8_t* bytes, int n, uint8_t seed);

// The whole of a plain file in a malloc'd buffer (no terminator added), or nullptr.
uint8_t* load_file(const char* path, int* size_out);
int get_file_length(FILE* file);
const char* build_data_path(const char* name, const char* ext);
// Writes a whole file through a temporary file renamed over the old one; 0 on success.
int write_file_atomic(const char* path, const uint8_t* bytes, int size);
// Removes the temporary files that writes of path cut off before their rename left behind
// (regular files named like those write_file_atomic makes, and nothing else); the count.
int remove_interrupted_writes(const char* path);

[[noreturn]] void exit_with_error(const char* what, const char* detail);
// SDL's error text, or "unknown" when it has none: the detail of most fatal messages.
const char* sdl_error_text();
