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

// A menu in the window waits for its user: no stop after the script's last event, and the script's
// keys end it at the frame they end it at without a window.
TEST(Window, RunsTheTitleMenuToTheScriptsEnter) {
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << "60 key enter down\n";
    const auto headless = run_brim("run titlemenu --input " + (dir / "in.txt").string());
    const auto windowed = run_brim("run titlemenu --window --input " + (dir / "in.txt").string());
    EXPECT_EQ(headless.status, 0) << headless.err;
    EXPECT_EQ(windowed.status, 0) << windowed.err;
    const auto at = [](const std::string& err) { return err.substr(0, err.find(" (")); };
    EXPECT_EQ(at(windowed.err), at(headless.err));
}

TEST(Window, WavWithTheWindowIsRefused) {
    const auto r = run_brim("run animscene --window --wav /tmp/never.wav");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "brim: --wav: the window plays the music; record it without --window\n");
}

// A window that finds no sound card says so once, before the program starts, and plays on silent.
TEST(Window, WithoutASoundDeviceSaysSoOnce) {
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << "0 key esc down\n40 key esc up\n";
    const auto r = run_brim("run animscene --window --input " + (dir / "in.txt").string(),
                            "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver");
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string said = "brim: no sound device: the window plays without sound (--verbose says why)\n";
    EXPECT_EQ(r.err.rfind(said, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find(said, 1), std::string::npos) << r.err;
}

TEST(Window, WithASoundDeviceSaysNothingOfSound) {
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << "0 key esc down\n40 key esc up\n";
    const auto r = run_brim("run animscene --window --input " + (dir / "in.txt").string());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.find("sound"), std::string::npos) << r.err;
}

}  // namespace
