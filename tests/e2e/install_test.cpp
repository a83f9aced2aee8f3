// brim installed with CMake's install: it finds its modules (the art, the window) in the prefix's
// lib/brim/ through the bin/ link, and builds the sample archive into the user's cache folder, not
// beside the programs.
#include <gtest/gtest.h>

#include <set>

#include "tests/e2e/run_brim.h"

namespace {

namespace fs = std::filesystem;

// Lists folders as well as files, as sorted paths relative to dir, so two listings compare with
// ==. The iterator throws if dir does not exist.
std::set<std::string> files_under(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(fs::relative(e.path(), dir).string());
    return names;
}

TEST(Install, RunsFromItsPrefixAndCachesTheArchiveForTheUser) {
    ScratchDir dir;
    const std::string install = "cmake --install " + std::string(BRIM_BUILD_DIR) + " --prefix " +
                                (dir / "prefix").string() + " >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    ASSERT_TRUE(fs::is_symlink(dir / "prefix/bin/brim"));
    // Taken before brim first runs, so that anything either run adds to the prefix shows in the
    // comparison below.
    const auto installed = files_under(dir / "prefix");

    // Keeps the cache inside the scratch folder, so the test starts with no archive and leaves the
    // real user's cache alone.
    const std::string env = std::string(DUMMY_DISPLAY) + " XDG_CACHE_HOME=" + (dir / "cache").string();
    const std::string cmd = env + " " + (dir / "prefix/bin/brim").string() + " run animscene --max-frames 40 2>" +
                            (dir / "err").string();
    // std::system gives a wait status with the exit code in its second byte: exit 3 arrives as
    // 768, and 768 >> 8 is 3.
    EXPECT_EQ(std::system(cmd.c_str()) >> 8, 3) << read_text(dir / "err");
    EXPECT_NE(read_text(dir / "err").find("animscene: stopped: no end after 40 frames"), std::string::npos)
        << read_text(dir / "err");
    const std::string window = env + " " + (dir / "prefix/bin/brim").string() +
                               " run animscene --window --max-frames 5 2>" + (dir / "window_err").string();
    EXPECT_EQ(std::system(window.c_str()) >> 8, 3) << read_text(dir / "window_err");
    EXPECT_EQ(files_under(dir / "prefix"), installed) << "nothing is written beside the programs";
    ASSERT_TRUE(fs::is_directory(dir / "cache/brim"));
    const auto cached = files_under(dir / "cache/brim");
    // Counted after both runs: the second added no other archive, and no temporary file or
    // subfolder remains.
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached.begin()->rfind("sample-archive-", 0), 0u) << *cached.begin();
}

}  // namespace
