// The DAC: 256 entries of three 6-bit values, reached through one address register that 0x3C8 sets
// for writing and 0x3C7 for reading; 0x3C9 moves the data, three bytes an entry, and the address
// moves on after every third byte.
#include "platform/sim/vga.h"
#include "platform/sim/vga_registers.h"

namespace sim {

using namespace vga;

namespace {
constexpr uint8_t DAC_VALUE_MASK = 0x3F;
constexpr uint8_t DAC_STATE_READING = 0x03;
constexpr uint8_t DAC_STATE_WRITING = 0x00;
}  // namespace

uint8_t Vga::read_dac(uint16_t port) {
    switch (port) {
    case PORT_DAC_PEL_MASK: return dac_.pel_mask;  // ANDed with every pixel before the lookup
    case PORT_DAC_READ_INDEX:  // DAC state: which way the address was last set
        return dac_.mode == Dac::Mode::Read ? DAC_STATE_READING : DAC_STATE_WRITING;
    case PORT_DAC_WRITE_INDEX:  // the address register
        // Reading, the DAC has already fetched the entry the next data byte comes from and moved
        // its address on past it; writing, the address is the entry the next bytes go to.
        return dac_.mode == Dac::Mode::Read ? static_cast<uint8_t>(dac_.address + 1) : dac_.address;
    case PORT_DAC_DATA: {  // red, green, blue of the addressed entry, then the next entry
        const uint8_t v = dac_.entries[dac_.address * 3u + dac_.component];
        if (++dac_.component == 3) {
            dac_.component = 0;
            ++dac_.address;
        }
        return v;
    }
    default: return OPEN_BUS;
    }
}

void Vga::write_dac(uint16_t port, uint8_t value) {
    switch (port) {
    case PORT_DAC_PEL_MASK:
        dac_.pel_mask = value;
        if (beam_.following)
            if (BeamBand* b = beam_band_for_write()) b->pel_mask = value;
        break;
    case PORT_DAC_READ_INDEX:  // address for reading; starts a new entry
        dac_.address = value;
        dac_.mode = Dac::Mode::Read;
        dac_.component = 0;
        break;
    case PORT_DAC_WRITE_INDEX:  // address for writing; a half-written entry is dropped
        dac_.address = value;
        dac_.mode = Dac::Mode::Write;
        dac_.component = 0;
        break;
    case PORT_DAC_DATA:  // collected until the third byte, then the whole entry changes at once
        dac_.incoming[dac_.component] = value & DAC_VALUE_MASK;
        if (++dac_.component == 3) {
            dac_.component = 0;
            for (unsigned c = 0; c < 3; ++c) dac_.entries[dac_.address * 3u + c] = dac_.incoming[c];
            if (beam_.following)
                if (BeamBand* b = beam_band_for_write())
                    for (unsigned c = 0; c < 3; ++c) b->entries[dac_.address * 3u + c] = dac_.incoming[c];
            ++dac_.address;
        }
        break;
    default: break;
    }
}

}  // namespace sim
