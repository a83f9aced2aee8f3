// The adapter as a whole: which block answers which port, the mode a host sets up, inspection.
#include "platform/sim/vga.h"

#include <stdexcept>

#include "platform/sim/vga_registers.h"

namespace sim {

using namespace vga;

Vga::Vga() { decode_access_path(); }

Vga::Vga(uint8_t*& shortcut_slot) : shortcut_(&shortcut_slot) { decode_access_path(); }

uint8_t Vga::read_port(uint16_t port) {
    switch (port) {
    case PORT_SEQ_INDEX: return seq_.index;
    case PORT_SEQ_DATA: return read_sequencer();
    case PORT_GC_INDEX: return gc_.index;
    case PORT_GC_DATA: return read_graphics();
    case PORT_CRTC_INDEX: return crtc_.index;
    case PORT_CRTC_DATA: return read_crtc();
    case PORT_DAC_PEL_MASK:
    case PORT_DAC_READ_INDEX:
    case PORT_DAC_WRITE_INDEX:
    case PORT_DAC_DATA: return read_dac(port);
    case PORT_ATTRIBUTE:
    case PORT_ATTRIBUTE_READ: return read_attribute(port);
    default: return OPEN_BUS;
    }
}

void Vga::write_other_port(uint16_t port, uint8_t value) {
    switch (port) {
    case PORT_SEQ_INDEX: seq_.index = value; break;
    case PORT_SEQ_DATA: write_sequencer(value); break;
    case PORT_GC_INDEX: gc_.index = value; break;
    case PORT_GC_DATA: write_graphics(value); break;
    case PORT_CRTC_INDEX: crtc_.index = value; break;
    case PORT_CRTC_DATA: write_crtc(value); break;
    case PORT_DAC_PEL_MASK:
    case PORT_DAC_READ_INDEX:
    case PORT_DAC_WRITE_INDEX:
    case PORT_DAC_DATA: write_dac(port, value); break;
    case PORT_ATTRIBUTE: write_attribute(value); break;
    default: break;  // ports of blocks the programs never program
    }
}

void Vga::set_unchained_mode() {
    // BIOS mode 13h, then the two changes that unchain it: Memory Mode without Chain 4 and the
    // CRTC counting bytes instead of double words.
    seq_.regs = {0x03, 0x01, 0x0F, 0x00, 0x06};
    gc_.regs = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF};
    crtc_.regs = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
                  0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x00, 0x96, 0xB9, 0xE3, 0xFF};
    // The Attribute Controller passes the planes' byte to the DAC: identity palette, 256-colour
    // mode, all planes, no border, no panning; the screen on.
    for (uint8_t i = 0; i <= ATTR_PALETTE_LAST; ++i) attribute_.regs[i] = i;
    attribute_.regs[ATTR_MODE_CONTROL] = 0x41;
    attribute_.regs[ATTR_OVERSCAN] = 0x00;
    attribute_.regs[ATTR_COLOR_PLANE_ENABLE] = 0x0F;
    attribute_.regs[ATTR_PEL_PANNING] = 0x00;
    attribute_.regs[ATTR_COLOR_SELECT] = 0x00;
    attribute_.index = ATTR_INDEX_SCREEN_ON;
    attribute_.expects_data = false;
    ++direct_changes_;
    latched_start_ = 0;
    latches_ = 0;
    planes_.fill(0);
    dac_.pel_mask = 0xFF;
    decode_access_path();
}

Vga::PlaneView<const uint8_t> Vga::plane(int index) const {
    if (index < 0 || index >= PLANES) throw std::out_of_range("Vga::plane: no such plane");
    return PlaneView<const uint8_t>(&planes_[static_cast<size_t>(index)]);
}
Vga::PlaneView<uint8_t> Vga::plane_mut(int index) {
    if (index < 0 || index >= PLANES) throw std::out_of_range("Vga::plane_mut: no such plane");
    ++direct_changes_;
    return PlaneView<uint8_t>(&planes_[static_cast<size_t>(index)]);
}
uint8_t Vga::latch(int plane) const {
    if (plane < 0 || plane >= PLANES) throw std::out_of_range("Vga::latch: no such plane");
    return latch_of(plane);
}

uint8_t Vga::dac_entry(int index, int component) const {
    return dac_.entries.at(static_cast<size_t>(index * 3 + component));
}

uint16_t Vga::latched_start_address() const { return latched_start_; }
uint8_t Vga::sequencer_reg(uint8_t index) const { return seq_.get(index); }
uint8_t Vga::graphics_reg(uint8_t index) const { return gc_.get(index); }
uint8_t Vga::crtc_reg(uint8_t index) const { return crtc_.get(index); }

}  // namespace sim
