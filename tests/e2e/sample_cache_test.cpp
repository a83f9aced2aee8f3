// The sample archive's cache is used only in a folder that is the user's own and that no one else
// may write; without one the archive is made for the run in memory and nothing is left in a
// shared folder. Archives of other brim programs are pruned to the few used last.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/run_brim.h"

namespace {

namespace fs = std::filesystem;

size_t entries(const fs::path& dir) { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }

TEST(SampleCache, WithoutHomeOrCacheNothingGoesInTheTemporaryFolder) {
    ScratchDir dir;
    fs::create_directory(dir / "tmp");
    fs::permissions(dir / "tmp", fs::perms::all | fs::perms::sticky_bit);
    const auto r = run_brim("run animscene --max-frames 20 --trace " + (dir / "t.jsonl").string(),
                            "env -u HOME -u XDG_CACHE_HOME TMPDIR=" + (dir / "tmp").string());
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    EXPECT_NE(read_text(dir / "t.jsonl").find("\"ev\":\"request\""), std::string::npos) << "the run had its archive";
}

TEST(SampleCache, ACacheOthersMayWriteIsNotUsed) {
    ScratchDir dir;
    fs::create_directory(dir / "open");
    fs::permissions(dir / "open", fs::perms::all);
    const auto r = run_brim("run animscene --max-frames 20", "XDG_CACHE_HOME=" + (dir / "open").string());
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(fs::is_empty(dir / "open"));
}

TEST(SampleCache, ALinkPlantedAsTheCacheFolderIsNotFollowed) {
    ScratchDir dir;
    fs::create_directories(dir / "cache");
    fs::create_directories(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", dir / "cache/brim");
    const auto r = run_brim("run animscene --max-frames 20", "XDG_CACHE_HOME=" + (dir / "cache").string());
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}

TEST(SampleCache, OldArchivesOfOtherProgramsArePruned) {
    ScratchDir dir;
    fs::create_directories(dir / "cache/brim");
    fs::permissions(dir / "cache/brim", fs::perms::owner_all);
    const auto old = [&](int i) { return dir / "cache/brim" / ("sample-archive-00000000000000" + std::to_string(10 + i) + ".bin"); };
    // Ten others made 2 to 11 days ago, and one an hour ago.
    for (int i = 0; i <= 10; ++i) {
        std::ofstream(old(i)) << "old";
        fs::last_write_time(old(i), fs::file_time_type::clock::now() - std::chrono::hours(i == 10 ? 1 : 24 * (2 + i)));
    }
    std::ofstream(dir / "cache/brim/notes.txt") << "mine";
    const auto r = run_brim("run animscene --max-frames 20", "XDG_CACHE_HOME=" + (dir / "cache").string());
    EXPECT_EQ(r.status, 3) << r.err;
    // This program's, the seven others made last (the hour-old one among them) and notes.txt.
    EXPECT_EQ(entries(dir / "cache/brim"), 9u);
    for (int i = 0; i <= 5; ++i) EXPECT_TRUE(fs::exists(old(i))) << i;
    for (int i = 6; i <= 9; ++i) EXPECT_FALSE(fs::exists(old(i))) << i;
    EXPECT_TRUE(fs::exists(old(10)));
    EXPECT_TRUE(fs::exists(dir / "cache/brim/notes.txt"));
}

}  // namespace
