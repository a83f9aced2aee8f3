// Index and data ports of the Sequencer, Graphics Controller and CRTC, and the host's mode.
#include <ostream>
#include <vector>

#include "platform/sim/fault.h"
#include "tests/vga/vga_fixture.h"

namespace {

using vga_registers = VgaFixture;

TEST_F(vga_registers, IndexPortsReadBackTheIndex) {
    for (uint16_t port : std::initializer_list<uint16_t>{0x3C4, 0x3CE, 0x3D4}) {
        for (uint8_t index : std::initializer_list<uint8_t>{0x00, 0x02, 0x05, 0x13, 0x1F}) {
            vga.write_port(port, index);
            EXPECT_EQ(vga.read_port(port), index) << std::hex << "port " << port;
        }
    }
}

struct Readback {
    uint16_t index_port;
    uint8_t index;
    uint8_t written;
    uint8_t read;
};

void PrintTo(const Readback& r, std::ostream* os) {
    *os << std::hex << "port " << r.index_port << " index " << int{r.index} << " value " << int{r.written};
}

class vga_register_readback : public VgaFixture, public ::testing::WithParamInterface<Readback> {};

TEST_P(vga_register_readback, DataPortGivesBackTheRegister) {
    const Readback r = GetParam();
    // The Attribute Controller takes index and data through one port and reads through the next.
    const bool attribute = r.index_port == 0x3C0;
    const auto data_port = static_cast<uint16_t>(attribute ? 0x3C0 : r.index_port + 1);
    vga.write_port(r.index_port, r.index);
    vga.write_port(data_port, r.written);
    vga.write_port(r.index_port, attribute ? 0x20 : 0x00);  // another register in between
    if (attribute) vga.status_read();
    vga.write_port(r.index_port, r.index);
    EXPECT_EQ(vga.read_port(static_cast<uint16_t>(r.index_port + 1)), r.read);
}

INSTANTIATE_TEST_SUITE_P(Registers, vga_register_readback,
                         ::testing::Values(Readback{0x3C4, 0x02, 0x0B, 0x0B},   // Map Mask
                                           Readback{0x3C4, 0x02, 0xF3, 0x03},   // only 4 planes
                                           Readback{0x3C4, 0x04, 0x07, 0x06},   // Memory Mode
                                           Readback{0x3CE, 0x05, 0x4B, 0x4B},   // Mode, as written
                                           Readback{0x3CE, 0x05, 0x41, 0x41},
                                           Readback{0x3CE, 0x08, 0x00, 0x00},   // Bit Mask
                                           Readback{0x3CE, 0x04, 0x03, 0x03},   // Read Map Select
                                           Readback{0x3CE, 0x00, 0x0F, 0x0F},   // Set/Reset
                                           Readback{0x3CE, 0x03, 0x18, 0x18},   // Data Rotate
                                           Readback{0x3D4, 0x0C, 0x40, 0x40},   // Start Address High
                                           Readback{0x3D4, 0x0D, 0x10, 0x10},   // Start Address Low
                                           Readback{0x3D4, 0x13, 0x29, 0x29},   // Offset
                                           Readback{0x3D4, 0x14, 0x1F, 0x1F},   // Underline
                                           Readback{0x3D4, 0x0A, 0x2D, 0x2D},   // Cursor Start
                                           Readback{0x3C0, 0x30, 0x41, 0x41})); // Attribute Mode

TEST_F(vga_registers, TimingRegistersAreWriteProtectedLikeAfterAModeSet) {
    crtc(0x00, 0x12);  // ignored, so no timing changes and nothing is refused
    EXPECT_EQ(crtc_in(0x00), 0x5F);
    crtc(0x07, 0x10);  // only the line compare bit 8 gets through, here unchanged
    EXPECT_EQ(crtc_in(0x07), 0x1F);
    EXPECT_THROW(crtc(0x07, 0x00), sim::MachineFault);  // clearing it would move the line compare
    crtc(0x11, 0x0E);  // protect off
    crtc(0x00, 0x5F);  // the same timing again is fine
    EXPECT_EQ(crtc_in(0x00), 0x5F);
    EXPECT_THROW(crtc(0x00, 0x12), sim::MachineFault);  // other timing is refused once it would apply
    crtc(0x13, 0x29);  // never protected
    EXPECT_EQ(crtc_in(0x13), 0x29);
}

TEST_F(vga_registers, AttributeFlipFlopAlternatesAndAStatusReadResetsIt) {
    vga.write_port(0x3C0, 0x30);  // index: Mode Control, screen on
    vga.write_port(0x3C0, 0x41);  // data
    EXPECT_EQ(vga.read_port(0x3C0), 0x30);
    vga.write_port(0x3C0, 0x32);  // the next write is an index again: Color Plane Enable
    EXPECT_EQ(vga.read_port(0x3C1), 0x0F);
    vga.status_read();            // half-way, back to the index
    vga.write_port(0x3C0, 0x25);
    EXPECT_EQ(vga.read_port(0x3C1), 0x05);  // palette register 5 of the identity
    EXPECT_EQ(vga.attribute_reg(0x10), 0x41);
}

TEST_F(vga_registers, UnchainedModeIsTheStateTheHostLeaves) {
    // Dirty everything a program could have changed, then set the mode again.
    seq(0x02, 0x03);
    gc(0x05, 0x49);
    gc(0x08, 0x00);
    crtc(0x0C, 0x40);
    crtc(0x0D, 0x10);
    crtc(0x13, 0x29);
    vga.retrace_start();
    poke(0x4321, 1, 2, 3, 4);
    (void)vga.read_memory(0x4321);

    vga.set_unchained_mode();

    EXPECT_EQ(vga.sequencer_reg(0x02), 0x0F);
    EXPECT_EQ(vga.sequencer_reg(0x04), 0x06);
    EXPECT_EQ(vga.graphics_reg(0x05), 0x40);
    EXPECT_EQ(vga.graphics_reg(0x06), 0x05);
    EXPECT_EQ(vga.graphics_reg(0x08), 0xFF);
    EXPECT_EQ(vga.crtc_reg(0x13), 0x28);
    EXPECT_EQ(vga.crtc_reg(0x14), 0x00);
    EXPECT_EQ(vga.crtc_reg(0x17), 0xE3);
    EXPECT_EQ(vga.crtc_reg(0x0C), 0x00);
    EXPECT_EQ(vga.crtc_reg(0x0D), 0x00);
    EXPECT_EQ(vga.latched_start_address(), 0);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(vga.latch(p), 0);
        const auto plane = vga.plane(p);
        EXPECT_EQ(std::vector<uint8_t>(plane.begin(), plane.end()), std::vector<uint8_t>(65536, 0)) << "plane " << p;
    }
}

TEST_F(vga_registers, RegistersBeyondABlockAreIgnored) {
    gc(0x09, 0x77);
    EXPECT_EQ(vga.graphics_reg(0x09), 0);
    for (uint8_t i = 0; i < 9; ++i) EXPECT_NE(vga.graphics_reg(i), 0x77) << int{i};
    seq(0x05, 0x77);
    for (uint8_t i = 0; i < 5; ++i) EXPECT_NE(vga.sequencer_reg(i), 0x77) << int{i};
}

}  // namespace
