// CPU reads and writes of video memory: Map Mask, latches, read and write modes, the ALU.
#include <array>
#include <ostream>

#include "tests/vga/vga_fixture.h"

namespace {

using vga_memory = VgaFixture;

// The two addresses are far apart, so a read at SRC can load the latches while DST keeps what was
// poked there, and a test can tell latch contents from old memory.
constexpr uint16_t SRC = 0x1234;
constexpr uint16_t DST = 0x8020;

TEST_F(vga_memory, MapMaskSelectsThePlanesAWriteReaches) {
    for (uint8_t mask = 0; mask < 16; ++mask) {
        // The planes are refilled for every mask, or bytes stored under an earlier mask would
        // still be there. With mask 5, planes 0 and 2 take 0xAB while planes 1 and 3 keep 0x22 and
        // 0x44.
        poke(DST, 0x11, 0x22, 0x33, 0x44);
        seq(0x02, mask);
        vga.write_memory(DST, 0xAB);
        const std::array<uint8_t, 4> before{0x11, 0x22, 0x33, 0x44};
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(at(p, DST), (mask >> p & 1) ? 0xAB : before[p]) << "mask " << int{mask} << " plane " << p;
    }
}

// Read Map Select decides only which byte the CPU gets. The latches are loaded from all four
// planes whichever map is chosen, and the latch copies in the tests below rest on that.
TEST_F(vga_memory, ReadLoadsAllFourLatchesAndReadMapSelectPicksThePlane) {
    poke(SRC, 0xA0, 0xB1, 0xC2, 0xD3);
    const std::array<uint8_t, 4> expected{0xA0, 0xB1, 0xC2, 0xD3};
    for (uint8_t map = 0; map < 4; ++map) {
        gc(0x04, map);
        EXPECT_EQ(vga.read_memory(SRC), expected[map]) << "read map " << int{map};
        for (int p = 0; p < 4; ++p) EXPECT_EQ(vga.latch(p), expected[p]);
    }
}

TEST_F(vga_memory, WriteMode0WithBitMaskZeroStoresTheLatches) {
    poke(SRC, 0x01, 0x02, 0x03, 0x04);
    poke(DST, 0xEE, 0xEE, 0xEE, 0xEE);
    // With no bit taken from the data, each stored byte comes wholly from its plane's latch. One
    // CPU read and one write thus move four bytes, one per plane.
    gc(0x08, 0x00);
    (void)vga.read_memory(SRC);
    vga.write_memory(DST, 0x5A);  // the value written does not matter
    for (int p = 0; p < 4; ++p) EXPECT_EQ(at(p, DST), p + 1) << "plane " << p;
}

TEST_F(vga_memory, BitMaskTakesMaskedBitsFromDataAndTheRestFromTheLatch) {
    poke(SRC, 0xF0, 0x0F, 0xAA, 0x55);
    gc(0x08, 0x3C);
    (void)vga.read_memory(SRC);
    vga.write_memory(DST, 0xFF);
    // Each byte is (0xFF & 0x3C) | (latch & 0xC3). For plane 0 that is 0x3C | 0xC0 = 0xFC, and for
    // plane 2 it is 0x3C | 0x82 = 0xBE.
    const std::array<uint8_t, 4> expected{0xFC, 0x3F, 0xBE, 0x7D};
    for (int p = 0; p < 4; ++p) EXPECT_EQ(at(p, DST), expected[p]) << "plane " << p;
}

TEST_F(vga_memory, LatchCopyHonoursTheMapMask) {
    poke(SRC, 0x01, 0x02, 0x03, 0x04);
    poke(DST, 0xEE, 0xEE, 0xEE, 0xEE);
    gc(0x08, 0x00);
    // Mask 6 is binary 0110, so only planes 1 and 2 receive their latches.
    seq(0x02, 0x06);
    (void)vga.read_memory(SRC);
    vga.write_memory(DST, 0);
    EXPECT_EQ(at(0, DST), 0xEE);
    EXPECT_EQ(at(1, DST), 0x02);
    EXPECT_EQ(at(2, DST), 0x03);
    EXPECT_EQ(at(3, DST), 0xEE);
}

TEST_F(vga_memory, WriteMode1CopiesTheLatchesWhateverDataAndBitMask) {
    poke(SRC, 0x10, 0x20, 0x30, 0x40);
    // The low two bits choose write mode 1. Bit 6 is the 256-colour shift that the host's mode
    // already has set, so it is written again with each mode change.
    gc(0x05, 0x41);
    // A full bit mask would let only CPU data through in write mode 0; here the latches must still
    // win over the 0x99.
    gc(0x08, 0xFF);
    (void)vga.read_memory(SRC);
    vga.write_memory(DST, 0x99);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(at(p, DST), 0x10 * (p + 1)) << "plane " << p;
}

TEST_F(vga_memory, LatchesHoldTheLastReadAcrossWrites) {
    // A whole row copied through the latches: each read reloads them, writes never do.
    for (uint16_t i = 0; i < 8; ++i)
        poke(static_cast<uint16_t>(SRC + i), uint8_t(i), uint8_t(i + 8), uint8_t(i + 16), uint8_t(i + 24));
    gc(0x05, 0x41);
    for (uint16_t i = 0; i < 8; ++i) {
        (void)vga.read_memory(static_cast<uint16_t>(SRC + i));
        vga.write_memory(static_cast<uint16_t>(DST + i), 0);
        // No read comes between this write and the one before, so both places match only if the
        // first write left the latches alone.
        vga.write_memory(static_cast<uint16_t>(DST + 100 + i), 0);
    }
    for (uint16_t i = 0; i < 8; ++i)
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(at(p, static_cast<uint16_t>(DST + i)), i + 8 * p);
            EXPECT_EQ(at(p, static_cast<uint16_t>(DST + 100 + i)), i + 8 * p);
        }
}

TEST_F(vga_memory, SetResetReplacesDataInTheEnabledPlanes) {
    gc(0x00, 0x01);  // plane 0 set, plane 2 reset
    // Enable 5 picks planes 0 and 2, which ignore the CPU byte and take their Set/Reset bit spread
    // over eight pixels: 0xFF for plane 0 and 0x00 for plane 2. Planes 1 and 3 are not enabled and
    // store 0x3C.
    gc(0x01, 0x05);
    vga.write_memory(DST, 0x3C);
    EXPECT_EQ(at(0, DST), 0xFF);
    EXPECT_EQ(at(1, DST), 0x3C);
    EXPECT_EQ(at(2, DST), 0x00);
    EXPECT_EQ(at(3, DST), 0x3C);
}

struct AluCase {
    // Bits 0 to 2 are the rotate count and bits 3 and 4 the function, so 0x1B means rotate by 3,
    // then XOR.
    uint8_t data_rotate;
    uint8_t latch;
    uint8_t data;
    uint8_t expected;
};

// GoogleTest calls this to describe a parameter when a case fails. The bytes go through int
// because a stream would print a uint8_t as a character.
void PrintTo(const AluCase& c, std::ostream* os) {
    *os << std::hex << "rotate_function " << int{c.data_rotate} << " latch " << int{c.latch} << " data " << int{c.data};
}

class vga_alu : public VgaFixture, public ::testing::WithParamInterface<AluCase> {};

TEST_P(vga_alu, RotatesThenCombinesWithTheLatch) {
    const AluCase c = GetParam();
    // All planes get the same latch byte, so one expected value serves for the four of them.
    poke(SRC, c.latch, c.latch, c.latch, c.latch);
    gc(0x03, c.data_rotate);
    (void)vga.read_memory(SRC);
    vga.write_memory(DST, c.data);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(at(p, DST), c.expected) << "plane " << p;
}

// The rotation is to the right and bits leaving at the bottom return at the top: 0x81 by 1 gives
// 0xC0. In the last case 0x01 turned by 3 is 0x20, and XOR with the latch 0xFF gives 0xDF.
INSTANTIATE_TEST_SUITE_P(Ops, vga_alu,
                         ::testing::Values(AluCase{0x00, 0xF0, 0x3C, 0x3C},    // replace
                                           AluCase{0x08, 0xF0, 0x3C, 0x30},    // and
                                           AluCase{0x10, 0xF0, 0x3C, 0xFC},    // or
                                           AluCase{0x18, 0xF0, 0x3C, 0xCC},    // xor
                                           AluCase{0x01, 0x00, 0x81, 0xC0},    // rotate right by 1
                                           AluCase{0x04, 0x00, 0x12, 0x21},    // rotate by 4
                                           AluCase{0x1B, 0xFF, 0x01, 0xDF}));  // rotate by 3, xor

TEST_F(vga_memory, WriteMode2SpreadsDataBitsOverThePlanes) {
    poke(DST, 0x5A, 0x5A, 0x5A, 0x5A);
    (void)vga.read_memory(DST);
    gc(0x05, 0x42);
    // Only the upper four pixels take the colour; the lower four come from the latches read
    // before. Plane 0 has its colour bit set and gets 0xF0 | 0x0A = 0xFA, while plane 1 gets 0x00
    // | 0x0A = 0x0A.
    gc(0x08, 0xF0);
    vga.write_memory(DST, 0x05);  // colour 5: planes 0 and 2
    EXPECT_EQ(at(0, DST), 0xFA);
    EXPECT_EQ(at(1, DST), 0x0A);
    EXPECT_EQ(at(2, DST), 0xFA);
    EXPECT_EQ(at(3, DST), 0x0A);
}

TEST_F(vga_memory, WriteMode3UsesSetResetAsColourAndRotatedDataAsMask) {
    // In this first round each plane already holds its bit of colour 10, so the write must change
    // nothing. The second round starts from the opposite bytes and shows exactly which pixels are
    // written.
    poke(DST, 0x00, 0xFF, 0x00, 0xFF);
    (void)vga.read_memory(DST);
    gc(0x05, 0x43);
    gc(0x00, 0x0A);   // colour 10: planes 1 and 3
    gc(0x01, 0x00);   // ignored in this mode
    gc(0x03, 0x02);   // rotate by 2
    gc(0x08, 0xF0);
    vga.write_memory(DST, 0xF0);  // rotated 0x3C, masked 0x30
    EXPECT_EQ(at(0, DST), 0x00);
    EXPECT_EQ(at(1, DST), 0xFF);
    EXPECT_EQ(at(2, DST), 0x00);
    EXPECT_EQ(at(3, DST), 0xFF);
    // poke changes the planes directly, so the read that follows is needed to bring the new bytes
    // into the latches. Mask 0x30 then clears two bits in planes 0 and 2 (0xFF to 0xCF) and sets
    // the same two in planes 1 and 3 (0x00 to 0x30).
    poke(DST, 0xFF, 0x00, 0xFF, 0x00);
    (void)vga.read_memory(DST);
    vga.write_memory(DST, 0xF0);
    EXPECT_EQ(at(0, DST), 0xCF);
    EXPECT_EQ(at(1, DST), 0x30);
    EXPECT_EQ(at(2, DST), 0xCF);
    EXPECT_EQ(at(3, DST), 0x30);
}

TEST_F(vga_memory, ReadMode1ComparesColoursOverTheCaredPlanes) {
    // Eight pixels, bit 7 first, of colours 0..7 (plane 3 all zero).
    poke(SRC, 0x55, 0x33, 0x0F, 0x00);
    // Bit 3 turns on read mode 1, in which the result has a 1 for each pixel whose colour equals
    // register 2 in the planes that register 7 selects.
    gc(0x05, 0x48);
    gc(0x02, 0x05);
    gc(0x07, 0x0F);
    EXPECT_EQ(vga.read_memory(SRC), 0x04);  // colour 5 is pixel 5 from the left: bit 2
    gc(0x07, 0x01);                          // only plane 0 counts: all odd colours
    EXPECT_EQ(vga.read_memory(SRC), 0x55);
    gc(0x07, 0x00);                          // nothing counts: every pixel matches
    EXPECT_EQ(vga.read_memory(SRC), 0xFF);
    // The read still loads the latches.
    EXPECT_EQ(vga.latch(1), 0x33);
}

// The controller as the card's manual draws it, one stage after another, with nothing skipped.
uint8_t textbook_write(unsigned mode, int plane, uint8_t cpu, uint8_t latch, uint8_t set_reset, uint8_t enable,
                       uint8_t rotate_op, uint8_t bit_mask) {
    const unsigned n = rotate_op & 7u;
    const auto rotated = static_cast<uint8_t>(n == 0 ? cpu : (cpu >> n | cpu << (8 - n)));
    const auto spread = [](uint8_t reg, int p) { return static_cast<uint8_t>((reg >> p & 1) != 0 ? 0xFF : 0x00); };
    // Write mode 1 leaves before the function and the bit mask, as neither applies to it.
    if (mode == 1) return latch;
    uint8_t data = rotated;
    uint8_t mask = bit_mask;
    // The enable bits count in mode 0 only; mode 3 uses Set/Reset for every plane regardless of
    // them.
    if (mode == 0 && (enable >> plane & 1) != 0) data = spread(set_reset, plane);
    // Mode 2 takes the plane's bit from the CPU byte as it came, not from the rotated one.
    if (mode == 2) data = spread(cpu, plane);
    if (mode == 3) {
        data = spread(set_reset, plane);
        // In mode 3 the rotated CPU byte is no longer data but narrows the bit mask.
        mask = static_cast<uint8_t>(rotated & bit_mask);
    }
    uint8_t alu = data;
    switch (rotate_op >> 3 & 3) {
    case 1: alu = data & latch; break;
    case 2: alu = data | latch; break;
    case 3: alu = data ^ latch; break;
    default: break;
    }
    // Mask bits come from the function's result and the others from the latch. In mode 0 without
    // Set/Reset, CPU 0x96 XOR latch 0x0F is 0x99; under mask 0x5A that leaves 0x18, the latch adds
    // 0x05, and 0x1D is stored.
    return static_cast<uint8_t>((alu & mask) | (latch & ~mask));
}

TEST_F(vga_memory, EveryWriteStateGivesWhatTheWholeControllerGives) {
    // The shortcuts decoded at register writes (one plane, plain planes, latches) must not be told
    // apart from the full path in any state a program can set.
    const std::array<uint8_t, 4> latch{0x0F, 0x33, 0x55, 0xC3};
    // Each byte differs from the same plane's latch, so a plane left alone cannot be mistaken for
    // one that received its latch.
    const std::array<uint8_t, 4> before{0xE1, 0xD2, 0xB4, 0x78};
    constexpr uint8_t CPU = 0x96;
    for (unsigned mode = 0; mode < 4; ++mode)
        for (uint8_t bit_mask : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x5A}})
            for (uint8_t enable : {uint8_t{0x00}, uint8_t{0x05}})
                for (uint8_t rotate_op : {uint8_t{0x00}, uint8_t{0x10}, uint8_t{0x02}, uint8_t{0x18}})
                    for (uint8_t map_mask = 0; map_mask < 16; ++map_mask) {
                        // All six registers are written for every combination, so no state carries
                        // over from the one before. The loops make 4 * 3 * 2 * 4 * 16 = 1536
                        // states, each checked in four planes.
                        gc(0x05, static_cast<uint8_t>(0x40 | mode));
                        gc(0x08, bit_mask);
                        gc(0x00, 0x0A);
                        gc(0x01, enable);
                        gc(0x03, rotate_op);
                        seq(0x02, map_mask);
                        poke(SRC, latch[0], latch[1], latch[2], latch[3]);
                        (void)vga.read_memory(SRC);
                        // DST is refilled after the latches are loaded from SRC, so the write
                        // meets known old bytes and known latches.
                        poke(DST, before[0], before[1], before[2], before[3]);
                        vga.write_memory(DST, CPU);
                        for (int p = 0; p < 4; ++p) {
                            const uint8_t want = (map_mask >> p & 1) != 0
                                                     ? textbook_write(mode, p, CPU, latch[static_cast<size_t>(p)],
                                                                      0x0A, enable, rotate_op, bit_mask)
                                                     : before[static_cast<size_t>(p)];
                            // ASSERT stops at the first mismatch, whose message names the full
                            // register state; carrying on could print thousands of lines.
                            ASSERT_EQ(at(p, DST), want) << "write mode " << mode << " bit mask " << int{bit_mask}
                                                        << " enable " << int{enable} << " rotate/op " << int{rotate_op}
                                                        << " map mask " << int{map_mask} << " plane " << p;
                        }
                    }
}

TEST_F(vga_memory, PlainWriteReachesTheTopAddress) {
    vga.write_memory(0xFFFF, 0x7E);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(at(p, 0xFFFF), 0x7E);
    // A write at the last offset must not spill over to the start of the plane, which the
    // fixture's mode set left at zero.
    EXPECT_EQ(at(0, 0x0000), 0x00);
}

}  // namespace
