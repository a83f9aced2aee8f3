// brim archive over the command: archives too short to hold the blocks, files that are not
// files, links that would pull other files into an archive, and what it prints.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>

#include "tests/e2e/run_brim.h"

namespace {

namespace fs = std::filesystem;

// The sample archive, made once for these tests.
const fs::path& sample_archive() {
    // Built on the first call and shared by every later one, since function-local statics are
    // initialised once. The folder is declared before the path because the path's initialiser
    // writes into it. A failed build is reported in whichever test calls first, and the path is
    // returned all the same.
    static ScratchDir dir;
    static const fs::path path = [] {
        const fs::path p = dir / "sample.dat";
        EXPECT_EQ(run_brim("archive build " + p.string()).status, 0);
        return p;
    }();
    return path;
}

// Cuts the sample to its first `bytes` bytes; substr stops at the end if more are asked for. The
// stream is a temporary, so the file is flushed and closed before a command reads it.
void write_prefix(const fs::path& to, size_t bytes) {
    const std::string all = read_text(sample_archive());
    std::ofstream(to, std::ios::binary) << all.substr(0, bytes);
}

TEST(ArchiveCommand, AnArchiveWithNoBlockInItIsRefused) {
    ScratchDir dir;
    write_prefix(dir / "a.dat", 1000);
    const auto r = run_brim("archive unpack " + (dir / "a.dat").string() + " " + (dir / "u").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "brim: " + (dir / "a.dat").string() +
                         ": 1000 bytes: every block the programs read lies past its end; nothing to unpack\n");
    // The refusal must come without leaving an output folder behind.
    EXPECT_FALSE(fs::exists(dir / "u"));
}

TEST(ArchiveCommand, ACutArchiveSaysWhatIsMissingAndListsSkippedBlocksOnlyWhenAsked) {
    ScratchDir dir;
    // Half the archive still holds some blocks, so unlike the 1000-byte prefix this unpack
    // succeeds with status 0 and only reports the shortfall on stderr.
    const size_t half = fs::file_size(sample_archive()) / 2;
    write_prefix(dir / "a.dat", half);
    const auto quiet = run_brim("archive unpack " + (dir / "a.dat").string() + " " + (dir / "u").string());
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    // regex_match has to cover all of stderr, so one extra line fails the test. The number of
    // missing blocks is left open, and "blocks?" also accepts a count of one.
    EXPECT_TRUE(std::regex_match(quiet.err, std::regex("brim: .*a\\.dat: " + std::to_string(half) +
                                                       " bytes: [0-9]+ blocks? the programs read lie past its end\n")))
        << quiet.err;
    EXPECT_EQ(quiet.out.find("skipped"), std::string::npos) << quiet.out;
    EXPECT_NE(read_text(dir / "u/blocks.txt").find("past the end of the archive"), std::string::npos);

    // A second folder keeps this run apart from the files the quiet one unpacked.
    const auto verbose = run_brim("archive unpack --verbose " + (dir / "a.dat").string() + " " + (dir / "v").string());
    EXPECT_EQ(verbose.status, 0);
    EXPECT_NE(verbose.out.find("skipped "), std::string::npos) << verbose.out;
}

// /dev/zero never reaches an end, so a command that tried to read it whole would not return.
TEST(ArchiveCommand, UnpackRefusesADevice) {
    ScratchDir dir;
    const auto r = run_brim("archive unpack /dev/zero " + (dir / "u").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "brim: /dev/zero: is not a regular file (a device, FIFO or socket cannot be read as one)\n");
}

// `plant` is a plain function pointer, so the lambdas given for it cannot capture; folder and
// victim come in as arguments. `says` is the message after the block's path.
struct Planted {
    const char* name;
    void (*plant)(const fs::path& folder, const fs::path& victim);
    const char* says;
};

void PrintTo(const Planted& p, std::ostream* os) { *os << p.name; }

class PackRefuses : public ::testing::TestWithParam<Planted> {};

// A file of the folder replaced by a link to another file of the user's, or by a FIFO that would
// block the read for ever: refused, naming it, and the archive is not written.
TEST_P(PackRefuses, AnythingButPlainFilesInTheFolder) {
    ScratchDir dir;
    ASSERT_EQ(run_brim("archive unpack " + sample_archive().string() + " " + (dir / "u").string()).status, 0);
    std::ofstream(dir / "victim") << "secret";
    const fs::path block = dir / "u/scene_music.imf";
    ASSERT_TRUE(fs::exists(block));
    // The real block has to go first: neither a symlink nor a FIFO can be created at a path that
    // exists.
    fs::remove(block);
    GetParam().plant(block, dir / "victim");
    const auto r = run_brim("archive pack " + (dir / "new.dat").string() + " " + (dir / "u").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "brim: " + block.string() + ": " + GetParam().says + "\n");
    EXPECT_FALSE(fs::exists(dir / "new.dat"));
    // The link's target must also come through unchanged.
    EXPECT_EQ(read_text(dir / "victim"), "secret");
}

INSTANTIATE_TEST_SUITE_P(
    Files, PackRefuses,
    ::testing::Values(Planted{"Symlink", [](const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at); },
                              "is a symbolic link; an unpack folder holds its own files only"},
                      Planted{"Fifo", [](const fs::path& at, const fs::path&) { ::mkfifo(at.c_str(), 0600); },
                              "is not a regular file (a FIFO, device or socket)"}),
    [](const ::testing::TestParamInfo<Planted>& param) { return std::string(param.param.name); });

TEST(ArchiveCommand, PackLeavesNothingButTheArchiveBesideIt) {
    ScratchDir dir;
    ASSERT_EQ(run_brim("archive unpack " + sample_archive().string() + " " + (dir / "u").string()).status, 0);
    // Pack does not create a missing parent folder; the same command succeeds once out/ exists.
    const auto r = run_brim("archive pack " + (dir / "out/new.dat").string() + " " + (dir / "u").string());
    EXPECT_EQ(r.status, 2) << "no folder out/";
    fs::create_directory(dir / "out");
    ASSERT_EQ(run_brim("archive pack " + (dir / "out/new.dat").string() + " " + (dir / "u").string()).status, 0);
    // Unpacking and packing again must give back the sample byte for byte.
    EXPECT_EQ(read_text(dir / "out/new.dat"), read_text(sample_archive()));
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "out")) ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left";
}

}  // namespace
