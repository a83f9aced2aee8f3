// HOST.COM's files are its own: no child inherits them, and the host writes them as itself, so a
// child that closes every handle it has and opens files of its own takes nothing from the trace,
// the recording or the page dumps, and gets none of their bytes. HANDPROB.COM
// (tests/dos/programs/handle_probe_main.cpp) closes handles 5 to 19 after its first request, then
// holds MINE.TXT open under the lowest free handle while it makes a mouse request at each BIOS tick.
#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>

#include "tests/dos/dos_test_support.h"
#include "tests/dos/programs/handle_probe.h"
#include "tools/dos/dos_run.h"
#include "tools/runner/sample_archive.h"

namespace {

const char* const SCRIPT = "0 mouse 10 20\n4 mouse 30 40 left\n6 mouse 30 40\n9 key esc down\n12 key esc up\n";

struct Machine {
    const char* name;
    Emulator emulator;
};

class DosChildHandles : public ::testing::TestWithParam<Machine> {};

TEST_P(DosChildHandles, TraceRecordingAndDumpsComeBackWholeWhenTheChildClosesItsHandles) {
    const Machine& m = GetParam();
    if (m.emulator == Emulator::DosboxX) {
        SKIP_UNLESS(!dosbox_x_runner().empty(), "DOSBox-X (node and tools/dos/dosbox-x)");
    } else {
        SKIP_WITHOUT_DOSBOX();
    }
    std::istringstream script(SCRIPT);
    DosRun run;
    run.host = dos_build_dir() / "HOST.COM";
    run.child = dos_build_dir() / "HANDPROB.COM";
    run.archive = sample_archive_path();
    run.emulator = m.emulator;
    run.settings.trace = true;
    run.settings.record = true;
    run.settings.input = true;
    run.settings.dump = HostSettings::Dump::MouseRequests;
    run.input = parse_input_script(script, "script");
    run.collect = {HOST_RECORDING, "MINE.TXT"};
    std::vector<uint64_t> dumped;
    run.on_dump = [&dumped](uint64_t frame, std::span<const uint8_t>) { dumped.push_back(frame); };
    const DosRunResult r = run_dos_program(run);

    ASSERT_EQ(r.host.end, HostResult::End::Exited) << r.host.detail << r.dosbox_log;
    EXPECT_EQ(r.host.code, 0);
    // None of the host's files reached the child.
    EXPECT_EQ(r.output, "closed none\n\r");
    ASSERT_EQ(r.collected.count("MINE.TXT"), 1u);
    const auto& mine = r.collected.at("MINE.TXT");
    EXPECT_EQ(std::string(mine.begin(), mine.end()), HANDLE_PROBE_TEXT);

    // 0x73, the mouse requests, the exit line.
    std::vector<TraceEvent> trace;
    for (const auto& line : read_lines_of(r.trace)) trace.push_back(parse_trace_line(line));
    ASSERT_EQ(trace.size(), HANDLE_PROBE_REQUESTS + 2u) << r.trace;
    EXPECT_EQ(trace.front().at("ax"), "0x0073");
    for (size_t i = 1; i <= HANDLE_PROBE_REQUESTS; ++i) EXPECT_EQ(trace[i].at("ax"), "0x0072") << i;
    EXPECT_EQ(trace.back().at("ev"), "exit");
    EXPECT_EQ(trace.back().at("code"), "0");
    EXPECT_EQ(dumped.size(), size_t{HANDLE_PROBE_REQUESTS});
    EXPECT_TRUE(std::is_sorted(dumped.begin(), dumped.end()));

    ASSERT_EQ(r.collected.count(HOST_RECORDING), 1u);
    const HostRecording recording = host_recorded_events(r.collected.at(HOST_RECORDING));
    EXPECT_FALSE(recording.lost);
    std::vector<std::string> recorded, scripted;
    for (const auto& e : recording.script.events) recorded.push_back(event_line(e));
    for (const auto& e : run.input.events) scripted.push_back(event_line(e));
    EXPECT_EQ(recorded, scripted);
}

INSTANTIATE_TEST_SUITE_P(Machines, DosChildHandles,
                         ::testing::Values(Machine{"dosbox", Emulator::Dosbox}, Machine{"dosbox_x", Emulator::DosboxX}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
