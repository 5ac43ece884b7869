// The archive tool, run as a program: what it packs the game reads back byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <optional>

#include "platform/archive.h"
#include "platform/archive_fixtures.h"
#include "scratch_folder.h"
#include "zda_writer.h"

namespace {

using archive_fixture::load;
using archive_fixture::noise;

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string out;
};

ToolRun run_tool(const std::string& args) {
    // The tool's path is single-quoted so the shell keeps it whole, but args are split by the
    // shell. Stderr is dropped, so out holds only what the tool prints to stdout.
    std::string command = std::string("'") + KESTRUNE_ZDATOOL + "' " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string out;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    int status = pclose(pipe);
    // A tool killed by a signal yields -1, so it can never match the 0, 1 or 2 the tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class ZdaToolTest : public ::testing::Test {
   protected:
    ScratchFolder folder;
    void TearDown() override {
        // Closes every slot so an archive opened in one test is not still open in the next, which
        // runs in a fresh scratch folder.
        for (int slot = 0; slot < ARCHIVE_SLOT_COUNT; slot++) close_archive(slot);
    }
};

TEST_F(ZdaToolTest, PackedFolderReadsBackThroughTheGameAndExtractsIdentically) {
    fs::create_directories("art/nested");
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"font.bmp", std::vector<uint8_t>(9000, 'f')},
        {"sprites.bmp", noise(80000, 2)},
        {"tune.dat", {0, 1, 2, 3}},
    };
    for (const auto& [name, bytes] : files) write_bytes("art/" + name, bytes);
    write_bytes("art/nested/ignored.bmp", {9});

    // The output goes into data/, which ScratchFolder creates on construction.
    ASSERT_EQ(run_tool("pack data/sprites.zda art").status, 0);
    ASSERT_EQ(open_archive(nullptr, SLOT_SPRITES), 0);
    for (const auto& [name, bytes] : files) {
        // The name is split at its first dot, so "font.bmp" gives stem "font" and extension "bmp".
        std::string stem = name.substr(0, name.find('.'));
        std::string ext = name.substr(name.find('.') + 1);
        EXPECT_EQ(load(SLOT_SPRITES, stem.c_str(), ext.c_str()), bytes) << name;
    }
    EXPECT_FALSE(load(SLOT_SPRITES, "ignored", "bmp"));

    ToolRun listed = run_tool("list data/sprites.zda");
    EXPECT_EQ(listed.status, 0);
    // Each line holds the size right-aligned in ten characters, two spaces, then the name; "9000"
    // gets six leading spaces.
    EXPECT_EQ(listed.out,
              "      9000  font.bmp\n"
              "     80000  sprites.bmp\n"
              "         4  tune.dat\n");

    ASSERT_EQ(run_tool("extract data/sprites.zda out/again").status, 0);
    for (const auto& [name, bytes] : files) EXPECT_EQ(read_bytes("out/again/" + name), bytes);
    EXPECT_FALSE(fs::exists("out/again/ignored.bmp"));
}

TEST_F(ZdaToolTest, PackedFileListNamesEntriesAfterTheirFiles) {
    fs::create_directories("a");
    fs::create_directories("b");
    // A 39-character name is accepted here; the next test shows that 40 is refused.
    const std::string longest(35, 'n');  // 39 characters with ".lev"
    write_bytes("a/world1_level1.lev", noise(3000, 5));
    write_bytes("b/" + longest + ".lev", noise(10, 6));
    write_bytes("b/empty.lev", {});
    ASSERT_EQ(
        run_tool("pack data/w1.zda a/world1_level1.lev b/" + longest + ".lev b/empty.lev").status,
        0);
    ASSERT_EQ(open_archive("w1", SLOT_WORLD), 0);
    EXPECT_EQ(load(SLOT_WORLD, "world1_level1", "lev"), noise(3000, 5));
    EXPECT_EQ(load(SLOT_WORLD, longest.c_str(), "lev"), noise(10, 6));
    EXPECT_FALSE(load(SLOT_WORLD, "empty", "lev")) << "an empty entry is absent to the game";

    // Extracting into the working folder by default.
    fs::create_directories("here");
    fs::current_path("here");
    // The path starts with ../ because the working folder is now "here". With no destination
    // given, extraction writes into the working folder.
    EXPECT_EQ(run_tool("extract ../data/w1.zda").status, 0);
    EXPECT_EQ(read_bytes("world1_level1.lev"), noise(3000, 5));
    // The game treats an empty entry as absent, but extract still writes it as a file of zero
    // bytes.
    EXPECT_TRUE(fs::exists("empty.lev"));
    EXPECT_EQ(fs::file_size("empty.lev"), 0u);
}

TEST_F(ZdaToolTest, RefusesBadNamesBadArchivesAndBadUsage) {
    fs::create_directories("x");
    fs::create_directories("y");
    write_bytes("x/" + std::string(36, 'n') + ".lev", {1});  // 40 characters
    write_bytes("x/same.bmp", {1});
    write_bytes("y/same.bmp", {2});
    write_bytes("junk.zda", {'Z', 'D', 'A', 0, 9, 0, 0, 0, 200, 0, 0, 0});
    std::string error;
    // The archive is built directly because pack would refuse this entry name; it tests extract's
    // own check.
    ASSERT_EQ(write_zda("escape.zda", {{"../escape.txt", {1}}}, &error), 0) << error;

    struct Case {
        const char* what;
        std::string args;
        int status;
    };
    // Status 1 means refused input or a failing file, and 2 means bad usage.
    const Case cases[] = {
        {"name of 40 characters", "pack out.zda x/" + std::string(36, 'n') + ".lev", 1},
        {"folder holding such a name", "pack out.zda x", 1},
        {"one name twice", "pack out.zda x/same.bmp y/same.bmp", 1},
        {"missing input", "pack out.zda nothere.bmp", 1},
        {"no arguments", "", 2},
        {"unknown command", "squash out.zda x", 2},
        {"pack without inputs", "pack out.zda", 2},
        {"list of a damaged archive", "list junk.zda", 1},
        {"list of a missing archive", "list nothere.zda", 1},
        {"entry name leaving the folder", "extract escape.zda dest", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run_tool(c.args).status, c.status);
        // No case may leave out.zda behind, not even a partial one.
        EXPECT_FALSE(fs::exists("out.zda"));
    }
    // The escaping entry would have landed here, one level above dest.
    EXPECT_FALSE(fs::exists("escape.txt"));
}

}  // namespace
