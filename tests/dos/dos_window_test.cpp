// The DOSBox window with the real keyboard: HOST.COM's keyboard interrupt keeps the KeyTable, so a
// real Esc ends the scene as the scripted one does, and a real Ctrl-Break ends it as a break. Runs
// in a virtual X display of its own and presses the keys with xdotool until the run is over.
//
// Ctrl-Break is sent as Ctrl with Scroll Lock: DOSBox 0.74 turns the Pause key into the plain
// Pause sequence (E1 1D 45) even with Ctrl held, while Ctrl with scan code 0x46 is the BIOS's own
// Ctrl-Break, and Ctrl-Pause on a real enhanced keyboard sends 0x46 too (E0 46).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <iostream>

#include "tests/dos/dos_test_support.h"
#include "tests/e2e/run_brim.h"

namespace {

struct WindowKey {
    const char* name;
    const char* keys;  // as xdotool names them
    int status;
    bool exit_line;    // the trace ends with the program's own exit
};

class DosWindow : public ::testing::TestWithParam<WindowKey> {};

TEST_P(DosWindow, RealKeyEndsTheSceneThroughTheKeyboardInterrupt) {
    SKIP_WITHOUT_DOSBOX();
    SKIP_UNLESS(command_installed("Xvfb") && command_installed("xauth"), "Xvfb with xauth");
    SKIP_UNLESS(command_installed("xdotool"), "xdotool");
    const WindowKey& c = GetParam();
    ScratchDir dir;
    const std::string script = R"(
brim="$1"; trace="$2"; keys="$3"
"$brim" dos run animscene --window --max-frames 3000 --trace "$trace" &
pid=$!
while kill -0 $pid 2>/dev/null; do
  w=$(xdotool search --name DOSBox 2>/dev/null | head -1)
  if [ -n "$w" ]; then xdotool windowfocus --sync "$w" key --delay 100 "$keys" 2>/dev/null; fi
  sleep 0.3
done
wait $pid
)";
    std::ofstream(dir / "press.sh") << script;
    const std::string command = x_display_command() + " sh " + (dir / "press.sh").string() + " " + BRIM_BUILD_DIR +
                                "/brim " + (dir / "trace.jsonl").string() + " " + c.keys + " >" +
                                (dir / "out.txt").string() + " 2>&1";
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    EXPECT_EQ(status, c.status) << read_text(dir / "out.txt");
    const auto trace = read_trace(dir / "trace.jsonl");
    ASSERT_FALSE(trace.empty());
    if (c.exit_line) {
        EXPECT_EQ(trace.back().at("ev"), "exit");
        EXPECT_EQ(trace.back().at("code"), "1");
    } else {
        for (const auto& e : trace) EXPECT_NE(e.at("ev"), "exit");
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, DosWindow,
                         ::testing::Values(WindowKey{"esc", "Escape", 1, true},
                                           WindowKey{"ctrl_break", "ctrl+Scroll_Lock", 5, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
