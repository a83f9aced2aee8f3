// The Attribute Controller (0x3C0 for index and data in turn, 0x3C1 to read): the palette
// registers and the mode, border and panning between the planes and the DAC. The model passes the
// planes' bytes straight to the DAC, as the unchained 256-colour mode does, so it keeps these
// registers only to refuse values that would make a card show something else.
#include "platform/sim/vga.h"
#include "platform/sim/vga_registers.h"
#include "platform/sim/vga_unemulated.h"

namespace sim {

using namespace vga;

uint8_t Vga::read_attribute(uint16_t port) const {
    if (port == PORT_ATTRIBUTE) return attribute_.index;
    const uint8_t i = attribute_.index & ATTR_INDEX_MASK;
    return i < ATTRIBUTE_REGISTERS ? attribute_.regs[i] : OPEN_BUS;
}

void Vga::write_attribute(uint8_t value) {
    attribute_.expects_data = !attribute_.expects_data;
    if (attribute_.expects_data) {  // the index, with the screen-on bit
        refuse_attribute_index(value, PORT_ATTRIBUTE);
        attribute_.index = value;
        return;
    }
    const uint8_t i = attribute_.index & ATTR_INDEX_MASK;
    if (i >= ATTRIBUTE_REGISTERS) return;
    refuse_unemulated(Block::Attribute, i, value, PORT_ATTRIBUTE);
    attribute_.regs[i] = value;
}

uint8_t Vga::attribute_reg(uint8_t index) const { return index < ATTRIBUTE_REGISTERS ? attribute_.regs[index] : 0; }

}  // namespace sim
