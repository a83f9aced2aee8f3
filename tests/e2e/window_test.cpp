// The interactive window, opened on SDL's dummy drivers: the program runs in it as in a recording.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/run_brim.h"

namespace {

TEST(Window, RunsTheSceneAndTakesScriptedInputToo) {
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << "0 key esc down\n40 key esc up\n";
    const auto r = run_brim("run animscene --window --input " + (dir / "in.txt").string());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("exit code 1 at frame 69"), std::string::npos) << r.err;
}

TEST(Window, WavWithTheWindowIsRefused) {
    const auto r = run_brim("run animscene --window --wav /tmp/never.wav");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "brim: --wav: the window plays the music; record it without --window\n");
}

}  // namespace
