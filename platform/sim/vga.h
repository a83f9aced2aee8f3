// The emulated VGA adapter: the registers the programs program, the four planes with their latches,
// the DAC, and the scan-out of a frame. Input Status 1 (0x3DA) is answered by the machine, which owns
// the raster clock.
//
// One file per hardware block: vga.cpp (ports, set-up, inspection), vga_sequencer.cpp,
// vga_graphics.cpp, vga_crtc.cpp, vga_dac.cpp, vga_memory.cpp (planes and latches), vga_scan_out.cpp.
#pragma once

#include <stdint.h>

#include <array>
#include <span>

#include "platform/sim/frame.h"

namespace sim {

class Vga {
public:
    static constexpr int PLANES = 4;
    static constexpr int PLANE_SIZE = 65536;
    static constexpr int SEQ_REGISTERS = 5;
    static constexpr int GC_REGISTERS = 9;
    static constexpr int CRTC_REGISTERS = 25;

    Vga();

    uint8_t read_port(uint16_t port);
    void write_port(uint16_t port, uint8_t value);

    // CPU access to segment 0xA000.
    uint8_t read_memory(uint16_t offset);
    void write_memory(uint16_t offset, uint8_t value);

    // The state a host leaves after BIOS mode 13h and unchaining it: planar 320x200 in 256 colours,
    // byte addressing, 80-byte rows, start address 0, all planes zero. The DAC keeps its entries.
    void set_unchained_mode();

    // At the start of each vertical retrace the start address written before it takes effect.
    void retrace_start();
    // The 320x200 picture from the latched start address, through the DAC as it stands now.
    // Leaves frame.number to the caller, who knows the frame.
    void scan_out(Frame& frame) const;

    // Inspection, for tests, dumps and the recorder.
    std::span<const uint8_t> plane(int index) const;
    std::span<uint8_t> plane_mut(int index);
    uint8_t latch(int plane) const;
    uint8_t dac_entry(int index, int component) const;  // 6-bit value
    uint16_t latched_start_address() const;
    // Registers the block does not have read as 0.
    uint8_t sequencer_reg(uint8_t index) const;
    uint8_t graphics_reg(uint8_t index) const;
    uint8_t crtc_reg(uint8_t index) const;

private:
    // One register file behind an index port and a data port.
    template <int N>
    struct RegisterFile {
        std::array<uint8_t, N> regs{};
        uint8_t index = 0;
        bool selects_register() const { return index < N; }
        uint8_t get(uint8_t i) const { return i < N ? regs[i] : 0; }
    };

    // The DAC has one address register for reading and writing; a mode flag says which way it was
    // last set, and a component counter which of red, green, blue the next data byte is.
    struct Dac {
        enum class Mode : uint8_t { Write, Read };
        std::array<uint8_t, 768> entries{};
        uint8_t address = 0;
        Mode mode = Mode::Write;
        uint8_t component = 0;
        std::array<uint8_t, 3> incoming{};  // a write lands in the entry only with its third byte
        uint8_t pel_mask = 0xFF;
    };

    uint8_t read_sequencer() const;
    void write_sequencer(uint8_t value);
    uint8_t read_graphics() const;
    void write_graphics(uint8_t value);
    uint8_t read_crtc() const;
    void write_crtc(uint8_t value);
    uint8_t read_dac(uint16_t port);
    void write_dac(uint16_t port, uint8_t value);

    uint8_t read_compare() const;
    uint8_t combine(int plane, uint8_t data, uint8_t bit_mask) const;

    std::array<std::array<uint8_t, PLANE_SIZE>, PLANES> planes_{};
    std::array<uint8_t, PLANES> latches_{};
    RegisterFile<SEQ_REGISTERS> seq_;
    RegisterFile<GC_REGISTERS> gc_;
    RegisterFile<CRTC_REGISTERS> crtc_;
    Dac dac_;
    uint16_t latched_start_ = 0;
};

}  // namespace sim
