// Inside one command no output is an input: a file read is refused as an output by device and
// inode (a hard link too), and the outputs held are put in place together or not at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/files/bad_input.h"
#include "tools/files/command_files.h"
#include "tools/files/input_file.h"
#include "tools/files/output_file.h"

namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path path;
    Scratch() {
        char tmpl[] = "/tmp/brim-command-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~Scratch() { fs::remove_all(path); }
};

TEST(CommandFiles, AnOutputThatIsAnInputIsRefusedNamingBoth) {
    Scratch s;
    std::ofstream(s.path / "in.dat") << "IN";
    fs::create_hard_link(s.path / "in.dat", s.path / "list.txt");
    CommandFiles files;
    read_input_file((s.path / "in.dat").string(), 100);
    try {
        OutputFile out((s.path / "list.txt").string());
        FAIL() << "the input was taken as an output";
    } catch (const BadInput& e) {
        EXPECT_EQ(std::string(e.what()), (s.path / "list.txt").string() + ": is the same file as " +
                                             (s.path / "in.dat").string() +
                                             ", read by this command: an output may not replace an input");
    }
}

TEST(CommandFiles, HeldOutputsAppearOnlyWhenAllAreCommitted) {
    Scratch s;
    {
        CommandFiles files;
        for (const char* name : {"a", "b"}) {
            OutputFile out((s.path / name).string());
            out.write(std::string_view(name));
            finish_output(std::move(out));
        }
        EXPECT_FALSE(fs::exists(s.path / "a")) << "nothing is in place before commit_all";
        EXPECT_FALSE(fs::exists(s.path / "b"));
    }
    EXPECT_TRUE(fs::is_empty(s.path)) << "a command given up leaves nothing, no temporary either";
    CommandFiles files;
    OutputFile out((s.path / "c").string());
    finish_output(std::move(out));
    files.commit_all();
    EXPECT_TRUE(fs::exists(s.path / "c"));
}

}  // namespace
