// The Sequencer (index 0x3C4, data 0x3C5). Of its registers only the Map Mask changes what the
// model does; the others are kept so that a program reads back what was written, and refused when
// they leave the unchained mode (vga_unemulated.cpp).
#include "platform/sim/vga.h"
#include "platform/sim/vga_registers.h"
#include "platform/sim/vga_unemulated.h"

namespace sim {

using namespace vga;

uint8_t Vga::read_sequencer() const { return seq_.selects_register() ? seq_.regs[seq_.index] : OPEN_BUS; }

void Vga::write_sequencer(uint8_t value) {
    if (!seq_.selects_register()) return;
    switch (seq_.index) {
    case SEQ_CLOCKING_MODE:  // 8/9-dot characters, dot clock halving, screen off (bit 5)
        refuse_unemulated(Block::Sequencer, seq_.index, value, PORT_SEQ_DATA);
        seq_.regs[seq_.index] = value;
        break;
    case SEQ_RESET:          // bits 0-1: asynchronous and synchronous reset
    case SEQ_CHARACTER_MAP:  // text-mode font selection
        seq_.regs[seq_.index] = value;
        break;
    case SEQ_MAP_MASK: write_map_mask(value); break;
    case SEQ_MEMORY_MODE:  // bit 1 extended memory, bit 2 odd/even off, bit 3 Chain 4
        // Only the unchained layout is emulated, where every plane is addressed byte by byte.
        refuse_unemulated(Block::Sequencer, seq_.index, value, PORT_SEQ_DATA);
        seq_.regs[seq_.index] = value & 0x0E;
        break;
    }
}

}  // namespace sim
