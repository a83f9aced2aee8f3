// A click at DOSBox's window shorter than a frame (xdotool's press and release come within a
// millisecond) reaches the title menu through the mouse driver's counts of presses and releases,
// in a plain run where HOST.COM asks the driver at each poll: button 1 opens its information screen.
// DOSBox runs in real time, so this runs alone, as the other window runs do.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/dos/both_machines.h"
#include "tests/dos/dos_test_support.h"
#include "tests/e2e/run_brim.h"

namespace {

// The window's capture and the moves as in the recording's test (dos_record_window_test.cpp): the
// pointer's tip ends on button 1; the click comes when the menu takes input, Esc leaves the screen.
// The keys are held for a tenth of a second, as a person's are (taps shorter than a frame are
// dos_key_tap_test.cpp's).
TEST(DosWindowClick, AClickShorterThanAFrameOpensTheInformationScreen) {
    SKIP_WITHOUT_DOSBOX();
    SKIP_UNLESS(command_installed("Xvfb") && command_installed("xauth"), "Xvfb with xauth");
    SKIP_UNLESS(command_installed("xdotool"), "xdotool");
    ScratchDir dir;
    const std::string script = R"(
brim="$1"; dir="$2"
"$brim" dos run titlemenu --window --machine vgaonly --cycles 200000 --max-frames 3000 \
    --trace "$dir/dos.jsonl" >"$dir/out.txt" 2>"$dir/err.txt" &
pid=$!
w=""
while [ -z "$w" ] && kill -0 $pid 2>/dev/null; do w=$(xdotool search --name DOSBox 2>/dev/null | head -1); sleep 0.1; done
sleep 3
xdotool windowfocus --sync "$w" mousemove --window "$w" 100 100 click 1
sleep 0.5
xdotool mousemove_relative -- 38 118
sleep 7.5
xdotool click 1
sleep 3
xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
sleep 2
xdotool keydown Return; sleep 0.1; xdotool keyup Return
wait $pid
)";
    std::ofstream(dir / "drive.sh") << script;
    const std::string command =
        x_display_command() + " sh " + (dir / "drive.sh").string() + " " + BRIM_BUILD_DIR + "/brim " + dir.path.string();
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    ASSERT_EQ(status, 0) << read_text(dir / "err.txt");
    int info_opened = 0;
    for (const auto& e : read_trace(dir / "dos.jsonl"))
        if (e.at("ev") == "request" && e.at("ax") == "0x0012" && e.at("es") == "0x005e" && e.at("dx") == "0x9be8")
            ++info_opened;
    EXPECT_EQ(info_opened, 1) << read_text(dir / "err.txt");
}

}  // namespace
