/*
 * Runs the archive command's build action the way the command line would, and checks its exit
 * status, its error output and the file it writes. The expected bytes come from the in-memory
 * sample image, so the tests hold no copy of the archive. The last test calls the build function
 * directly, over a file that already exists.
 */
#include "tools/archive/archive_command.h"

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "art/sample_blocks.h"
#include "tests/archive/archive_test_support.h"

namespace brim::archive {
namespace {

int run(const std::vector<std::string>& args) { return testing::run_archive_command(args); }

TEST(ArchiveCommand, BuildWritesTheSampleArchive) {
    const auto path = std::filesystem::temp_directory_path() / "brim_archive_command_test.dat";
    // Removing any old file first means that the bytes read back can only come from this run.
    std::filesystem::remove(path);
    EXPECT_EQ(run({"archive", "build", path.string()}), 0);
    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    EXPECT_EQ(written, art::build_sample_archive_image());
}

TEST(ArchiveCommand, AnUnwritableFileGivesOneLineNamingItAndStatus2) {
    ::testing::internal::CaptureStderr();
    const int status = run({"archive", "build", "/nonexistent-dir/sample.dat"});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("/nonexistent-dir/sample.dat"), std::string::npos) << err;
    // One newline means one line of output, with no usage text after it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(ArchiveCommand, BuildWithoutAFileIsAUsageError) {
    ::testing::internal::CaptureStderr();
    const int status = run({"archive", "build"});
    ::testing::internal::GetCapturedStderr();
    // Any nonzero status will do here; the 2 above is for file errors.
    EXPECT_NE(status, 0);
}

TEST(BuildSampleArchive, ReplacesAnOldFileWhole) {
    const auto path = std::filesystem::temp_directory_path() / "brim_build_sample_archive_test.dat";
    {
        // The inner scope closes the stream, so all ten million bytes are on disk before the build
        // replaces them.
        std::ofstream old(path, std::ios::binary);
        old << std::string(10'000'000, 'x');  // longer than the archive: nothing of it may remain
    }
    build_sample_archive(path.string());
    EXPECT_EQ(std::filesystem::file_size(path), art::build_sample_archive_image().size());
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace brim::archive
