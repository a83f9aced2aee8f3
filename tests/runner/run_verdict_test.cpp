// Every way a run can end, on either machine, mapped to its one exit status and the words of its
// summary: one table, so an ending that changes status or words shows here.
#include <gtest/gtest.h>

#include "host/exit_status.h"
#include "tools/runner/run_summary.h"

namespace {

struct VerdictCase {
    const char* name;
    RunEnding ending;
    int status;
    const char* words;
};

class RunVerdictTable : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(RunVerdictTable, GivesTheStatusAndTheWords) {
    const VerdictCase& c = GetParam();
    const RunVerdict v = run_verdict(c.ending);
    EXPECT_EQ(v.status, c.status);
    EXPECT_EQ(v.ending, c.words);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEnding, RunVerdictTable,
    ::testing::Values(
        VerdictCase{"exit_0", {RunEnd::Exited, 0, {}}, 0, "exit code 0"},
        VerdictCase{"exit_1", {RunEnd::Exited, 1, {}}, 1, "exit code 1"},
        VerdictCase{"exit_255", {RunEnd::Exited, 255, {}}, 255, "exit code 255"},
        // A DOS exit code is a byte: -1 from program_main is 255, and 256 wraps to 0.
        VerdictCase{"exit_minus_1", {RunEnd::Exited, -1, {}}, 255, "exit code 255"},
        VerdictCase{"exit_256", {RunEnd::Exited, 256, {}}, 0, "exit code 0"},
        VerdictCase{"frame_limit", {RunEnd::FrameLimit, 0, "frame limit 100 reached"}, EXIT_NOT_ENDED,
                    "frame limit 100 reached"},
        VerdictCase{"stopped", {RunEnd::Stopped, 0, "the window was closed"}, EXIT_NOT_ENDED,
                    "stopped: the window was closed"},
        VerdictCase{"machine_fault", {RunEnd::MachineFault, 0, "far write at 1000:FFFF"}, EXIT_MACHINE_FAULT,
                    "machine fault: far write at 1000:FFFF"},
        VerdictCase{"break", {RunEnd::Break, 0, {}}, EXIT_INTERRUPTED, "ended by Ctrl-Break"},
        VerdictCase{"critical_error", {RunEnd::CriticalError, 0, {}}, EXIT_INTERRUPTED,
                    "ended by a critical error (INT 24h)"},
        VerdictCase{"host_error", {RunEnd::HostError, 0, "HOST.COM: cannot open the archive"}, EXIT_BAD_INPUT,
                    "HOST.COM: cannot open the archive"},
        VerdictCase{"internal_fault", {RunEnd::InternalFault, 0, "planted (std::logic_error)"}, EXIT_INTERNAL_ERROR,
                    "internal error: planted (std::logic_error)"},
        // An ending no case knows is brim's own fault, never the user's.
        VerdictCase{"unknown_ending", {static_cast<RunEnd>(99), 0, {}}, EXIT_INTERNAL_ERROR,
                    "internal error: an ending brim does not know"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RunVerdict, NoTwoKindsOfEndingShareAStatusWithTheProgramsOwnCodes) {
    // brim's own statuses lie apart from the codes the programs end with (0, 1 and 255).
    for (int status : {EXIT_BAD_INPUT, EXIT_NOT_ENDED, EXIT_MACHINE_FAULT, EXIT_INTERRUPTED, EXIT_INTERNAL_ERROR}) {
        EXPECT_NE(status, 0);
        EXPECT_NE(status, 1);
        EXPECT_NE(status, 255);
    }
    EXPECT_EQ(EXIT_INTERNAL_ERROR, 70);  // EX_SOFTWARE, as other tools say "internal software error"
}

TEST(RunSummary, SaysTheEndingTheFrameAndBothTimes) {
    EXPECT_EQ(run_summary("animscene", "exit code 0", 488, 6.958, 0.0712),
              "animscene: exit code 0 at frame 488 (6.96 s of machine time, 0.07 s)");
}

}  // namespace
