#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/sim/fault.h"
#include "platform/sim/machine.h"

namespace {

class MachineTest : public ::testing::Test {
protected:
    sim::Machine m;
    sim::MachineScope scope{m};
};

TEST_F(MachineTest, ABusyWaitOnTheStatusPortEndsExactlyAtTheEdge) {
    // A retrace-start wait written as the programs write it ends when the retrace begins.
    while (!(port_in8(0x3DA) & 0x08)) {
    }
    EXPECT_EQ(m.frame(), 1u);
    EXPECT_EQ(m.clock.now(), sim::RasterClock::retrace_start_time(1));
    // Read again at once, it is still a busy wait: the next edge is the end of the retrace.
    EXPECT_EQ(port_in8(0x3DA) & 0x08, 0);
    EXPECT_EQ(m.clock.now(), sim::RasterClock::retrace_start_time(1) + 2 * 800);
}

// Waits written as programs write them, each run twice: reading only the status port, where the
// machine may jump to the retrace bit's next change, and with a free memory read in every pass,
// where it steps through every change. Both must end at the same time, with the same value.
struct WaitCase {
    const char* name;
    uint64_t start;
    uint32_t port_dots;
};

class StatusWait : public ::testing::TestWithParam<WaitCase> {};

uint64_t wait_end(const WaitCase& c, bool with_memory_read, uint64_t& reads) {
    sim::Machine m;
    sim::MachineScope scope{m};
    m.set_cost({m.cost().vram_dots, c.port_dots});
    m.clock.advance_to(c.start);
    const auto poll = [&] {
        if (with_memory_read) (void)far_read8(FarPtr{0x4000, 0});
        return port_in8(0x3DA);
    };
    // page_flip's chain: a blanking interval outside the retrace, then the display, then the retrace.
    while ((poll() & 0x09) != 0x01) {
    }
    while ((poll() & 0x09) != 0) {
    }
    const uint64_t display = m.clock.now();
    while (!(poll() & 0x08)) {
    }
    while (poll() & 0x08) {
    }
    reads = m.counts().status_reads;
    EXPECT_LT(display, sim::RasterClock::retrace_start_time(m.frame()));  // the chain did not overshoot
    return m.clock.now();
}

TEST_P(StatusWait, JumpingToTheRetraceEdgeEndsWhereSteppingEnds) {
    uint64_t jumping_reads = 0, stepping_reads = 0;
    const uint64_t jumping = wait_end(GetParam(), false, jumping_reads);
    const uint64_t stepping = wait_end(GetParam(), true, stepping_reads);
    EXPECT_EQ(jumping, stepping);
    EXPECT_LT(jumping_reads, stepping_reads);
}

INSTANTIATE_TEST_SUITE_P(Waits, StatusWait,
                         ::testing::Values(WaitCase{"top_of_frame", 0, 0}, WaitCase{"mid_line", 100 * 800 + 300, 0},
                                           WaitCase{"bottom_border", 405 * 800, 0},
                                           WaitCase{"in_the_retrace", 412 * 800 + 5, 0},
                                           WaitCase{"slow_ports", 37 * 800 + 11, 22},
                                           WaitCase{"very_slow_ports", 3 * 800, 700}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(MachineTest, AStatusReadAfterTimeHasPassedSeesTheBitsAsTheyAre) {
    // Drawing that costs time brings the program to the bottom border; the read there must not
    // move on to the retrace, or a start address written next would miss it.
    port_in8(0x3DA);
    m.clock.advance_to(405 * 800);
    EXPECT_EQ(port_in8(0x3DA), 0x01);
    EXPECT_EQ(m.clock.now(), 405u * 800);
    EXPECT_EQ(m.frame(), 0u);
}

TEST_F(MachineTest, FarAccessOutsideMemoryIsAFault) {
    EXPECT_EQ(far_read8(FarPtr{0xFFFF, 0x000F}), 0);  // the last byte of the 1 MiB
    EXPECT_THROW(far_read8(FarPtr{0xFFFF, 0x0010}), sim::MachineFault);
    EXPECT_THROW(far_write16(FarPtr{0xFFFF, 0x000F}, 0), sim::MachineFault);
}

TEST_F(MachineTest, Int3ToCodeThatIsNotAHandlerIsAFault) {
    m.memory.write8(0x50000, 0x90);
    m.set_vector(3, FarPtr{0x5000, 0});
    Regs r{};
    EXPECT_THROW(host_request(r), sim::MachineFault);
}

TEST_F(MachineTest, AnIdleMemoryPollSkipsToTheNextScriptedChange) {
    m.set_wake_source([](uint64_t after) { return after < 50 ? uint64_t{50} : 0; });
    m.add_frame_listener([&](sim::RasterClock::Event e, uint64_t f) {
        if (e == sim::RasterClock::Event::RetraceStart && f == 50) m.memory.write8(0x40000, 0);
    });
    m.memory.write8(0x40000, 1);
    while (far_read8(FarPtr{0x4000, 0}) != 0) {
    }
    EXPECT_EQ(m.frame(), 50u);
}

TEST_F(MachineTest, ReadingThroughABufferIsNotAnIdleWait) {
    // A long copy out of far memory reads many bytes with no port or VGA access in between.
    m.set_wake_source([](uint64_t) { return uint64_t{50}; });
    for (uint32_t i = 0; i < 60000; ++i) far_read8(FarPtr{0x3000, static_cast<uint16_t>(i)});
    EXPECT_EQ(m.frame(), 0u);
}

// The watch looks at single reads only after QUIET_READS far reads with nothing else going on; what
// it then counts must be one byte read IDLE_READ_LIMIT + 1 times in a row, with nothing else since,
// wherever in such a run the poll begins.
struct IdleCase {
    const char* name;
    uint32_t reads_before;   // far reads of other bytes before the poll, after a port write
    bool poll_first;         // the byte was polled, then a port write, then the reads before
    uint32_t poll_reads;     // reads of the polled byte
    uint64_t frame;          // where the run is after them
};

class IdleWatch : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleWatch, SkipsOnlyAfterTheLimitOfReadsOfOneByteInARow) {
    const IdleCase& c = GetParam();
    sim::Machine m;
    sim::MachineScope scope(m);
    m.set_wake_source([](uint64_t after) { return after < 50 ? uint64_t{50} : 0; });
    const FarPtr polled{0x4000, 0};
    if (c.poll_first) {
        port_out8(0x3C8, 0);  // something happens: the count starts from here
        for (uint32_t i = 0; i < 200000; ++i) far_read8(FarPtr{0x3000, static_cast<uint16_t>(i)});
        for (uint32_t i = 0; i < sim::Machine::IDLE_READ_LIMIT - 100; ++i) far_read8(polled);
    }
    port_out8(0x3C8, 0);
    for (uint32_t i = 0; i < c.reads_before; ++i) far_read8(FarPtr{0x3000, static_cast<uint16_t>(i)});
    for (uint32_t i = 0; i < c.poll_reads; ++i) far_read8(polled);
    EXPECT_EQ(m.frame(), c.frame);
}

constexpr uint32_t LIMIT = sim::Machine::IDLE_READ_LIMIT;
constexpr uint32_t QUIET = sim::Machine::QUIET_READS;

INSTANTIATE_TEST_SUITE_P(
    Polls, IdleWatch,
    ::testing::Values(IdleCase{"at_once_one_read_short", 0, false, QUIET + LIMIT - 1, 0},
                      IdleCase{"at_once_at_the_limit", 0, false, QUIET + LIMIT, 50},
                      IdleCase{"after_a_long_copy_one_read_short", 300000, false, LIMIT, 0},
                      IdleCase{"after_a_long_copy_at_the_limit", 300000, false, LIMIT + 1, 50},
                      IdleCase{"an_earlier_poll_does_not_count_on", 0, true, QUIET + 200, 0},
                      IdleCase{"after_an_earlier_poll_at_the_limit", 0, true, QUIET + LIMIT, 50},
                      IdleCase{"a_copy_between_two_polls", 300000, true, LIMIT + 1, 50}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(MachineTest, AnyOtherAccessStartsTheCountAgain) {
    m.set_wake_source([](uint64_t) { return uint64_t{50}; });
    // Far longer than the watch's first stretch, but never that stretch and the limit in a row.
    for (int round = 0; round < 100; ++round) {
        for (uint32_t i = 0; i < QUIET + LIMIT - 1; ++i) far_read8(FarPtr{0x4000, 0});
        vga_write8(0, 1);
    }
    EXPECT_EQ(m.frame(), 0u);
}

TEST_F(MachineTest, AnIdlePollWithNothingToComeStalls) {
    m.memory.write8(0x40000, 1);
    EXPECT_THROW(
        {
            while (far_read8(FarPtr{0x4000, 0}) != 0) {
            }
        },
        sim::MachineStalled);
}

TEST_F(MachineTest, FrameLimitStopsTheRun) {
    m.set_frame_limit(3);
    EXPECT_THROW(
        {
            for (;;) port_in8(0x3DA);
        },
        sim::FrameLimitReached);
    EXPECT_EQ(m.frame(), 4u);
}

TEST_F(MachineTest, AWaitForAnEventFarInTheFutureEndsAtTheFrameLimit) {
    // A script event at a frame whose time does not fit the clock: the idle skip must not wrap
    // round to an earlier time, where the program would wait for ever.
    m.set_wake_source([](uint64_t) { return uint64_t{51355078156208}; });
    m.set_frame_limit(2000);
    m.memory.write8(0x40000, 1);
    EXPECT_THROW(
        {
            while (far_read8(FarPtr{0x4000, 0}) != 0) {
            }
        },
        sim::FrameLimitReached);
    EXPECT_EQ(m.frame(), 2001u);
}

TEST_F(MachineTest, FarProceduresRunOnlyWithTheProgramsDs) {
    static uint16_t seen_ds = 0;
    static int calls = 0;
    FarProc proc{[]() -> uint32_t {
        seen_ds = sim::current_machine().current_ds();
        ++calls;
        return 0x00120034;
    }};
    const FarPtr at = far_proc_address(proc);
    EXPECT_EQ(at.seg, sim::PROGRAM_SEGMENT);
    EXPECT_EQ(m.far_call(at, sim::PROGRAM_SEGMENT), 0x00120034u);
    EXPECT_EQ(seen_ds, sim::PROGRAM_SEGMENT);
    EXPECT_THROW(m.far_call(at, 0x1234), sim::MachineFault);  // its statics would be somebody else's memory
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(m.far_call(FarPtr{at.seg, static_cast<uint16_t>(at.off + 1)}, sim::PROGRAM_SEGMENT), sim::MachineFault);
}

TEST_F(MachineTest, AWordAtTheLastOffsetOfASegmentIsAFaultAndMovesNothing) {
    // A 386 raises a general protection fault for a word that would cross the segment's end.
    m.memory.write8(0x5FFFF, 0x11);
    m.memory.write8(0x50000, 0x22);
    EXPECT_THROW(far_read16(FarPtr{0x5000, 0xFFFF}), sim::MachineFault);
    EXPECT_THROW(far_write16(FarPtr{0x5000, 0xFFFF}, 0xBEEF), sim::MachineFault);
    EXPECT_EQ(m.memory.read8(0x5FFFF), 0x11);
    EXPECT_EQ(m.memory.read8(0x50000), 0x22);
    EXPECT_THROW(vga_write16(0xFFFF, 0xBEEF), sim::MachineFault);
    EXPECT_EQ(m.vga.plane(0)[0xFFFF], 0);
    // One byte short of the end is an ordinary word.
    far_write16(FarPtr{0x5000, 0xFFFE}, 0xBEEF);
    EXPECT_EQ(far_read16(FarPtr{0x5000, 0xFFFE}), 0xBEEF);
    EXPECT_EQ(far_read8(FarPtr{0x5000, 0xFFFF}), 0xBE);
}

TEST_F(MachineTest, LentBlocksAreParagraphAlignedAndStable) {
    static uint8_t a[3616], b[20];
    const FarPtr pa = lent_block_address(a, sizeof a);
    const FarPtr pb = lent_block_address(b, sizeof b);
    EXPECT_EQ(pa.off, 0);
    EXPECT_EQ(pb.off, 0);
    EXPECT_GE(sim::linear(pb), sim::linear(pa) + sizeof a);
    EXPECT_EQ(sim::linear(lent_block_address(a, sizeof a)), sim::linear(pa));
}

}  // namespace
