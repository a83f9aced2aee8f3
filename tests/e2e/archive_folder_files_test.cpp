// What an unpack folder can hold that brim must not trust: a link planted where unpack writes is
// replaced, never followed (the file it names stays as it was); a FIFO there is refused without
// waiting on it; and words of blocks.txt reach the terminal quoted, control bytes escaped.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/run_brim.h"

namespace {

namespace fs = std::filesystem;

// No run may wait on a FIFO: `timeout` turns a hang into status 124.
BrimResult brim_within(const std::string& args) { return run_brim(args, "timeout 60"); }

class UnpackFolder : public ::testing::TestWithParam<const char*> {};

TEST_P(UnpackFolder, ALinkPlantedThereIsReplacedNotFollowed) {
    ScratchDir dir;
    ASSERT_EQ(brim_within("archive build " + (dir / "a.dat").string()).status, 0);
    std::ofstream(dir / "victim") << "MINE";
    fs::create_directories(dir / "u" / "menu_sprites");
    fs::create_symlink(dir / "victim", dir / "u" / GetParam());
    const auto r = brim_within("archive unpack " + (dir / "a.dat").string() + " " + (dir / "u").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_text(dir / "victim"), "MINE");
    EXPECT_FALSE(fs::is_symlink(dir / "u" / GetParam()));
    EXPECT_TRUE(fs::is_regular_file(dir / "u" / GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Files, UnpackFolder, ::testing::Values("blocks.txt", "menu_sprites/frame_00.png"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return p.index == 0 ? "BlocksList" : "SheetFrame"; });

TEST(UnpackFolder, AFifoThereIsRefusedWithoutWaitingOnIt) {
    ScratchDir dir;
    ASSERT_EQ(brim_within("archive build " + (dir / "a.dat").string()).status, 0);
    fs::create_directories(dir / "u");
    ASSERT_EQ(::mkfifo((dir / "u" / "blocks.txt").c_str(), 0600), 0);
    const auto r = brim_within("archive unpack " + (dir / "a.dat").string() + " " + (dir / "u").string());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("blocks.txt: is not a regular file"), std::string::npos) << r.err;
}

TEST(PackFolder, WordsOfBlocksTxtReachTheTerminalQuoted) {
    ScratchDir dir;
    ASSERT_EQ(brim_within("archive build " + (dir / "a.dat").string()).status, 0);
    ASSERT_EQ(brim_within("archive unpack " + (dir / "a.dat").string() + " " + (dir / "u").string()).status, 0);
    std::ofstream(dir / "u" / "blocks.txt", std::ios::app) << "\x1b[2J\x07title" << std::string(5000, 'x')
                                                            << " 0x0 1 f.png\n";
    const auto r = brim_within("archive pack " + (dir / "a.dat").string() + " " + (dir / "u").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x07'), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no block is called '\\x1b[2J\\x07title"), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 300u);
}

TEST(PackFolder, AFolderWhereABlockFileShouldBeIsSaidToBeOne) {
    ScratchDir dir;
    ASSERT_EQ(brim_within("archive build " + (dir / "a.dat").string()).status, 0);
    ASSERT_EQ(brim_within("archive unpack " + (dir / "a.dat").string() + " " + (dir / "u").string()).status, 0);
    fs::remove(dir / "u" / "scene_music.imf");
    fs::create_directory(dir / "u" / "scene_music.imf");
    const auto r = brim_within("archive pack " + (dir / "a.dat").string() + " " + (dir / "u").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("scene_music.imf: is a folder"), std::string::npos) << r.err;
}

}  // namespace
