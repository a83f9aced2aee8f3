// The DAC's address register, its three-byte entries and its 6-bit values.
#include "tests/vga/vga_fixture.h"

namespace {

using vga_dac = VgaFixture;

// Three bytes make an entry. Of the seven sent from index 10, bytes 1 to 3 fill entry 10, bytes 4
// to 6 fill entry 11, and the 7 is held back while the index already reads 12.
TEST_F(vga_dac, WriteIndexMovesOnAfterEveryThirdByte) {
    vga.write_port(0x3C8, 10);
    for (uint8_t v : std::initializer_list<uint8_t>{1, 2, 3, 4, 5, 6, 7}) vga.write_port(0x3C9, v);
    EXPECT_EQ(vga.dac_entry(10, 0), 1);
    EXPECT_EQ(vga.dac_entry(10, 2), 3);
    EXPECT_EQ(vga.dac_entry(11, 0), 4);
    EXPECT_EQ(vga.dac_entry(11, 2), 6);
    EXPECT_EQ(vga.read_port(0x3C8), 12);
    // The seventh byte waits for its entry's other two.
    EXPECT_EQ(vga.dac_entry(12, 0), 0);
    vga.write_port(0x3C9, 8);
    vga.write_port(0x3C9, 9);
    EXPECT_EQ(vga.dac_entry(12, 0), 7);
    EXPECT_EQ(vga.dac_entry(12, 2), 9);
}

// The two high bits are dropped; the value is neither clamped nor scaled. So 0x40 becomes 0x00,
// where clamping would give 0x3F and a shift by two would give 0x10.
TEST_F(vga_dac, ValuesAreSixBits) {
    vga.write_port(0x3C8, 0);
    for (uint8_t v : std::initializer_list<uint8_t>{0xFF, 0x40, 0x3F}) vga.write_port(0x3C9, v);
    EXPECT_EQ(vga.dac_entry(0, 0), 0x3F);
    EXPECT_EQ(vga.dac_entry(0, 1), 0x00);
    EXPECT_EQ(vga.dac_entry(0, 2), 0x3F);
}

TEST_F(vga_dac, ReadIndexReadsEntriesBackInOrder) {
    vga.write_port(0x3C8, 200);
    // The largest value is 8 * 7 = 56, below 64, so the six-bit limit leaves all nine bytes as
    // sent and they can be compared directly.
    for (int i = 0; i < 9; ++i) vga.write_port(0x3C9, static_cast<uint8_t>(i * 7));
    vga.write_port(0x3C7, 200);
    EXPECT_EQ(vga.read_port(0x3C7), 0x03);  // DAC state: reading
    for (int i = 0; i < 9; ++i) EXPECT_EQ(vga.read_port(0x3C9), i * 7) << "byte " << i;
    vga.write_port(0x3C8, 0);
    EXPECT_EQ(vga.read_port(0x3C7), 0x00);  // writing
}

TEST_F(vga_dac, AddressReadsOnePastTheEntryAboutToBeRead) {
    vga.write_port(0x3C7, 200);
    EXPECT_EQ(vga.read_port(0x3C8), 201);  // entry 200 is fetched already
    // The first three reads finish entry 200, which fetches 201 and moves the address to 202. The
    // fourth read takes a byte of 201 and moves nothing.
    for (int i = 0; i < 4; ++i) (void)vga.read_port(0x3C9);
    EXPECT_EQ(vga.read_port(0x3C8), 202);  // one byte into entry 201
    vga.write_port(0x3C7, 0);
    for (int i = 0; i < 768; ++i) (void)vga.read_port(0x3C9);
    EXPECT_EQ(vga.read_port(0x3C8), 1);  // round to entry 0, fetched again
}

TEST_F(vga_dac, NewIndexDropsAHalfWrittenEntry) {
    vga.write_port(0x3C8, 5);
    vga.write_port(0x3C9, 30);
    vga.write_port(0x3C9, 31);
    // Setting the index must also restart the byte count. If 30 and 31 were kept, the 1 sent next
    // would complete their entry and entry 6 would not begin with 1.
    vga.write_port(0x3C8, 6);
    for (uint8_t v : std::initializer_list<uint8_t>{1, 2, 3}) vga.write_port(0x3C9, v);
    EXPECT_EQ(vga.dac_entry(5, 0), 0);
    EXPECT_EQ(vga.dac_entry(5, 1), 0);
    EXPECT_EQ(vga.dac_entry(6, 0), 1);
    EXPECT_EQ(vga.dac_entry(6, 2), 3);
}

TEST_F(vga_dac, WholePaletteFromEntryZeroFillsEveryEntryAndWraps) {
    vga.write_port(0x3C8, 0);
    // Values stay below 61 and so fit in six bits. As 61 is not a multiple of 3, the sequence does
    // not line up with the entries: entry 20 starts with 60 and entry 21 with 63 % 61 = 2.
    for (int i = 0; i < 768; ++i) vga.write_port(0x3C9, static_cast<uint8_t>(i % 61));
    for (int e = 0; e < 256; ++e)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(vga.dac_entry(e, c), (e * 3 + c) % 61) << e << "," << c;
    EXPECT_EQ(vga.read_port(0x3C8), 0);  // moved past entry 255 back to 0
    // No index is written before these three bytes, so they land in entry 0 only if the write
    // position really wrapped.
    for (uint8_t v : std::initializer_list<uint8_t>{9, 8, 7}) vga.write_port(0x3C9, v);
    EXPECT_EQ(vga.dac_entry(0, 0), 9);
}

}  // namespace
