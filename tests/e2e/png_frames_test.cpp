// The frames --png can write: from frame 0 to the last one shown before the run ended, and none
// past it. A run that ends at frame F ends as retrace F begins, before frame F is shown.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/run_brim.h"

namespace {

TEST(PngFrames, TheFirstAndTheLastFrameAreWrittenAndOnePastIsNot) {
    ScratchDir dir;
    const auto r = run_brim("run animscene --png 0=" + (dir / "first.png").string() + " --png 487=" +
                            (dir / "last.png").string() + " --png 488=" + (dir / "past.png").string());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "first.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "last.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "past.png"));
    EXPECT_NE(r.err.find("past.png: not written: frame 488 was never shown (the run ended at frame 488)"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("animscene: exit code 0 at frame 488 "), std::string::npos) << r.err;
}

TEST(PngFrames, MaxFramesShowsItsFrameAndStopsAtTheNext) {
    ScratchDir dir;
    const auto r = run_brim("run animscene --max-frames 100 --png 100=" + (dir / "at.png").string() + " --png 101=" +
                            (dir / "past.png").string());
    EXPECT_EQ(r.status, 2) << r.err;  // the PNG past the limit was asked for and not written
    EXPECT_TRUE(std::filesystem::exists(dir / "at.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "past.png"));
    EXPECT_NE(r.err.find("animscene: stopped: no end after 100 frames (--max-frames) at frame 101 "), std::string::npos) << r.err;
}

}  // namespace
