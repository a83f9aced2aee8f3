// What the monitor shows: rows of the planes from the latched start address, through the DAC.
#include "platform/sim/vga.h"

#include <bit>
#include <cstring>

#include "platform/sim/vga_registers.h"

namespace sim {

using namespace vga;

namespace {
// The monitor sees 6-bit DAC levels; the top bits repeat into the low ones so 63 becomes 255.
uint8_t widen(uint8_t v) { return static_cast<uint8_t>(v << 2 | v >> 4); }
}  // namespace

void Vga::scan_out(Frame& frame) const {
    // Byte mode, as the unchained host mode leaves it: each byte address holds four pixels, one per
    // plane, and a row is Offset * 2 addresses long. The address counter is 16 bits and wraps.
    // Address by address, so each plane is read in order and each address gives its four pixels.
    const unsigned row_bytes = crtc_.regs[CRTC_OFFSET] * 2u;
    constexpr unsigned ADDRESSES = FRAME_WIDTH / 4;
    const uint8_t mask = dac_.pel_mask;
    for (int y = 0; y < FRAME_HEIGHT; ++y) {
        const unsigned row = latched_start_ + static_cast<unsigned>(y) * row_bytes;
        uint8_t* out = &frame.pixels[static_cast<size_t>(y) * FRAME_WIDTH];
        const unsigned first = row & 0xFFFFu;
        if constexpr (std::endian::native == std::endian::little) {
            if (first + ADDRESSES <= PLANE_SIZE) {  // the row does not wrap: four pixels a word
                // Gathered in a buffer of our own, which nothing else can alias, so that the
                // compiler interleaves the planes many addresses at a time.
                const uint8_t* p0 = planes_[0].data() + first;
                const uint8_t* p1 = planes_[1].data() + first;
                const uint8_t* p2 = planes_[2].data() + first;
                const uint8_t* p3 = planes_[3].data() + first;
                const uint32_t mask4 = mask * 0x01010101u;
                std::array<uint32_t, ADDRESSES> line;
                for (unsigned a = 0; a < ADDRESSES; ++a)
                    line[a] = (uint32_t{p0[a]} | uint32_t{p1[a]} << 8 | uint32_t{p2[a]} << 16 | uint32_t{p3[a]} << 24) & mask4;
                std::memcpy(out, line.data(), sizeof line);
                continue;
            }
        }
        for (unsigned a = 0; a < ADDRESSES; ++a) {
            const uint16_t address = static_cast<uint16_t>(row + a);
            out[4 * a + 0] = planes_[0][address] & mask;
            out[4 * a + 1] = planes_[1][address] & mask;
            out[4 * a + 2] = planes_[2][address] & mask;
            out[4 * a + 3] = planes_[3][address] & mask;
        }
    }
    for (size_t i = 0; i < frame.palette.size(); ++i) frame.palette[i] = widen(dac_.entries[i]);
}

}  // namespace sim
