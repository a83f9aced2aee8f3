/*
 * Sets the simulated clock to a chosen moment, calls one of the retrace waits and checks the clock
 * and frame number on return. Two kinds of wait are told apart: retrace_wait and frames_wait need
 * a retrace that begins after the call, while retrace_start_wait and retrace_end_wait return at
 * once if the state they want already holds. The status port drives the clock, so a wait's return
 * time shows which edge it stopped at.
 */
#include "display/pacing.h"

#include "tests/display/display_fixture.h"

namespace display_test {
namespace {

// call_at is an absolute clock time in dots; returns_at_retrace is a retrace number counted from
// 1.
struct WaitCase {
    const char* name;
    uint64_t call_at;
    uint64_t returns_at_retrace;
};

// Frame 3 means: after retrace 3, in the display that leads to retrace 4.
const WaitCase WAIT_CASES[] = {
    {"active_display", display_start(3) + 100 * LINE + 5, 4},
    {"horizontal_blanking", display_start(3) + 100 * LINE + 700, 4},
    {"bottom_border", display_start(3) + 405 * LINE, 4},
    {"retrace_first_dot", retrace_start(4), 5},
    {"inside_retrace", retrace_start(4) + LINE + 3, 5},
    {"blanking_after_retrace", retrace_end(4) + 10 * LINE, 5},
};

class RetraceWait : public DisplayFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RetraceWait, ReturnsAtTheStartOfTheFirstRetraceThatBeginsAfterTheCall) {
    m.clock.advance_to(GetParam().call_at);
    retrace_wait();
    // The frame number tells which retrace it was, the clock that the wait ended at its very start
    // and not somewhere inside.
    EXPECT_EQ(m.frame(), GetParam().returns_at_retrace);
    EXPECT_EQ(m.clock.now(), retrace_start_seen(GetParam().returns_at_retrace));
}

INSTANTIATE_TEST_SUITE_P(Cases, RetraceWait, ::testing::ValuesIn(WAIT_CASES),
                         [](const auto& tp) { return std::string(tp.param.name); });

// n is what the caller passes, retraces how many must begin before the return; they differ for 0.
struct FramesCase {
    uint16_t n;
    uint64_t retraces;
};

class FramesWait : public DisplayFixture, public ::testing::WithParamInterface<FramesCase> {};

TEST_P(FramesWait, ReturnsAtTheStartOfTheNthRetrace) {
    const uint64_t called = retrace_start(10) + 5;  // inside retrace 10, which does not count
    m.clock.advance_to(called);
    frames_wait(GetParam().n);
    // With n = 2 the call inside retrace 10 returns at the start of retrace 12.
    EXPECT_EQ(m.frame(), 10 + GetParam().retraces);
    EXPECT_EQ(m.clock.now(), retrace_start_seen(10 + GetParam().retraces));
}

// A count of 0 means the full 16-bit range of 65536 retraces, so that case ends at retrace 65546.
INSTANTIATE_TEST_SUITE_P(Counts, FramesWait,
                         ::testing::Values(FramesCase{1, 1}, FramesCase{2, 2}, FramesCase{7, 7},
                                           FramesCase{0, 65536}),
                         [](const auto& tp) { return "n" + std::to_string(tp.param.n); });

TEST_F(DisplayFixture, RetraceEndWaitReturnsAtOnceOutsideARetrace) {
    const uint64_t t = display_start(2) + 50 * LINE + 10;
    m.clock.advance_to(t);
    retrace_end_wait();
    // One read of the status port, which sees the bits as they are: the clock has not moved.
    EXPECT_EQ(m.clock.now(), t);
    EXPECT_EQ(m.frame(), 2u);
}

TEST_F(DisplayFixture, RetraceEndWaitWaitsForTheEndOfARetraceInProgress) {
    // A retrace lasts two lines, so 20 dots after its start is still inside it.
    m.clock.advance_to(retrace_start(3) + 20);
    retrace_end_wait();
    // The last read is the one at the end of the retrace.
    EXPECT_EQ(m.clock.now(), retrace_end(3));
}

TEST_F(DisplayFixture, RetraceStartWaitReturnsAtOnceInsideARetrace) {
    const uint64_t t = retrace_start(3) + 20;
    m.clock.advance_to(t);
    retrace_start_wait();
    EXPECT_EQ(m.clock.now(), t);
    EXPECT_EQ(m.frame(), 3u);
}

TEST_F(DisplayFixture, RetraceStartWaitWaitsForTheNextRetraceOutsideOne) {
    // Retrace 3 is already over in this display, so the next one to begin is 4.
    m.clock.advance_to(display_start(3) + 7 * LINE);
    retrace_start_wait();
    EXPECT_EQ(m.clock.now(), retrace_start_seen(4));
}

}  // namespace
}  // namespace display_test
