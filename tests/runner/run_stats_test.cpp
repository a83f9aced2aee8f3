// The bus accesses of each frame, as --stats counts them: a 16-bit access is one, status polls are
// apart, and a frame runs from its retrace to the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/platform.h"
#include "platform/sim/machine.h"
#include "tools/files/bad_input.h"
#include "tools/runner/run_stats.h"

namespace {

class RunStatsTest : public ::testing::Test {
protected:
    RunStatsTest() { m.vga.set_unchained_mode(); }
    void to_frame(uint64_t f) { m.clock.advance_to(sim::RasterClock::retrace_start_time(f) + 100); }

    // The CSV a RunStats wrote, and removed.
    static std::string csv_text(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::remove(path.c_str());
        return text.str();
    }
    const std::string csv_path = "/tmp/run-stats-test-" + std::to_string(::getpid()) + ".csv";

    sim::Machine m;
    sim::MachineScope scope{m};
};

constexpr const char* CSV_HEADER =
    "frame,vram_reads,vram_writes,port_reads,port_writes,status_reads,host_requests,bus_accesses\n";

TEST_F(RunStatsTest, CountsEachFramesAccessesOnceEach) {
    OutputFile csv(csv_path);
    RunStats stats(m, &csv);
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

    // Frame 0: 2 VRAM writes, 2 port writes, 1 port read, 1 status read, 1 request: 5 on the bus.
    EXPECT_EQ(csv_text(csv_path), std::string(CSV_HEADER) +
                                      "0,0,2,1,2,1,1,5\n"
                                      "1,5,0,0,0,0,0,5\n"
                                      "2,0,0,0,0,0,0,0\n"
                                      "3,1,0,0,0,0,0,1\n");
    // The summary: median and maximum with its frame, against the budget of the period.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_NE(lines[0].find("7509 ISA VGA accesses"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("max      5 (frame 1)"), std::string::npos) << lines[1];
    EXPECT_NE(lines[7].find("bus_accesses"), std::string::npos) << lines[7];
    EXPECT_NE(lines[7].find("max      5 = 0% (frame 0)"), std::string::npos) << lines[7];
}

TEST_F(RunStatsTest, TheCsvHasOneLinePerFrame) {
    {
        OutputFile csv(csv_path);
        RunStats stats(m, &csv);
        vga_write8(0, 1);
        to_frame(2);
        stats.finish();
    }
    EXPECT_EQ(csv_text(csv_path), std::string(CSV_HEADER) +
                                      "0,0,1,0,0,0,0,1\n"
                                      "1,0,0,0,0,0,0,0\n"
                                      "2,0,0,0,0,0,0,0\n");
}

// The median is the value at place n / 2 of the sorted values (the upper one of an even count),
// the maximum is named by the first frame that had it: frames with 3, 1, 3, 2 VRAM reads.
TEST_F(RunStatsTest, TheSummaryHasTheMedianAndTheFirstFrameOfTheMaximum) {
    RunStats stats(m, nullptr);
    const uint16_t reads[] = {3, 1, 3, 2};
    for (uint64_t f = 0; f < std::size(reads); ++f) {
        for (uint16_t i = 0; i < reads[f]; ++i) (void)vga_read8(i);
        if (f + 1 < std::size(reads)) to_frame(f + 1);
    }
    const auto lines = stats.finish();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_NE(lines[0].find("stats over 4 frames"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("vram_reads    median      3  max      3 (frame 0)"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("vram_writes   median      0  max      0 (frame 0)"), std::string::npos) << lines[2];
}

// A CSV spans many blocks of lines as the run goes; the lines come out whole and in order.
TEST_F(RunStatsTest, ALongRunsCsvIsWholeAndInOrder) {
    constexpr uint64_t FRAMES = 5000;  // several 64 KB blocks of lines
    {
        OutputFile csv(csv_path);
        RunStats stats(m, &csv);
        for (uint64_t f = 1; f < FRAMES; ++f) {
            if (f % 7 == 0) vga_write8(0, 1);
            to_frame(f);
        }
        stats.finish();
    }
    std::istringstream lines(csv_text(csv_path));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line + "\n", CSV_HEADER);
    uint64_t n = 0;
    for (; std::getline(lines, line); ++n) {
        const uint64_t writes = (n + 1) % 7 == 0 ? 1 : 0;  // written in frame f - 1 before frame f began
        ASSERT_EQ(line, std::to_string(n) + ",0," + std::to_string(writes) + ",0,0,0,0," + std::to_string(writes))
            << "line " << n + 2;
    }
    EXPECT_EQ(n, FRAMES);
}

// A block that fails to go out while the program runs is told when the run ends, naming the file.
TEST_F(RunStatsTest, AWriteThatFailsDuringTheRunIsToldAtItsEnd) {
    OutputFile full("/dev/full");
    RunStats stats(m, &full);
    for (uint64_t f = 1; f < 5000; ++f) to_frame(f);  // past the first block of lines
    try {
        stats.finish();
        FAIL() << "a full device took the CSV";
    } catch (const BadInput& e) {
        EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
    }
}

}  // namespace
