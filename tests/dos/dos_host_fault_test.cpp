// What HOST.COM does not let a program do, and how it ends the program then: HOSTPROB.COM does one
// such thing per case (tests/dos/programs/host_probe_main.cpp) and must not get past it.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/dos/dos_test_support.h"
#include "tools/dos/dos_run.h"
#include "tools/runner/sample_archive.h"

namespace {

DosRunResult run_probe(char letter) {
    DosRun run;
    run.host = dos_build_dir() / "HOST.COM";
    run.child = dos_build_dir() / "HOSTPROB.COM";
    run.archive = sample_archive_path();
    run.settings.trace = true;
    run.files["CASE.TXT"] = std::string(1, letter);
    return run_dos_program(run);
}

struct FaultCase {
    const char* name;
    char letter;
    const char* detail_start;  // the refused address and what
    size_t trace_lines;        // the requests made, the refused one last; no exit line
};

class DosHostFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DosHostFault, EndsTheProgramAtTheRefusedRequest) {
    SKIP_WITHOUT_DOSBOX();
    const FaultCase& c = GetParam();
    const DosRunResult r = run_probe(c.letter);
    EXPECT_EQ(r.host.end, HostResult::End::Fault) << r.host.detail << r.dosbox_log;
    EXPECT_EQ(r.output, "");  // the program did not go on after the refused request
    const auto trace = read_lines_of(r.trace);
    EXPECT_EQ(trace.size(), c.trace_lines) << r.trace;
    if (c.letter == 'v') {
        EXPECT_EQ(r.host.detail, "0000:0010 block read would write outside the program's memory");
        ASSERT_EQ(trace.size(), 2u);
        EXPECT_NE(trace[1].find(R"("ax":"0x0015")"), std::string::npos);
        EXPECT_NE(trace[1].find(R"("ds":"0x0000","di":"0x0010")"), std::string::npos);
    } else {
        EXPECT_NE(r.host.detail.find(c.detail_start), std::string::npos) << r.host.detail;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DosHostFault,
    ::testing::Values(FaultCase{"into_the_vector_table", 'v', "", 2},
                      FaultCase{"over_its_own_psp", 'p', ":0080 block read would write outside", 2},
                      FaultCase{"over_its_memory_control_block", 'm', ":0000 block read would write outside", 2},
                      // 0x8D, 0xB9 and its callback, whose own 0x72 is refused and never traced.
                      FaultCase{"from_inside_a_callback", 'n', "request made from inside a callback", 3}),
    [](const auto& tp) { return std::string(tp.param.name); });

// A Ctrl-Break or a critical error ends the program where the host next finds it in its own code;
// the run says so and never passes for an exit.
TEST(DosHostBreak, BiosCtrlBreakEndsTheProgramAsABreak) {
    SKIP_WITHOUT_DOSBOX();
    const DosRunResult r = run_probe('b');
    EXPECT_EQ(r.host.end, HostResult::End::Break) << r.host.detail << r.dosbox_log;
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.trace.find("\"exit\""), std::string::npos) << r.trace;
}

TEST(DosHostBreak, CriticalErrorInTheProgramsOwnCallIsAbortedAndReported) {
    SKIP_WITHOUT_DOSBOX();
    const DosRunResult r = run_probe('c');
    EXPECT_EQ(r.host.end, HostResult::End::Critical) << r.host.detail << r.dosbox_log;
    EXPECT_EQ(r.output, "answer abort\n\r");
}

// Before its first request the program cannot be told from DOS loading it for the host, so the
// answer is Fail (Abort would end "the current program"); the error still ends the program.
TEST(DosHostBreak, CriticalErrorBeforeTheFirstRequestFailsTheCallAndIsReported) {
    SKIP_WITHOUT_DOSBOX();
    const DosRunResult r = run_probe('e');
    EXPECT_EQ(r.host.end, HostResult::End::Critical) << r.host.detail << r.dosbox_log;
    EXPECT_EQ(r.output, "answer fail\n\r");
}

TEST(DosHostBreak, AProgramThatStaysResidentIsReportedAsSuch) {
    SKIP_WITHOUT_DOSBOX();
    const DosRunResult r = run_probe('r');
    EXPECT_EQ(r.host.end, HostResult::End::Resident) << r.host.detail << r.dosbox_log;
    EXPECT_EQ(r.host.code, 0);
    EXPECT_EQ(r.output, "");
}

}  // namespace
