// `brim dos run --window --record`: a person's input at DOSBox's window (xdotool under a virtual X
// display) reaches the child at a retrace, so its recording replays in the simulator to the same
// trace. DOSBox runs in real time here, so this test runs alone (RUN_SERIAL), on IBM's VGA at
// 200000 cycles: there the port costs 10 to 19 all give DOSBox's traces, the widest margin of the
// speeds measured, where on the S3 at 300000 (14 to 19) a window run starved of the processor lost a
// retrace now and then.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/dos/both_machines.h"
#include "tests/dos/dos_test_support.h"
#include "tests/dos/recording_replay.h"
#include "tests/e2e/run_brim.h"

namespace {

// DOSBox's window (320x200 in the menu's mode, at 0,0 of the virtual display) captures the mouse at
// the first click and from then on moves it by what the pointer moved, half a pixel of the screen
// per pixel of the window on both axes; the capture starts with the driver's mouse at the centre
// (160, 100). So after the capture a move of (2 dx, 2 dy) brings the mouse to (160 + dx, 100 + dy):
// here (179, 159), whose pointer tip (185, 160) lies on button 1 (145..224, 145..174). The menu
// takes input from about frame 585 (8.4 s); the click comes well after, Esc 3 s later leaves the
// information screen and Enter ends the menu. Enter is held for a tenth of a second, as a person's
// is; the click and Esc are taps shorter than a frame, which the child still sees for one.
TEST(DosRecord, WindowRunWithMouseAndKeysReplaysInTheSimulator) {
    SKIP_WITHOUT_DOSBOX();
    SKIP_UNLESS(command_installed("Xvfb") && command_installed("xauth"), "Xvfb with xauth");
    SKIP_UNLESS(command_installed("xdotool"), "xdotool");
    ScratchDir dir;
    const std::string script = R"(
brim="$1"; dir="$2"
"$brim" dos run titlemenu --window --machine vgaonly --cycles 200000 --max-frames 3000 --record "$dir/rec.txt" \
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
xdotool key Escape
sleep 2
xdotool keydown Return; sleep 0.1; xdotool keyup Return
wait $pid
)";
    std::ofstream(dir / "drive.sh") << script;
    const std::string command =
        x_display_command() + " sh " + (dir / "drive.sh").string() + " " + BRIM_BUILD_DIR + "/brim " + dir.path.string();
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const std::string recording = read_text(dir / "rec.txt");
    ASSERT_EQ(status, 0) << read_text(dir / "err.txt") << recording;
    ASSERT_EQ(recording.rfind("# input to titlemenu at the window, with the sample archive;", 0), 0u) << recording;

    bool clicked_button_1 = false;
    unsigned long esc_down = 0, esc_up = 0, click = 0, released = 0;
    for (const std::string& line : event_lines(recording)) {
        unsigned long frame = 0;
        int x = 0, y = 0;
        char left[8] = {};
        char word[8] = {};
        if (std::sscanf(line.c_str(), "%lu key esc %7s", &frame, word) == 2)
            (std::string(word) == "down" ? esc_down : esc_up) = frame;
        if (std::sscanf(line.c_str(), "%lu mouse %d %d %7s", &frame, &x, &y, left) == 4 && std::string(left) == "left")
            clicked_button_1 = clicked_button_1 || (frame >= 585 && x + 6 >= 145 && x + 6 <= 224 && y + 1 >= 145 &&
                                                    y + 1 <= 174);
        const int words = std::sscanf(line.c_str(), "%lu mouse %d %d %7s", &frame, &x, &y, left);
        if (words == 4 && click == 0) click = frame;
        if (words == 3 && click != 0 && released == 0) released = frame;
    }
    EXPECT_TRUE(clicked_button_1) << recording;
    // A tap within one frame is written as its press and release at that frame; one that spans a
    // frame's reading of the mouse, at two.
    EXPECT_TRUE(released == click || released == click + 1) << recording;
    EXPECT_GT(esc_down, 0u) << recording;
    EXPECT_EQ(esc_up, esc_down + 1) << recording;

    BrimResult sim;
    const auto sim_trace = replayed_in_the_simulator(dir, sim, sim_speed(VGA_FAST));
    const auto dos_trace = normalised_trace(read_trace(dir / "dos.jsonl"));
    EXPECT_EQ(sim.status, 0) << sim.err;
    ASSERT_FALSE(dos_trace.empty());
    EXPECT_EQ(dos_trace, sim_trace) << recording << "DOSBox:\n" << describe(dos_trace) << "simulator:\n"
                                    << describe(sim_trace);
}

}  // namespace
