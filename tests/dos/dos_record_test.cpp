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
#include "tests/dos/recording_replay.h"
#include "tests/e2e/run_brim.h"

namespace {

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

}  // namespace
