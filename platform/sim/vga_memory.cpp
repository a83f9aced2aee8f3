// Video memory as the CPU sees it through the Graphics Controller: four planes behind one address,
// the four latches that every read loads, the read modes that pick what the CPU gets back, and the
// write modes that decide what each enabled plane receives. The common cases are inline in vga.h.
#include "platform/sim/vga.h"
#include "platform/sim/vga_registers.h"

namespace sim {

using namespace vga;

namespace {
uint8_t rotate_right(uint8_t v, unsigned n) {
    return n == 0 ? v : static_cast<uint8_t>(v >> n | v << (8 - n));
}
}  // namespace

// Read mode 1: a bit is 1 where the pixel's colour, over the planes that Color Don't Care keeps,
// equals Color Compare.
uint8_t Vga::read_compare() const {
    const uint8_t compare = gc_.regs[GC_COLOR_COMPARE];
    const uint8_t care = gc_.regs[GC_COLOR_DONT_CARE];
    uint8_t differs = 0;
    for (int p = 0; p < PLANES; ++p)
        if ((care >> p & 1) != 0) differs |= static_cast<uint8_t>(latch_of(p) ^ expand_bit(compare, p));
    return static_cast<uint8_t>(~differs);
}

// The ALU and the Bit Mask: the data is combined with the plane's latch by the logical
// operation, and only the bits the mask selects take the result; the others keep the latch.
uint8_t Vga::combine(int plane, uint8_t data, uint8_t bit_mask) const {
    const uint8_t latch = latch_of(plane);
    uint8_t result = data;
    switch (DataRotate{gc_.regs[GC_DATA_ROTATE]}.op()) {
    case LogicalOp::Replace: break;
    case LogicalOp::And: result = data & latch; break;
    case LogicalOp::Or: result = data | latch; break;
    case LogicalOp::Xor: result = data ^ latch; break;
    }
    return static_cast<uint8_t>((result & bit_mask) | (latch & ~bit_mask));
}

// The whole Graphics Controller, for the writes that vga_access_path.cpp found no shortcut for.
void Vga::write_general(uint16_t offset, uint8_t value) {
    const MapMask map_mask{seq_.regs[SEQ_MAP_MASK]};
    const unsigned write_mode = GcMode{gc_.regs[GC_MODE]}.write_mode();
    const uint8_t set_reset = gc_.regs[GC_SET_RESET];
    const uint8_t enable_set_reset = gc_.regs[GC_ENABLE_SET_RESET];
    const uint8_t bit_mask = gc_.regs[GC_BIT_MASK];
    const uint8_t rotated = rotate_right(value, DataRotate{gc_.regs[GC_DATA_ROTATE]}.rotate_count());

    for (int p = 0; p < PLANES; ++p) {
        if (!map_mask.enables(p)) continue;
        uint8_t cell = 0;
        switch (write_mode) {
        case 0:  // rotated CPU byte, or Set/Reset in the planes Enable Set/Reset picks; ALU; Bit Mask
            cell = combine(p, (enable_set_reset >> p & 1) != 0 ? expand_bit(set_reset, p) : rotated, bit_mask);
            break;
        case 1:  // the latches as they are: one read and one write copy four pixels
            cell = latch_of(p);
            break;
        case 2:  // CPU bit p is the colour bit of plane p for all eight pixels; ALU; Bit Mask
            cell = combine(p, expand_bit(value, p), bit_mask);
            break;
        case 3:  // Set/Reset is the colour; the rotated CPU byte, ANDed with Bit Mask, is the mask
            cell = combine(p, expand_bit(set_reset, p), static_cast<uint8_t>(rotated & bit_mask));
            break;
        }
        this->cell(static_cast<uint32_t>(p), offset) = cell;
    }
}

}  // namespace sim
