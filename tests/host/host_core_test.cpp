/*
 * Drives the simulated host the way a program does: registers are filled in, host_request is
 * called, and the answer is read from the returned registers, the machine's memory or the trace.
 * The fixture owns the machine and builds the host in start(), which a test calls before its first
 * request, after setting any options such as a refused offset or an input script. A block handle
 * returned by request 0x12 travels in es:dx to the read, 0x15, and the close, 0x13. Scripted input
 * depends on the machine's clock, so those tests advance it to a frame before they poll.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

#include "host/sim/sim_host.h"
#include "platform/sim/fault.h"

namespace {

using sim::linear;

// The order of the members matters: host is destroyed first, while the trace its callback writes
// to, the scope and the machine still exist. It is optional because each test chooses its options
// before the host is built.
class Host : public ::testing::Test {
protected:
    sim::Machine machine;
    sim::MachineScope scope{machine};
    std::ostringstream trace;
    std::optional<sim::SimHost> host;

    void start(sim::SimHostOptions o = {}) {
        if (o.archive.empty()) {
            o.archive.resize(1000);
            // Byte i of the default archive is (i + 1) mod 256, so a block's bytes tell its
            // offset: offset 10 starts with 11, and offset 998 holds 999 mod 256 = 0xE7.
            std::iota(o.archive.begin(), o.archive.end(), uint8_t{1});
        }
        o.trace = [this](std::string_view line) { trace << line << '\n'; };
        host.emplace(machine, std::move(o));
    }
    // es:dx carries a 32-bit archive offset for an open, high half in es, or a handle for a close.
    // The registers come back by value as the host left them.
    Regs call(uint16_t ax, uint16_t es = 0, uint16_t dx = 0) {
        Regs r{};
        r.ax = ax, r.es = es, r.dx = dx, r.ds = sim::PROGRAM_SEGMENT;
        host_request(r);
        return r;
    }
    // The handle goes in es:dx, the destination in ds:di and the byte count in cx.
    Regs read(const Regs& handle, FarPtr dest, uint16_t count) {
        Regs r{};
        r.ax = 0x15, r.es = handle.es, r.dx = handle.dx, r.ds = dest.seg, r.di = dest.off, r.bx = 1, r.cx = count;
        host_request(r);
        return r;
    }
};

TEST_F(Host, ReadDeliversTheBlockFromItsOffset) {
    start();
    const Regs h = call(0x12, 0, 10);
    // An open that fails answers 0:0, so this must hold before the handle is used.
    ASSERT_FALSE(h.es == 0 && h.dx == 0);
    const FarPtr dest{0x3000, 0x0100};
    read(h, dest, 4);
    EXPECT_EQ(machine.memory.read_block(linear(dest), 4), (std::vector<uint8_t>{11, 12, 13, 14}));
    call(0x13, h.es, h.dx);
}

TEST_F(Host, ReadPastTheEndDeliversWhatThereIs) {
    start();
    const Regs h = call(0x12, 0, 998);
    const FarPtr dest{0x3000, 0};
    // The filler 0xEE shows which bytes the read left alone: only two lie between offset 998 and
    // the end at 1000, so the last three must keep it.
    machine.memory.write_block(linear(dest), std::vector<uint8_t>(5, 0xEE));
    read(h, dest, 5);
    EXPECT_EQ(machine.memory.read_block(linear(dest), 5), (std::vector<uint8_t>{0xE7, 0xE8, 0xEE, 0xEE, 0xEE}));
}

struct OpenCase {
    const char* name;
    uint32_t offset;
    bool opens;
};

// GoogleTest calls this to print the parameter; without it a failure would show the struct as raw
// bytes.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class HostOpen : public Host, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(HostOpen, FailsOnlyAtOrPastTheEndOrWhenRefused) {
    sim::SimHostOptions o;
    o.fail_open = {0x20};
    start(std::move(o));
    // The offset is split into es and dx. "far_past", 0x10000, becomes es = 1, dx = 0, so a host
    // that looked at dx alone would open offset 0 and fail the case.
    const Regs h = call(0x12, static_cast<uint16_t>(GetParam().offset >> 16), static_cast<uint16_t>(GetParam().offset));
    EXPECT_EQ(!(h.es == 0 && h.dx == 0), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostOpen,
                         ::testing::Values(OpenCase{"first_byte", 0, true}, OpenCase{"last_byte", 999, true},
                                           OpenCase{"at_end", 1000, false}, OpenCase{"far_past", 0x10000, false},
                                           OpenCase{"refused", 0x20, false}, OpenCase{"next_to_refused", 0x21, true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Host, HandlesAreReusedAfterCloseAndRunOutWhenNoneIsClosed) {
    start();
    std::vector<Regs> open;
    // Each open takes a handle of its own, though all eight name the same offset.
    for (int i = 0; i < 8; ++i) open.push_back(call(0x12, 0, 1));
    const Regs ninth = call(0x12, 0, 1);
    EXPECT_TRUE(ninth.es == 0 && ninth.dx == 0);
    call(0x13, open[3].es, open[3].dx);
    const Regs again = call(0x12, 0, 1);
    // With the other seven still open, the slot just closed is the only one free, so its number
    // must come back.
    EXPECT_EQ(again.dx, open[3].dx);
}

// Handles the host never handed out, with one block open: a read delivers nothing, a close closes
// nothing, and the open block reads on from where it was.
struct ForeignHandle {
    const char* name;
    uint16_t es, dx;
};

void PrintTo(const ForeignHandle& c, std::ostream* os) { *os << c.name; }

class HostForeignHandle : public Host, public ::testing::WithParamInterface<ForeignHandle> {};

TEST_P(HostForeignHandle, ChangesNothing) {
    start();
    const Regs open = call(0x12, 0, 10);
    // The cases below rest on the first handle being number 1 in this segment: 2 is then a number
    // not yet opened, and 1 in the next segment differs from the open handle by its segment alone.
    ASSERT_EQ(open.es, HOST_BLOCK_HANDLE_SEGMENT);
    ASSERT_EQ(open.dx, 1);
    Regs foreign{};
    foreign.es = GetParam().es, foreign.dx = GetParam().dx;
    const FarPtr dest{0x3000, 0x0100};
    machine.memory.write_block(linear(dest), std::vector<uint8_t>(4, 0xEE));
    read(foreign, dest, 4);
    EXPECT_EQ(machine.memory.read_block(linear(dest), 4), std::vector<uint8_t>(4, 0xEE));
    call(0x13, foreign.es, foreign.dx);
    // The true handle is read only now, after the foreign read and close, so 11 to 14 shows that
    // neither moved its position nor closed it.
    read(open, dest, 4);
    EXPECT_EQ(machine.memory.read_block(linear(dest), 4), (std::vector<uint8_t>{11, 12, 13, 14}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostForeignHandle,
    ::testing::Values(ForeignHandle{"zero", HOST_BLOCK_HANDLE_SEGMENT, 0},
                      ForeignHandle{"one_past_the_table", HOST_BLOCK_HANDLE_SEGMENT, HOST_BLOCK_SLOTS + 1},
                      ForeignHandle{"far_past_the_table", HOST_BLOCK_HANDLE_SEGMENT, 0xFFFF},
                      ForeignHandle{"never_opened", HOST_BLOCK_HANDLE_SEGMENT, 2},
                      ForeignHandle{"another_segment", HOST_BLOCK_HANDLE_SEGMENT + 1, 1},
                      ForeignHandle{"null", 0, 0}),
    [](const auto& tp) { return std::string(tp.param.name); });

struct RefusalCase {
    const char* name;
    FarPtr dest;
    uint16_t count;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class HostRefuses : public Host, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(HostRefuses, AReadOutsideTheProgramsMemoryIsAFaultAndNotDone) {
    start();
    const Regs h = call(0x12, 0, 0);
    // The first 0x500 bytes take in the interrupt vector table at 0 to 0x3FF, where a write let
    // through by the vector cases would land.
    const auto before = machine.memory.read_block(0, 0x500);
    EXPECT_THROW(read(h, GetParam().dest, GetParam().count), sim::MachineFault);
    EXPECT_EQ(machine.memory.read_block(0, 0x500), before);
}

// FFFF:FFF0 is linear 0x10FFE0, above the 1 MiB limit of 0x100000. At 0000:FFFF the second byte
// wraps to offset 0, into the vector table, so checking the start address alone would not be
// enough.
INSTANTIATE_TEST_SUITE_P(Cases, HostRefuses,
                         ::testing::Values(RefusalCase{"past_one_mib", {0xFFFF, 0xFFF0}, 100},
                                           RefusalCase{"vector_table", {0x0000, 0x0000}, 4},
                                           RefusalCase{"wraps_into_vector_table", {0x0000, 0xFFFF}, 2},
                                           RefusalCase{"host_handler", {0x2000, 0x0000}, 16},
                                           RefusalCase{"video_memory", {0xA000, 0x0000}, 1}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Host, MusicHandleIsZeroOnlyWithoutMusic) {
    start();
    Regs r{};
    r.ax = 0xB9, r.es = 0, r.dx = 100, r.ds = 0, r.di = 200;
    host_request(r);
    // The music handle is returned in dx:ax, high half in dx, and zero stands for no music.
    EXPECT_NE(uint32_t{r.dx} << 16 | r.ax, 0u);

    sim::Machine m2;
    // host_request takes registers and no machine, so the second scope and host are set up before
    // the request that the host without music is to answer.
    sim::MachineScope s2(m2);
    sim::SimHostOptions o;
    o.archive.resize(1000);
    o.no_music = true;
    sim::SimHost quiet(m2, std::move(o));
    Regs q{};
    q.ax = 0xB9, q.dx = 100, q.di = 200;
    host_request(q);
    EXPECT_EQ(uint32_t{q.dx} << 16 | q.ax, 0u);
}

TEST_F(Host, MouseAndKeysFollowTheScriptFrameByFrame) {
    sim::SimHostOptions o;
    std::istringstream script("0 mouse 10 20\n2 key esc down\n2 mouse 30 40 left right\n");
    o.input = parse_input_script(script, "t");
    start(std::move(o));
    const Regs key_table = call(0x83);
    // Request 0x83 returns the address of a key table in es:dx, indexed by scan code; Esc is scan
    // code 1.
    const uint32_t esc = linear({key_table.es, static_cast<uint16_t>(key_table.dx + 1)});
    Regs m = call(0x72);
    EXPECT_EQ(m.cx, 10);
    EXPECT_EQ(m.dx, 20);
    EXPECT_EQ(m.bx, 0);
    // One tick before frame 2's retrace the key must still be up, and the next tick brings it
    // down: events take effect exactly at the retrace.
    machine.clock.advance_to(sim::RasterClock::retrace_start_time(2) - 1);
    EXPECT_EQ(machine.memory.read8(esc), 0);
    machine.clock.advance_by(1);
    EXPECT_NE(machine.memory.read8(esc), 0);
    m = call(0x72);
    EXPECT_EQ(m.cx, 30);
    EXPECT_EQ(m.bx, 3);
}

// Two events at one frame: the press reaches the program at the next poll, the release at the one after.
TEST_F(Host, AClickBetweenTwoPollsIsDownAtTheNextAndUpAtTheOneAfter) {
    sim::SimHostOptions o;
    std::istringstream script("0 mouse 10 20\n2 mouse 10 20 left\n2 mouse 11 21\n");
    o.input = parse_input_script(script, "t");
    start(std::move(o));
    EXPECT_EQ(call(0x72).bx, 0);
    machine.clock.advance_to(sim::RasterClock::retrace_start_time(2));
    Regs m = call(0x72);
    EXPECT_EQ(m.bx, 1);
    // The position is already that of the release event, 11, while the button still reads as down:
    // only the press is held over for this poll.
    EXPECT_EQ(m.cx, 11);
    EXPECT_EQ(call(0x72).bx, 0);
}

// A window's or a page's click, handed over with the state it left.
TEST_F(Host, AClickHandedOverBesideTheMouseStateIsKept) {
    start();
    // The state handed over says no button is down, so the press lives only in the extra
    // arguments. mouse_reading() does not use it up; the first poll does, and the second reads 0.
    host->set_mouse(MouseReading{5, 6, 0}, 1, 1);
    EXPECT_EQ(host->mouse_reading().buttons, 0);
    EXPECT_EQ(call(0x72).bx, 1);
    EXPECT_EQ(call(0x72).bx, 0);
}

TEST_F(Host, TracesEachRequestAsThePassedRegisters) {
    start();
    machine.clock.advance_to(sim::RasterClock::retrace_start_time(7));
    // es:dx asks for offset 0x287464, far past the 1000-byte archive, so the open fails. The
    // expected line still has the registers as they were passed, not as answered.
    Regs r{0x0012, 0, 0, 0x7464, 0, 0, 0x0028, 0x1000};
    host_request(r);
    host->trace_exit(255);
    EXPECT_EQ(trace.str(),
              "{\"ev\":\"request\",\"frame\":7,\"ax\":\"0x0012\",\"bx\":\"0x0000\",\"cx\":\"0x0000\","
              "\"dx\":\"0x7464\",\"es\":\"0x0028\",\"ds\":\"0x1000\",\"di\":\"0x0000\"}\n"
              "{\"ev\":\"exit\",\"frame\":7,\"code\":255}\n");
}

}  // namespace
