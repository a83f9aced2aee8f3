// The Graphics Controller registers (index 0x3CE, data 0x3CF). How they shape a CPU read or write
// of video memory is in vga_memory.cpp; every write decodes them anew (vga_access_path.cpp).
#include "platform/sim/vga.h"
#include "platform/sim/vga_registers.h"
#include "platform/sim/vga_unemulated.h"

namespace sim {

using namespace vga;

uint8_t Vga::read_graphics() const { return gc_.selects_register() ? gc_.regs[gc_.index] : OPEN_BUS; }

void Vga::write_graphics(uint8_t value) {
    if (!gc_.selects_register()) return;
    uint8_t stored = value;
    switch (gc_.index) {
    case GC_SET_RESET:         // bits 0-3: the colour write modes 0 and 3 put into each plane
    case GC_ENABLE_SET_RESET:  // bits 0-3: planes that take Set/Reset instead of CPU data (mode 0)
    case GC_COLOR_COMPARE:     // bits 0-3: the colour read mode 1 looks for
    case GC_COLOR_DONT_CARE:   // bits 0-3: planes that take part in the colour compare
        stored = value & 0x0F;
        break;
    case GC_DATA_ROTATE:  // bits 0-2 rotate count, bits 3-4 logical operation with the latches
        stored = value & 0x1F;
        break;
    case GC_READ_MAP_SELECT:  // bits 0-1: the plane read mode 0 returns
        stored = value & 0x03;
        break;
    case GC_MODE:  // bits 0-1 write mode, bit 3 read mode, bits 4-6 shift modes; read back whole
    case GC_MISC:  // graphics mode, odd/even chaining, memory map (only 0x05: 64 KB at 0xA000)
        refuse_unemulated(Block::Graphics, gc_.index, stored, PORT_GC_DATA);
        break;
    case GC_BIT_MASK:  // bit n set: pixel n of each plane comes from the data, clear: from the latch
        break;
    }
    gc_.regs[gc_.index] = stored;
    decode_access_path();
}

}  // namespace sim
