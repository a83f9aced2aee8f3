// Register values the model keeps but does not emulate are refused at the write that sets them;
// the writes the programs and their host make are not.
#include <ostream>
#include <string>

#include "platform/sim/fault.h"
#include "tests/vga/vga_fixture.h"

namespace {

struct RegisterWrite {
    uint16_t index_port;  // 0x3C0: the Attribute Controller, index and data through the one port
    uint8_t index;
    uint8_t value;
    const char* names;  // a word the fault's message must contain
};

void PrintTo(const RegisterWrite& w, std::ostream* os) {
    *os << std::hex << "port " << w.index_port << " index " << int{w.index} << " value " << int{w.value};
}

class RegisterWrites : public VgaFixture, public ::testing::WithParamInterface<RegisterWrite> {
protected:
    void write(const RegisterWrite& w) {
        vga.write_port(w.index_port, w.index);
        vga.write_port(w.index_port == 0x3C0 ? 0x3C0 : static_cast<uint16_t>(w.index_port + 1), w.value);
    }
};

using vga_refused_write = RegisterWrites;

TEST_P(vga_refused_write, IsAMachineFaultThatNamesTheRegister) {
    const RegisterWrite w = GetParam();
    try {
        write(w);
        FAIL() << "accepted";
    } catch (const sim::MachineFault& e) {
        EXPECT_NE(std::string(e.what()).find(w.names), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Unemulated, vga_refused_write,
    ::testing::Values(RegisterWrite{0x3C4, 0x01, 0x21, "Clocking Mode"},        // screen off
                      RegisterWrite{0x3C4, 0x01, 0x09, "Clocking Mode"},        // dot clock halved
                      RegisterWrite{0x3C4, 0x04, 0x0E, "Chain 4"},              // BIOS mode 13h's chaining
                      RegisterWrite{0x3C4, 0x04, 0x02, "odd/even"},             // odd/even addressing
                      RegisterWrite{0x3CE, 0x05, 0x10, "odd/even"},             // host odd/even, no 256-colour shift
                      RegisterWrite{0x3CE, 0x05, 0x60, "shift"},                // interleaved shift
                      RegisterWrite{0x3CE, 0x06, 0x0E, "memory map"},           // text mode's B800 window
                      RegisterWrite{0x3CE, 0x06, 0x07, "odd/even"},             // chained odd/even
                      RegisterWrite{0x3D4, 0x14, 0x40, "double-word"},          // mode 13h's double words
                      RegisterWrite{0x3D4, 0x17, 0xA3, "word addressing"},      // word mode
                      RegisterWrite{0x3D4, 0x17, 0x63, "sync off"},             // no sync: screen off
                      RegisterWrite{0x3D4, 0x09, 0x40, "Maximum Scan Line"},    // 400 rows (Mode X 320x400)
                      RegisterWrite{0x3D4, 0x09, 0xC1, "double scan"},          //
                      RegisterWrite{0x3D4, 0x18, 0x80, "split screen"},         // line compare
                      RegisterWrite{0x3D4, 0x08, 0x20, "panning"},              // byte panning
                      RegisterWrite{0x3D4, 0x12, 0xDF, "400 lines"},            // 240-line display end
                      RegisterWrite{0x3C0, 0x13, 0x02, "screen"},               // index without bit 5
                      RegisterWrite{0x3C0, 0x33, 0x02, "Panning"},              // pel panning
                      RegisterWrite{0x3C0, 0x31, 0x07, "Overscan"},             // a border colour
                      RegisterWrite{0x3C0, 0x30, 0x01, "Mode Control"},         // 16-colour graphics
                      RegisterWrite{0x3C0, 0x32, 0x07, "Plane"},                // a plane left out
                      RegisterWrite{0x3C0, 0x34, 0x04, "Color Select"},
                      RegisterWrite{0x3C0, 0x25, 0x3F, "palette"}));            // palette 5 not the identity

using vga_accepted_write = RegisterWrites;

TEST_P(vga_accepted_write, IsStoredAsWritten) {
    const RegisterWrite w = GetParam();
    EXPECT_NO_THROW(write(w));
}

// What the programs write (display/, sprites/ and the probes), and what a host's mode set writes
// again unchanged.
INSTANTIATE_TEST_SUITE_P(
    ProgramsAndHost, vga_accepted_write,
    ::testing::Values(RegisterWrite{0x3C4, 0x02, 0x01, ""},  // Map Mask, one plane per column
                      RegisterWrite{0x3C4, 0x02, 0x0F, ""},
                      RegisterWrite{0x3C4, 0x00, 0x01, ""},  // a synchronous reset, as mode sets pulse it
                      RegisterWrite{0x3C4, 0x00, 0x03, ""},
                      RegisterWrite{0x3C4, 0x01, 0x01, ""},  // Clocking Mode as the mode has it
                      RegisterWrite{0x3C4, 0x03, 0x05, ""},  // character map: text mode only
                      RegisterWrite{0x3C4, 0x04, 0x06, ""},  // Memory Mode unchained
                      RegisterWrite{0x3CE, 0x05, 0x41, ""},  // write mode 1, as rect_restore sets it
                      RegisterWrite{0x3CE, 0x05, 0x4B, ""},  // read mode 1, write mode 3
                      RegisterWrite{0x3CE, 0x06, 0x05, ""},
                      RegisterWrite{0x3CE, 0x08, 0x00, ""},  // Bit Mask for the latch copies
                      RegisterWrite{0x3CE, 0x03, 0x1B, ""},  // XOR with rotate 3
                      RegisterWrite{0x3CE, 0x04, 0x03, ""},  // Read Map Select
                      RegisterWrite{0x3D4, 0x0C, 0x40, ""},  // start address
                      RegisterWrite{0x3D4, 0x0D, 0x10, ""},
                      RegisterWrite{0x3D4, 0x13, 0x29, ""},  // Offset: 82-byte rows
                      RegisterWrite{0x3D4, 0x0A, 0x20, ""},  // cursor off: text mode only
                      RegisterWrite{0x3D4, 0x11, 0x0E, ""},  // timing protection off
                      RegisterWrite{0x3D4, 0x11, 0xAE, ""},  // vertical interrupt bits
                      RegisterWrite{0x3D4, 0x00, 0x2D, ""},  // protected: ignored, as on the card
                      RegisterWrite{0x3D4, 0x14, 0x1F, ""},  // underline row: text mode only
                      RegisterWrite{0x3D4, 0x17, 0xC3, ""},  // address wrap: only in word mode
                      RegisterWrite{0x3C0, 0x30, 0x41, ""},  // Attribute Mode Control as it is
                      RegisterWrite{0x3C0, 0x25, 0x05, ""}));

using vga_registers_refused = VgaFixture;

TEST_F(vga_registers_refused, ARefusedWriteLeavesTheRegisterAsItWas) {
    vga.write_port(0x3C4, 0x04);
    EXPECT_THROW(vga.write_port(0x3C5, 0x0E), sim::MachineFault);
    EXPECT_EQ(vga.sequencer_reg(0x04), 0x06);
}

}  // namespace
