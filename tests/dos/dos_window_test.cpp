// The DOSBox window with the real keyboard: HOST.COM's keyboard interrupt keeps the KeyTable, so a
// real Esc ends the scene as the scripted one does. Runs in a virtual X display (xvfb-run) and
// presses the key with xdotool until the run is over.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <iostream>

#include "tests/dos/dos_test_support.h"
#include "tests/e2e/run_brim.h"

namespace {

bool installed(const char* command) {
    return std::system((std::string("command -v ") + command + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(DosWindow, RealEscEndsTheSceneThroughTheKeyboardInterrupt) {
    SKIP_WITHOUT_DOSBOX();
    if (!installed("xvfb-run") || !installed("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    ScratchDir dir;
    const std::string script = R"(
brim="$1"; trace="$2"
"$brim" dos run animscene --window --max-frames 3000 --trace "$trace" &
pid=$!
while kill -0 $pid 2>/dev/null; do
  w=$(xdotool search --name DOSBox 2>/dev/null | head -1)
  if [ -n "$w" ]; then xdotool windowfocus --sync "$w" key --delay 100 Escape 2>/dev/null; fi
  sleep 0.3
done
wait $pid
)";
    std::ofstream(dir / "press.sh") << script;
    const std::string command = "xvfb-run -a sh " + (dir / "press.sh").string() + " " + BRIM_BUILD_DIR + "/brim " +
                                (dir / "trace.jsonl").string() + " >" + (dir / "out.txt").string() + " 2>&1";
    int status = -1;
    // A virtual display that DOSBox could not open leaves no result at all (status 3, nothing
    // traced): that is the test's X server, not the program, so it gets one more try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int raw = std::system(command.c_str());
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        if (!(status == 3 && read_trace(dir / "trace.jsonl").empty())) break;
        std::cerr << "DOSBox's window did not come up:\n" << read_text(dir / "out.txt");
    }
    EXPECT_EQ(status, 1) << read_text(dir / "out.txt");
    const auto trace = read_trace(dir / "trace.jsonl");
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back().at("ev"), "exit");
    EXPECT_EQ(trace.back().at("code"), "1");
}

}  // namespace
