// The archive tool: packs files into a .zda archive, lists one, or extracts one.
//   zdatool pack OUT.zda FOLDER       every plain file of the folder, by name
//   zdatool pack OUT.zda FILE...      the given files; each entry is named after its file
//   zdatool list IN.zda
//   zdatool extract IN.zda [DESTDIR]
// Archives are read back through the game's own reader, so the tool sees what the game sees.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "zda_writer.h"

namespace fs = std::filesystem;

static const char usage_text[] =
    "usage: zdatool pack OUT.zda FOLDER\n"
    "       zdatool pack OUT.zda FILE...\n"
    "       zdatool list IN.zda\n"
    "       zdatool extract IN.zda [DESTDIR]\n"
    "Entry names are the file names, at most 39 characters each.\n";

static int usage() {
    std::fputs(usage_text, stderr);
    return 2;
}

static int fail(const std::string& message) {
    std::fprintf(stderr, "zdatool: %s\n", message.c_str());
    return 1;
}

static bool read_whole_file(const fs::path& path, std::vector<uint8_t>* bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes->clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes->insert(bytes->end(), buffer, buffer + n);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

static bool write_whole_file(const fs::path& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

static int pack(const std::string& out, const std::vector<std::string>& inputs) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (inputs.size() == 1 && fs::is_directory(inputs[0], ec)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(inputs[0], ec)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
            else
                std::fprintf(stderr, "zdatool: skipping %s\n", entry.path().c_str());
        }
        if (ec) return fail(inputs[0] + ": " + ec.message());
        std::sort(files.begin(), files.end());
    } else {
        for (const std::string& input : inputs) files.push_back(input);
    }

    std::vector<ZdaEntry> entries;
    std::set<std::string> names;
    for (const fs::path& file : files) {
        std::string name = file.filename().string();
        // Names too long for the directory are refused by the writer.
        if (!names.insert(name).second) return fail(name + ": entry name given twice");
        ZdaEntry entry{name, {}};
        if (!read_whole_file(file, &entry.bytes))
            return fail(file.string() + ": " + std::strerror(errno));
        if (entry.bytes.empty())
            std::fprintf(stderr, "zdatool: warning: %s is empty; the game treats it as absent\n",
                         name.c_str());
        entries.push_back(std::move(entry));
    }
    std::string error;
    if (write_zda(out, entries, &error) != 0) return fail(out + ": " + error);
    return 0;
}

static int list(const std::string& in) {
    std::vector<ZdaEntry> entries;
    std::string error;
    if (read_zda(in, &entries, &error) != 0) return fail(in + ": " + error);
    for (const ZdaEntry& entry : entries)
        std::printf("%10zu  %s\n", entry.bytes.size(), entry.name.c_str());
    return 0;
}

// Entry names come from the archive: only plain file names may become files.
static bool safe_file_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

static int extract(const std::string& in, const std::string& dest) {
    std::vector<ZdaEntry> entries;
    std::string error;
    if (read_zda(in, &entries, &error) != 0) return fail(in + ": " + error);
    for (const ZdaEntry& entry : entries)
        if (!safe_file_name(entry.name))
            return fail(in + ": refusing entry name \"" + entry.name + "\"");
    std::error_code ec;
    fs::create_directories(dest, ec);
    if (ec) return fail(dest + ": " + ec.message());
    std::set<std::string> written;
    for (const ZdaEntry& entry : entries) {
        // The game finds the first of two entries with one name; so does extraction.
        if (!written.insert(entry.name).second) {
            std::fprintf(stderr, "zdatool: skipping second entry named %s\n", entry.name.c_str());
            continue;
        }
        fs::path path = fs::path(dest) / entry.name;
        if (!write_whole_file(path, entry.bytes))
            return fail(path.string() + ": " + std::strerror(errno));
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string command = argv[1];
    if (command == "pack" && argc >= 4)
        return pack(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    if (command == "list" && argc == 3) return list(argv[2]);
    if (command == "extract" && (argc == 3 || argc == 4))
        return extract(argv[2], argc == 4 ? argv[3] : ".");
    return usage();
}
