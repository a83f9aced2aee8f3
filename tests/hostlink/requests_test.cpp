/*
 * Checks which registers the host link's functions load for each request and what they make of the
 * answer. The fixture puts a recording host behind INT 3; a test sets the answer first, makes the
 * call, then inspects the recorded requests, which hold the registers as they were before the
 * answer changed them. The last test runs on a machine with no host installed.
 */
#include <gtest/gtest.h>

#include "hostlink/archive_read.h"
#include "hostlink/host_services.h"
#include "hostlink/input_state.h"
#include "tests/hostlink/recording_host.h"

namespace {

class Requests : public ::testing::Test, public HostedMachine {};

TEST_F(Requests, FailedOpenIsTheOnlyRequest) {
    // ES:DX of zero is the failed open: the result is 0, and neither a read nor a close may
    // follow.
    host.answer = [](Regs& r) { r.es = 0, r.dx = 0; };
    EXPECT_EQ(archive_read(0x2C9DE0, 14336, FarPtr{0x3000, 0x8C04}), 0);
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].ax, SVC_BLOCK_OPEN);
    // The 32-bit position is split over ES:DX, so 0x2C9DE0 becomes 0x002C and 0x9DE0.
    EXPECT_EQ(host.requests[0].es, 0x002C);
    EXPECT_EQ(host.requests[0].dx, 0x9DE0);
    EXPECT_EQ(host.requests[0].ds, data_segment());
}

TEST_F(Requests, GoodOpenReadsAndClosesWithTheSameHandle) {
    // The host scrambles every register it may change; the program keeps its own copy of the handle.
    host.answer = [](Regs& r) {
        if (r.ax == SVC_BLOCK_OPEN) {
            // The handle is ES:DX, here 0x1234:0x0042; DS goes back as it came.
            r = Regs{0xAAAA, 0xBBBB, 0xCCCC, 0x0042, 0x1111, 0x2222, 0x1234, r.ds};
        } else {
            r.ax = r.bx = r.cx = r.dx = r.si = r.di = r.es = 0x5555;
        }
    };
    const FarPtr dest{0x3000, 0x0010};
    // The two halves of the handle are ORed into the result: 0x1234 | 0x0042 is 0x1276.
    EXPECT_EQ(archive_read(0x287464, 14336, dest), 0x1234 | 0x0042);
    ASSERT_EQ(host.requests.size(), 3u);
    const Regs& read = host.requests[1];
    const Regs& close = host.requests[2];
    EXPECT_EQ(read.ax, SVC_BLOCK_READ);
    EXPECT_EQ(read.es, 0x1234);
    EXPECT_EQ(read.dx, 0x0042);
    EXPECT_EQ(read.ds, dest.seg);
    EXPECT_EQ(read.di, dest.off);
    EXPECT_EQ(read.bx, 1);
    EXPECT_EQ(read.cx, 14336);
    EXPECT_EQ(close.ax, SVC_BLOCK_CLOSE);
    EXPECT_EQ(close.es, 0x1234);
    EXPECT_EQ(close.dx, 0x0042);
    EXPECT_EQ(close.ds, dest.seg);  // still the destination's segment
}

TEST_F(Requests, ResultIsNonZeroForAnyGoodHandle) {
    host.answer = [](Regs& r) {
        // A handle with a zero low word: a result taken from DX alone would look like a failed
        // open.
        if (r.ax == SVC_BLOCK_OPEN) r.es = 0x0001, r.dx = 0x0000;
    };
    EXPECT_NE(archive_read(0x100, 0, FarPtr{0x3000, 0}), 0);
}

struct MouseCase {
    uint16_t bx;
    int16_t left;
};

class MouseButtons : public Requests, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseButtons, OnlyBitZeroCounts) {
    host.answer = [](Regs& r) { r.cx = 317, r.dx = 199, r.bx = GetParam().bx; };
    mouse_poll();
    EXPECT_EQ(mouse_state.x, 317);
    EXPECT_EQ(mouse_state.y, 199);
    EXPECT_EQ(mouse_state.left, GetParam().left);
    EXPECT_EQ(host.requests.at(0).ax, SVC_MOUSE);
}

// Other bits must neither set nor hide the left button: 3 gives 1, 0xFFFE gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, MouseButtons,
                         ::testing::Values(MouseCase{0, 0}, MouseCase{1, 1}, MouseCase{2, 0}, MouseCase{3, 1},
                                           MouseCase{0xFFFE, 0}));

TEST_F(Requests, KeyDownReadsTheTableAnewAtEveryTest) {
    host.answer = [](Regs& r) { r.es = 0x2100, r.dx = 0x0040; };
    key_table_fetch();
    // The scan code is the byte offset into the table whose address the host returned in ES:DX.
    const uint32_t esc = sim::linear({0x2100, 0x0040 + SCAN_ESC});
    EXPECT_FALSE(key_down(SCAN_ESC));
    // A nonzero byte other than 1 must count as down too.
    machine.memory.write8(esc, 0x80);
    EXPECT_TRUE(key_down(SCAN_ESC));
    EXPECT_FALSE(key_down(SCAN_ENTER));
    machine.memory.write8(esc, 0);
    EXPECT_FALSE(key_down(SCAN_ESC));
    EXPECT_EQ(host.requests.size(), 1u);  // fetched once, read through the address afterwards
}

TEST_F(Requests, MusicLoadPassesTheLengthInDsDi) {
    host.answer = [](Regs& r) { r.dx = 0x0012, r.ax = 0x3456; };
    // The result is joined from DX:AX, 0x0012 and 0x3456.
    EXPECT_EQ(svc_music_load(0x0015FD11, 3589), 0x00123456u);
    const Regs& r = host.requests.at(0);
    EXPECT_EQ(r.ax, SVC_MUSIC_LOAD);
    EXPECT_EQ(r.es, 0x0015);
    EXPECT_EQ(r.dx, 0xFD11);
    EXPECT_EQ(r.ds, 0);
    // 3589 is 0x0E05, which fits in the low word and leaves DS zero.
    EXPECT_EQ(r.di, 0x0E05);
}

TEST_F(Requests, StubsLoadTheirArguments) {
    host.answer = [](Regs& r) {
        // AX gets a value that must not show up in the pointer, since this stub takes its offset
        // from DX.
        if (r.ax == SVC_SHARED_AREA) r.es = 0x3000, r.dx = 0x0004, r.ax = 0x9999;
        if (r.ax == SVC_CALLBACKS) r.dx = 0x2000, r.ax = 0x0280;
    };
    const FarPtr shared = svc_shared_area();
    EXPECT_EQ(shared.seg, 0x3000);  // converting stub: from ES:DX
    EXPECT_EQ(shared.off, 0x0004);
    const FarPtr table = svc_callbacks();
    EXPECT_EQ(table.seg, 0x2000);  // plain stub: DX:AX as the host left them
    EXPECT_EQ(table.off, 0x0280);
    svc_music_play(0xABCD1234, 0);
    svc_music_release(0);
    svc_77();
    // The first two requests are the address queries, so the music calls start at index 2.
    ASSERT_EQ(host.requests.size(), 5u);
    EXPECT_EQ(host.requests[2].ax, SVC_MUSIC_PLAY);
    EXPECT_EQ(host.requests[2].es, 0xABCD);
    EXPECT_EQ(host.requests[2].dx, 0x1234);
    EXPECT_EQ(host.requests[2].bx, 0);
    EXPECT_EQ(host.requests[3].ax, SVC_MUSIC_RELEASE);
    EXPECT_EQ(host.requests[3].es, 0);
    EXPECT_EQ(host.requests[3].dx, 0);
    EXPECT_EQ(host.requests[4].ax, SVC_77);
    EXPECT_EQ(host.requests[4].bx, 1);
}

TEST(RequestWithoutHost, PlainIretLeavesEveryRegister) {
    sim::Machine m;
    sim::MachineScope scope(m);
    // Each register gets a different value, so a swapped or cleared one would show.
    Regs r{0x0012, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777};
    host_request(r);
    EXPECT_EQ(r.ax, 0x0012);
    EXPECT_EQ(r.bx, 0x1111);
    EXPECT_EQ(r.cx, 0x2222);
    EXPECT_EQ(r.dx, 0x3333);
    EXPECT_EQ(r.si, 0x4444);
    EXPECT_EQ(r.di, 0x5555);
    EXPECT_EQ(r.es, 0x6666);
    EXPECT_EQ(r.ds, 0x7777);
}

}  // namespace
