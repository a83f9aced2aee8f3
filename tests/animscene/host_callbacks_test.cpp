// The callbacks the scene lends the host, called the way a host calls them.
#include <gtest/gtest.h>

#include "animscene/animscene_state.h"
#include "hostlink/host_services.h"
#include "platform/sim/machine.h"
#include "tests/hostlink/recording_host.h"

namespace {

// Linear address 0x20280. Segment and offset are both nonzero and differ, so a swap of the two
// would show.
constexpr FarPtr TABLE{0x2000, 0x0280};

class Callbacks : public ::testing::Test, public HostedMachine {
protected:
    // The block counter is a global that outlives a test, so it goes back to zero here. The host
    // then answers the callbacks request with the table's address, segment in DX and offset in AX.
    void SetUp() override {
        reserve_block_count = 0;
        host.answer = [](Regs& r) {
            if (r.ax == SVC_CALLBACKS) r.dx = TABLE.seg, r.ax = TABLE.off;
        };
    }
    uint16_t word(uint16_t at) { return machine.memory.read16(sim::linear(far_add(TABLE, at))); }
};

// Word 0 is seeded with 0xBEEF so that a stray write to it would show. Each far pointer is stored
// offset first, then segment.
TEST_F(Callbacks, RegistrationFillsTheThreeFieldsAndLeavesWordZero) {
    machine.memory.write16(sim::linear(TABLE), 0xBEEF);
    callbacks_register();
    EXPECT_EQ(word(0), 0xBEEF);
    EXPECT_EQ(word(2), data_segment());
    const FarPtr request = far_proc_address(reserve_block_request);
    const FarPtr no_op = far_proc_address(empty_callback);
    EXPECT_EQ(word(4), request.off);
    EXPECT_EQ(word(6), request.seg);
    EXPECT_EQ(word(8), no_op.off);
    EXPECT_EQ(word(10), no_op.seg);
}

// Results carry the segment in the upper 16 bits and the offset in the lower, so the second block
// is the first plus 16. The refused third request is counted too, hence 3.
TEST_F(Callbacks, ThreeBlockRequestsGiveOffsetsZeroAnd16ThenNull) {
    callbacks_register();
    const FarPtr request{word(6), word(4)};
    const uint32_t first = machine.far_call(request, word(2));
    const uint32_t second = machine.far_call(request, word(2));
    const uint32_t third = machine.far_call(request, word(2));
    const FarPtr reserve = lent_block_address(HostReserve, HOST_RESERVE_BYTES);
    EXPECT_EQ(first, uint32_t{reserve.seg} << 16);
    EXPECT_EQ(second, (uint32_t{reserve.seg} << 16) + 16);
    EXPECT_EQ(third, 0u);
    EXPECT_EQ(reserve_block_count, 3);
    EXPECT_EQ(reserve.off, 0);
}

TEST_F(Callbacks, TheNoOpChangesNothing) {
    callbacks_register();
    const FarPtr no_op{word(10), word(8)};
    for (int i = 0; i < 5; ++i) machine.far_call(no_op, word(2));
    EXPECT_EQ(reserve_block_count, 0);
}

// A null far pointer leads to linear address 0, so the first 16 bytes there are compared before
// and after.
TEST_F(Callbacks, ANullTableIsNotWrittenThrough) {
    host.answer = [](Regs& r) {
        if (r.ax == SVC_CALLBACKS) r.dx = 0, r.ax = 0;
    };
    const auto vectors = machine.memory.read_block(0, 16);
    callbacks_register();
    EXPECT_EQ(machine.memory.read_block(0, 16), vectors);
}

TEST_F(Callbacks, MusicLoadAsksForTheSceneBlock) {
    host.answer = [](Regs& r) {
        if (r.ax == SVC_MUSIC_LOAD) r.dx = 0, r.ax = 7;
    };
    // Nothing is registered first, so the load is the host's request 0. The handle 7 comes back in
    // AX.
    music_load();
    EXPECT_EQ(music_handle, 7u);
    const Regs& r = host.requests.at(0);
    EXPECT_EQ(r.es, 0x0015);
    EXPECT_EQ(r.dx, 0xFD11);
    EXPECT_EQ(r.ds, 0);
    EXPECT_EQ(r.di, 0x0E05);
}

}  // namespace
