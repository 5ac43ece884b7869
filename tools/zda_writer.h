// Writes .zda resource archives: each entry is unscrambled, compressed with zlib and listed
// in the directory. Used by the archive tool, the data-set generator and the tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ZdaEntry {
    std::string name;  // "<resource>.<ext>", at most 39 characters
    std::vector<uint8_t> bytes;
};

// Returns the archive's bytes; on a bad entry (name too long) returns empty and sets error.
// compression is zlib's level, 0 (stored, fastest) to 9 (smallest, what the data set uses).
std::vector<uint8_t> build_zda(const std::vector<ZdaEntry>& entries, std::string* error,
                               int compression = 9);
// Writes the archive to path; 0 on success, otherwise -1 with error set.
int write_zda(const std::string& path, const std::vector<ZdaEntry>& entries, std::string* error);
// Reads every entry of an archive file back through the game's own reader rules.
int read_zda(const std::string& path, std::vector<ZdaEntry>* entries, std::string* error);
