// The CRT Controller (index 0x3D4, data 0x3D5): timing registers kept as written (and refused when
// they leave the 70 Hz mode's, vga_unemulated.cpp), the start address the scan-out latches at each
// vertical retrace, and the row width.
#include "platform/sim/vga.h"
#include "platform/sim/vga_registers.h"
#include "platform/sim/vga_unemulated.h"

namespace sim {

using namespace vga;

uint8_t Vga::read_crtc() const { return crtc_.selects_register() ? crtc_.regs[crtc_.index] : OPEN_BUS; }

void Vga::write_crtc(uint8_t value) {
    if (!crtc_.selects_register()) return;
    const uint8_t i = crtc_.index;
    // With the protect bit set the timing registers ignore writes, all but one bit of Overflow,
    // which is how BIOS mode sets keep their timing safe from programs.
    if (i <= CRTC_LAST_PROTECTED && VerticalRetraceEnd{crtc_.regs[CRTC_VERTICAL_RETRACE_END]}.protects_timing()) {
        if (i == CRTC_OVERFLOW) {
            const uint8_t stored = static_cast<uint8_t>((crtc_.regs[i] & ~OVERFLOW_LINE_COMPARE_8) |
                                                        (value & OVERFLOW_LINE_COMPARE_8));
            refuse_unemulated(Block::Crtc, i, stored, PORT_CRTC_DATA);
            crtc_.regs[i] = stored;
        }
        return;
    }
    switch (i) {
    case CRTC_START_ADDRESS_HIGH:  // bits 8-15 of the first address scanned out; latched at retrace
    case CRTC_START_ADDRESS_LOW:   // bits 0-7 of it
    case CRTC_OFFSET:              // row width: Offset * 2 bytes in byte mode
        crtc_.regs[i] = value;
        break;
    case CRTC_MAX_SCAN_LINE:       // bit 7 double scan, bits 0-4 lines per row minus one (only 0x41)
    case CRTC_UNDERLINE_LOCATION:  // bit 6 double-word addressing (only 0 once unchained)
    case CRTC_MODE_CONTROL:        // bit 6 byte mode (only 0xE3 once unchained)
    default:                       // the timing, cursor and line-compare registers
        refuse_unemulated(Block::Crtc, i, value, PORT_CRTC_DATA);
        crtc_.regs[i] = value;
        break;
    }
}

// The hardware loads its address counter from the start address registers once a frame, so a
// start address written during the display shows from the next frame on, never halfway.
void Vga::latch_start_address(StartLatch moment) {
    if (start_latch_ != moment) return;
    latched_start_ = static_cast<uint16_t>(crtc_.regs[CRTC_START_ADDRESS_HIGH] << 8 |
                                           crtc_.regs[CRTC_START_ADDRESS_LOW]);
}

}  // namespace sim
