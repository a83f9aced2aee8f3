// The emulated VGA adapter: the registers the programs program, the four planes with their latches,
// the DAC, and the scan-out of a frame. Input Status 1 (0x3DA) is answered by the machine, which owns
// the raster clock.
#pragma once

#include <stdint.h>

#include <array>
#include <span>

#include "platform/sim/frame.h"

namespace sim {

class Vga {
public:
    Vga();

    uint8_t read_port(uint16_t port);
    void write_port(uint16_t port, uint8_t value);

    // CPU access to segment 0xA000.
    uint8_t read_memory(uint16_t offset);
    void write_memory(uint16_t offset, uint8_t value);

    // At the start of each vertical retrace the start address written before it takes effect.
    void retrace_start();
    // The 320x200 picture from the latched start address, through the DAC as it stands now.
    void scan_out(Frame& frame) const;

    // Inspection, for tests, dumps and the recorder.
    std::span<const uint8_t> plane(int index) const;
    std::span<uint8_t> plane_mut(int index);
    uint8_t dac_entry(int index, int component) const;  // 6-bit value
    uint16_t latched_start_address() const;
    uint8_t sequencer_reg(uint8_t index) const;
    uint8_t graphics_reg(uint8_t index) const;
    uint8_t crtc_reg(uint8_t index) const;

private:
    struct State;
    std::array<std::array<uint8_t, 65536>, 4> planes_{};
    std::array<uint8_t, 4> latches_{};
    std::array<uint8_t, 8> seq_{};
    std::array<uint8_t, 9> gc_{};
    std::array<uint8_t, 25> crtc_{};
    uint8_t seq_index_ = 0, gc_index_ = 0, crtc_index_ = 0;
    std::array<uint8_t, 768> dac_{};
    uint16_t dac_write_index_ = 0;  // byte position: entry * 3 + component
    uint16_t dac_read_index_ = 0;
    uint16_t latched_start_ = 0;
};

}  // namespace sim
