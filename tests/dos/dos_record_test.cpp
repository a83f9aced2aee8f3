// `brim dos run --record`: HOST.COM keeps the input the child got, stamped with the frame at which
// the child could first see it, and a recording made under DOSBox plays back in the simulator to
// the same trace. Scripted, the recording is the script's changes again; at DOSBox's window a
// person's input (xdotool under a virtual X display) reaches the child at a retrace, so its
// recording replays exactly too; and what the simulator recorded plays under DOSBox.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/dos/both_machines.h"
#include "tests/dos/dos_test_support.h"
#include "tests/e2e/run_brim.h"

namespace {

// The script's lines (no comments), or the recording's after its first line.
std::vector<std::string> event_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

std::vector<TraceEvent> replayed_in_the_simulator(const ScratchDir& dir, BrimResult& sim) {
    sim = run_brim("run titlemenu --input " + (dir / "rec.txt").string() + SIM_SPEED + " --trace " +
                   (dir / "sim.jsonl").string());
    return normalised_trace(read_trace(dir / "sim.jsonl"));
}

// A click on button 1, Esc out of its information screen, Enter to end.
TEST(DosRecord, ScriptedRunRecordsItsScriptAndReplaysInTheSimulator) {
    SKIP_WITHOUT_DOSBOX();
    ScratchDir dir;
    const std::string script = "0 mouse 160 100\n620 mouse 179 159 left\n622 mouse 179 159\n"
                               "800 key esc down\n803 key esc up\n900 key enter down\n";
    std::ofstream(dir / "input.txt") << script;
    const BrimResult dos = run_brim("dos run titlemenu --input " + (dir / "input.txt").string() + DOS_SPEED +
                                    " --record " + (dir / "rec.txt").string() + " --trace " +
                                    (dir / "dos.jsonl").string());
    ASSERT_EQ(dos.status, 0) << dos.err;
    const std::string recording = read_text(dir / "rec.txt");
    EXPECT_EQ(recording.rfind("# input to titlemenu, with the sample archive; play it back with: brim run titlemenu "
                              "--input ",
                              0),
              0u)
        << recording;
    EXPECT_EQ(event_lines(recording), event_lines(script));

    BrimResult sim;
    const auto sim_trace = replayed_in_the_simulator(dir, sim);
    const auto dos_trace = normalised_trace(read_trace(dir / "dos.jsonl"));
    EXPECT_EQ(sim.status, 0) << sim.err;
    ASSERT_FALSE(dos_trace.empty());
    EXPECT_EQ(dos_trace, sim_trace) << "DOSBox:\n" << describe(dos_trace) << "simulator:\n" << describe(sim_trace);
}

// A recorded run ends at DOSBox's default speed and at the lowest one at which animscene's frame
// loop misses no retrace, with the requests of an unrecorded run at frames at most one later (the
// recording's writes may cost the scene a retrace) and a recording of what it got (the mouse the
// driver reports, or the script's events). Work at the retrace that outlasts it would hold the
// scene at its first frame.
TEST(DosRecord, RecordingKeepsTheFramesAtThePlainRunsSpeeds) {
    SKIP_WITHOUT_DOSBOX();
    struct Case {
        const char* speed;
        bool scripted;
    };
    for (const Case& c : {Case{"", false}, Case{"", true}, Case{" --cycles 17700", true}}) {
        SCOPED_TRACE(std::string("speed '") + c.speed + "'" + (c.scripted ? " scripted" : ""));
        ScratchDir dir;
        const std::string script = "0 mouse 10 20\n30 key 0x39 down\n31 key 0x39 up\n";
        std::ofstream(dir / "input.txt") << script;
        const std::string input = c.scripted ? " --input " + (dir / "input.txt").string() : "";
        const BrimResult plain =
            run_brim("dos run animscene" + input + c.speed + " --trace " + (dir / "plain.jsonl").string());
        ASSERT_EQ(plain.status, 0) << plain.err;
        const BrimResult recorded = run_brim("dos run animscene" + input + c.speed + " --record " +
                                             (dir / "rec.txt").string() + " --trace " +
                                             (dir / "rec.jsonl").string());
        ASSERT_EQ(recorded.status, 0) << recorded.err;
        const auto plain_trace = read_trace(dir / "plain.jsonl");
        EXPECT_FALSE(plain_trace.empty());
        const auto recorded_trace = read_trace(dir / "rec.jsonl");
        ASSERT_EQ(trace_outline(recorded_trace), trace_outline(plain_trace));
        // The exit's frame is the host's, counted once DOS has ended the child and the recording's
        // last writes are done; the requests and callbacks are the child's.
        for (size_t i = 0; i < plain_trace.size(); ++i) {
            if (plain_trace[i].at("ev") == "exit") continue;
            const int late = std::stoi(recorded_trace[i].at("frame")) - std::stoi(plain_trace[i].at("frame"));
            EXPECT_TRUE(late == 0 || late == 1) << i << ": " << describe({recorded_trace[i]}) << describe({plain_trace[i]});
        }
        const auto events = event_lines(read_text(dir / "rec.txt"));
        if (c.scripted) {
            EXPECT_EQ(events, event_lines(script));
        } else {
            for (const std::string& line : events) EXPECT_NE(line.find(" mouse "), std::string::npos) << line;
        }
    }
}

// The other way: what the simulator recorded plays under DOSBox to the same trace.
TEST(DosRecord, SimulatorRecordingPlaysUnderDosbox) {
    SKIP_WITHOUT_DOSBOX();
    ScratchDir dir;
    std::ofstream(dir / "input.txt") << "0 mouse 94 159\n650 mouse 94 159 left\n652 mouse 94 159\n";
    const BrimResult sim = run_brim("run titlemenu --input " + (dir / "input.txt").string() + SIM_SPEED +
                                    " --record " + (dir / "rec.txt").string() + " --trace " +
                                    (dir / "sim.jsonl").string());
    ASSERT_EQ(sim.status, 0) << sim.err;
    const BrimResult dos = run_brim("dos run titlemenu --input " + (dir / "rec.txt").string() + DOS_SPEED +
                                    " --trace " + (dir / "dos.jsonl").string());
    EXPECT_EQ(dos.status, 0) << dos.err;
    const auto sim_trace = normalised_trace(read_trace(dir / "sim.jsonl"));
    const auto dos_trace = normalised_trace(read_trace(dir / "dos.jsonl"));
    ASSERT_FALSE(sim_trace.empty());
    EXPECT_EQ(dos_trace, sim_trace) << "DOSBox:\n" << describe(dos_trace) << "simulator:\n" << describe(sim_trace);
}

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
"$brim" dos run titlemenu --window --cycles 300000 --max-frames 3000 --record "$dir/rec.txt" \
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
    EXPECT_EQ(released, click + 1) << recording;
    EXPECT_GT(esc_down, 0u) << recording;
    EXPECT_EQ(esc_up, esc_down + 1) << recording;

    BrimResult sim;
    const auto sim_trace = replayed_in_the_simulator(dir, sim);
    const auto dos_trace = normalised_trace(read_trace(dir / "dos.jsonl"));
    EXPECT_EQ(sim.status, 0) << sim.err;
    ASSERT_FALSE(dos_trace.empty());
    EXPECT_EQ(dos_trace, sim_trace) << recording << "DOSBox:\n" << describe(dos_trace) << "simulator:\n"
                                    << describe(sim_trace);
}

}  // namespace
