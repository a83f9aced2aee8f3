// The seam's runs of accesses against the single accesses they are defined by: on two machines set
// up alike, one makes the run and the other the loop of single calls, and everything the machine
// shows afterwards (planes, latches, registers, access counts, virtual time) must be the same.
// The cases reach each run's shortcut and each reason to take the accesses one by one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/platform.h"
#include "platform/sim/machine.h"
#include "platform/vga_ports.h"

namespace {

constexpr FarPtr SOURCE{0x2000, 0x0010};
constexpr FarPtr SOURCE_AT_SEGMENT_END{0x2000, 0xFFF0};  // a run from here wraps inside the segment
constexpr FarPtr SOURCE_IN_WINDOW{0x9FFF, 0x0008};       // runs on into the VGA window
// 256 bytes without a 0 (the inside of a sprite), 16 zeros (a transparent stretch), then SOURCE's
// mixture again.
constexpr FarPtr SOURCE_OPAQUE_THEN_CLEAR{0x4000, 0x0000};

// The single calls each run is made of, in its order (platform.h).
void column_one_by_one(FarPtr src, uint16_t dest, uint16_t count, uint16_t step) {
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t p = far_read8(far_add(src, i));
        if (p != 0) vga_write8(dest, p);
        dest = static_cast<uint16_t>(dest + step);
    }
}
void run_one_by_one(FarPtr src, uint16_t dest, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) vga_write8(static_cast<uint16_t>(dest + i), far_read8(far_add(src, i)));
}
void planes_one_by_one(FarPtr src, uint16_t dest, uint8_t plane, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        port_out8(SEQ_DATA, static_cast<uint8_t>(1 << plane));
        vga_write8(dest, far_read8(far_add(src, i)));
        if (++plane == 4) {
            plane = 0;
            ++dest;
        }
    }
}
void latch_one_by_one(uint16_t from, uint16_t to, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) vga_write8(static_cast<uint16_t>(to + i), vga_read8(static_cast<uint16_t>(from + i)));
}
void latch_twice_one_by_one(uint16_t from, uint16_t to, uint16_t also_to, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t any = vga_read8(static_cast<uint16_t>(from + i));
        vga_write8(static_cast<uint16_t>(to + i), any);
        vga_write8(static_cast<uint16_t>(also_to + i), any);
    }
}
void fill_one_by_one(uint16_t offset, uint16_t value, uint16_t words) {
    for (uint16_t i = 0; i < words; ++i) vga_write16(static_cast<uint16_t>(offset + 2 * i), value);
}

enum class Path { OnePlane, AllPlanes, WriteMode1, BitMaskZero, TwoPlanes, Rotated };

void set_up(sim::Machine& m, Path path, sim::AccessCost cost) {
    m.vga.set_unchained_mode();
    // Planes and far memory with a different byte nearly everywhere, zeros among them.
    for (int p = 0; p < 4; ++p) {
        auto plane = m.vga.plane_mut(p);
        for (size_t a = 0; a < plane.size(); ++a) plane[a] = static_cast<uint8_t>(a * 7 + p * 61 + a / 251);
    }
    for (uint32_t a = 0x10000; a < 0xB0000; ++a) m.memory.write8(a, static_cast<uint8_t>(a % 5 == 0 ? 0 : a * 13 + a / 97));
    for (uint32_t a = 0x40000; a < 0x40100; ++a) m.memory.write8(a, static_cast<uint8_t>(a | 0x80));
    for (uint32_t a = 0x40100; a < 0x40110; ++a) m.memory.write8(a, 0);
    port_out16(SEQ_INDEX, SEQ_MAP_MASK | 0x0F << 8);
    switch (path) {
    case Path::OnePlane: port_out16(SEQ_INDEX, SEQ_MAP_MASK | 0x04 << 8); break;
    case Path::AllPlanes: break;
    case Path::WriteMode1: port_out16(GC_INDEX, GC_MODE | 0x41 << 8); break;
    case Path::BitMaskZero: port_out16(GC_INDEX, GC_BIT_MASK | 0x00 << 8); break;
    case Path::TwoPlanes: port_out16(SEQ_INDEX, SEQ_MAP_MASK | 0x06 << 8); break;
    case Path::Rotated: port_out16(GC_INDEX, GC_DATA_ROTATE | 0x03 << 8); break;
    }
    (void)vga_read8(0x7777);  // latches that no run would load by chance
    port_out8(SEQ_INDEX, SEQ_MAP_MASK);
    m.set_cost(cost);
}

struct RunCase {
    const char* name;
    Path path;
    sim::AccessCost cost;
    std::function<void()> run;
    std::function<void()> one_by_one;
};

void expect_same(const sim::Machine& a, const sim::Machine& b) {
    for (int p = 0; p < 4; ++p) {
        const auto pa = a.vga.plane(p), pb = b.vga.plane(p);
        for (size_t i = 0; i < pa.size(); ++i)
            if (pa[i] != pb[i]) {
                ADD_FAILURE() << "plane " << p << " differs at " << i;
                return;
            }
        EXPECT_EQ(a.vga.latch(p), b.vga.latch(p)) << "latch " << p;
    }
    EXPECT_EQ(a.vga.sequencer_reg(SEQ_MAP_MASK), b.vga.sequencer_reg(SEQ_MAP_MASK));
    EXPECT_EQ(a.counts().vram_reads, b.counts().vram_reads);
    EXPECT_EQ(a.counts().vram_writes, b.counts().vram_writes);
    EXPECT_EQ(a.counts().port_writes, b.counts().port_writes);
    EXPECT_EQ(a.clock.now(), b.clock.now());
}

class SeamRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(SeamRun, LeavesTheMachineAsItsSingleAccessesDo) {
    const RunCase& c = GetParam();
    sim::Machine bulk, single;
    {
        sim::MachineScope scope{bulk};
        set_up(bulk, c.path, c.cost);
        c.run();
    }
    {
        sim::MachineScope scope{single};
        set_up(single, c.path, c.cost);
        c.one_by_one();
    }
    expect_same(bulk, single);
}

constexpr sim::AccessCost FREE{};
constexpr sim::AccessCost VRAM_COST{22, 0};
constexpr sim::AccessCost PORT_COST{0, 22};

// Each row: name, path, cost, then the run and its single accesses with the same arguments.
#define RUN_CASE(name, path, cost, call, single) \
    RunCase { name, path, cost, [] { call; }, [] { single; } }

INSTANTIATE_TEST_SUITE_P(
    Runs, SeamRun,
    ::testing::Values(
        RUN_CASE("column", Path::OnePlane, FREE, vga_column_from_far_skip0(SOURCE, 100, 150, 82),
                 column_one_by_one(SOURCE, 100, 150, 82)),
        RUN_CASE("column_opaque_then_clear", Path::OnePlane, FREE,
                 vga_column_from_far_skip0(SOURCE_OPAQUE_THEN_CLEAR, 100, 300, 82),
                 column_one_by_one(SOURCE_OPAQUE_THEN_CLEAR, 100, 300, 82)),
        RUN_CASE("column_short", Path::OnePlane, FREE, vga_column_from_far_skip0(SOURCE, 9, 5, 82),
                 column_one_by_one(SOURCE, 9, 5, 82)),
        RUN_CASE("column_wrapping_at_64k", Path::OnePlane, FREE, vga_column_from_far_skip0(SOURCE, 0xFF00, 40, 82),
                 column_one_by_one(SOURCE, 0xFF00, 40, 82)),
        RUN_CASE("column_source_wrapping", Path::OnePlane, FREE,
                 vga_column_from_far_skip0(SOURCE_AT_SEGMENT_END, 100, 40, 82),
                 column_one_by_one(SOURCE_AT_SEGMENT_END, 100, 40, 82)),
        RUN_CASE("column_into_the_window", Path::OnePlane, FREE,
                 vga_column_from_far_skip0(SOURCE_IN_WINDOW, 100, 40, 82),
                 column_one_by_one(SOURCE_IN_WINDOW, 100, 40, 82)),
        RUN_CASE("column_two_planes", Path::TwoPlanes, FREE, vga_column_from_far_skip0(SOURCE, 100, 150, 82),
                 column_one_by_one(SOURCE, 100, 150, 82)),
        RUN_CASE("column_vram_cost", Path::OnePlane, VRAM_COST, vga_column_from_far_skip0(SOURCE, 100, 150, 82),
                 column_one_by_one(SOURCE, 100, 150, 82)),
        RUN_CASE("column_none", Path::OnePlane, FREE, vga_column_from_far_skip0(SOURCE, 100, 0, 82),
                 column_one_by_one(SOURCE, 100, 0, 82)),
        RUN_CASE("run", Path::OnePlane, FREE, vga_run_from_far(SOURCE, 500, 300), run_one_by_one(SOURCE, 500, 300)),
        RUN_CASE("run_rotated", Path::Rotated, FREE, vga_run_from_far(SOURCE, 500, 300),
                 run_one_by_one(SOURCE, 500, 300)),
        RUN_CASE("run_source_wrapping", Path::OnePlane, FREE, vga_run_from_far(SOURCE_AT_SEGMENT_END, 500, 40),
                 run_one_by_one(SOURCE_AT_SEGMENT_END, 500, 40)),
        RUN_CASE("planes", Path::OnePlane, FREE, vga_planes_from_far(SOURCE, 3000, 0, 320),
                 planes_one_by_one(SOURCE, 3000, 0, 320)),
        RUN_CASE("planes_from_plane_2", Path::OnePlane, FREE, vga_planes_from_far(SOURCE, 3000, 2, 7),
                 planes_one_by_one(SOURCE, 3000, 2, 7)),
        RUN_CASE("planes_rotated", Path::Rotated, FREE, vga_planes_from_far(SOURCE, 3000, 1, 50),
                 planes_one_by_one(SOURCE, 3000, 1, 50)),
        RUN_CASE("planes_port_cost", Path::OnePlane, PORT_COST, vga_planes_from_far(SOURCE, 3000, 0, 320),
                 planes_one_by_one(SOURCE, 3000, 0, 320)),
        RUN_CASE("latch_write_mode_1", Path::WriteMode1, FREE, vga_latch_copy(32800, 0, 16400),
                 latch_one_by_one(32800, 0, 16400)),
        RUN_CASE("latch_bit_mask_0", Path::BitMaskZero, FREE, vga_latch_copy(100, 16500, 77),
                 latch_one_by_one(100, 16500, 77)),
        RUN_CASE("latch_overlapping", Path::WriteMode1, FREE, vga_latch_copy(1000, 1003, 50),
                 latch_one_by_one(1000, 1003, 50)),
        RUN_CASE("latch_wrapping_at_64k", Path::WriteMode1, FREE, vga_latch_copy(0xFFF0, 200, 40),
                 latch_one_by_one(0xFFF0, 200, 40)),
        RUN_CASE("latch_plain_path", Path::OnePlane, FREE, vga_latch_copy(32800, 0, 500),
                 latch_one_by_one(32800, 0, 500)),
        RUN_CASE("latch_vram_cost", Path::WriteMode1, VRAM_COST, vga_latch_copy(32800, 0, 500),
                 latch_one_by_one(32800, 0, 500)),
        RUN_CASE("latch_twice", Path::BitMaskZero, FREE, vga_latch_copy_twice(0, 16400, 32800, 16400),
                 latch_twice_one_by_one(0, 16400, 32800, 16400)),
        RUN_CASE("latch_twice_plain_path", Path::AllPlanes, FREE, vga_latch_copy_twice(0, 16400, 32800, 300),
                 latch_twice_one_by_one(0, 16400, 32800, 300)),
        RUN_CASE("fill", Path::AllPlanes, FREE, vga_fill16(3280, 0x9595, 4592), fill_one_by_one(3280, 0x9595, 4592)),
        RUN_CASE("fill_all_memory", Path::AllPlanes, FREE, vga_fill16(0, 0x1234, 0x8000),
                 fill_one_by_one(0, 0x1234, 0x8000)),
        RUN_CASE("fill_one_plane", Path::OnePlane, FREE, vga_fill16(10, 0xABCD, 100),
                 fill_one_by_one(10, 0xABCD, 100)),
        RUN_CASE("fill_vram_cost", Path::AllPlanes, VRAM_COST, vga_fill16(10, 0xABCD, 100),
                 fill_one_by_one(10, 0xABCD, 100))),
    [](const ::testing::TestParamInfo<RunCase>& p) { return std::string(p.param.name); });

// A word fill that would store at 0xFFFF faults before that word, as the single stores do.
TEST(SeamRunFault, AFillReachingOffsetFFFFFaultsLikeItsSingleStores) {
    sim::Machine bulk, single;
    {
        sim::MachineScope scope{bulk};
        set_up(bulk, Path::AllPlanes, FREE);
        EXPECT_ANY_THROW(vga_fill16(0xFFF1, 0x5555, 8));
    }
    {
        sim::MachineScope scope{single};
        set_up(single, Path::AllPlanes, FREE);
        EXPECT_ANY_THROW(fill_one_by_one(0xFFF1, 0x5555, 8));
    }
    expect_same(bulk, single);
}

// A program that waits on a far byte right after a column must be found idle at the same read:
// the run leaves the idle detector where its reads would. Here no input ever comes, so the
// machine gives up at that read; both must have made the same reads before.
TEST(SeamRunIdle, TheIdleWaitAfterAColumnStallsAtTheSameRead) {
    auto reads_until_stall = [](bool bulk) {
        sim::Machine m;
        sim::MachineScope scope{m};
        set_up(m, Path::OnePlane, FREE);
        // A column of zeros: reads and no store, so the detector only counts down.
        const FarPtr zeros{0x3000, 0};
        for (uint16_t i = 0; i < 200; ++i) far_write8(far_add(zeros, i), 0);
        port_out8(SEQ_DATA, 0x04);
        if (bulk) vga_column_from_far_skip0(zeros, 100, 200, 82);
        else column_one_by_one(zeros, 100, 200, 82);
        uint64_t reads = 0;
        try {
            for (;;) {
                (void)far_read8(FarPtr{0x4000, 0});
                ++reads;
            }
        } catch (const std::exception&) {
        }
        return reads;
    };
    EXPECT_EQ(reads_until_stall(true), reads_until_stall(false));
}

}  // namespace
