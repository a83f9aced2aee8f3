// The bus accesses of each frame, as --stats counts them: a 16-bit access is one, status polls are
// apart, and a frame runs from its retrace to the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/platform.h"
#include "platform/sim/machine.h"
#include "tools/runner/run_stats.h"

namespace {

class RunStatsTest : public ::testing::Test {
protected:
    RunStatsTest() { m.vga.set_unchained_mode(); }
    void to_frame(uint64_t f) { m.clock.advance_to(sim::RasterClock::retrace_start_time(f) + 100); }

    sim::Machine m;
    sim::MachineScope scope{m};
};

TEST_F(RunStatsTest, CountsEachFramesAccessesOnceEach) {
    RunStats stats(m, nullptr);
    vga_write8(0, 1);
    vga_write16(2, 0x0101);                 // one bus cycle on a 16-bit card
    port_out16(0x3C4, 0x0F02);              // one OUT
    port_out8(0x3C8, 0);
    (void)port_in8(0x3DA);                  // a status poll: not a bus access of the budget
    (void)port_in8(0x3C9);
    Regs r{};
    host_request(r);
    to_frame(1);
    for (uint16_t i = 0; i < 5; ++i) (void)vga_read8(i);
    to_frame(3);  // frame 2 does nothing
    (void)far_read8(FarPtr{0xA000, 7});     // far access to the VGA window is a VRAM access
    const auto lines = stats.finish();

    const auto& f = stats.frames();
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].counts.vram_writes, 2u);
    EXPECT_EQ(f[0].counts.port_writes, 2u);
    EXPECT_EQ(f[0].counts.port_reads, 1u);
    EXPECT_EQ(f[0].counts.status_reads, 1u);
    EXPECT_EQ(f[0].counts.host_requests, 1u);
    EXPECT_EQ(f[0].bus(), 5u);
    EXPECT_EQ(f[1].frame, 1u);
    EXPECT_EQ(f[1].counts.vram_reads, 5u);
    EXPECT_EQ(f[2].bus(), 0u);
    EXPECT_EQ(f[3].counts.vram_reads, 1u);
    // The summary: median and maximum with its frame, against the budget of the period.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_NE(lines[0].find("7509 ISA VGA accesses"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("max      5 (frame 1)"), std::string::npos) << lines[1];
    EXPECT_NE(lines[7].find("bus_accesses"), std::string::npos) << lines[7];
    EXPECT_NE(lines[7].find("max      5 = 0% (frame 0)"), std::string::npos) << lines[7];
}

TEST_F(RunStatsTest, TheCsvHasOneLinePerFrame) {
    const std::string path = "/tmp/run-stats-test-" + std::to_string(::getpid()) + ".csv";
    {
        OutputFile csv(path);
        RunStats stats(m, &csv);
        vga_write8(0, 1);
        to_frame(2);
        stats.finish();
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());
    EXPECT_EQ(text.str(),
              "frame,vram_reads,vram_writes,port_reads,port_writes,status_reads,host_requests,bus_accesses\n"
              "0,0,1,0,0,0,0,1\n"
              "1,0,0,0,0,0,0,0\n"
              "2,0,0,0,0,0,0,0\n");
}


}  // namespace
