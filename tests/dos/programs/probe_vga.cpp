/*
 * Reads adapter registers back through their index and data ports, appending the values to the
 * readings in call order, and fills the planes with bytes computed from their position.
 */
#include "tests/dos/programs/probe_vga.h"

namespace {

constexpr uint16_t SEQ_INDEX = 0x3C4;
constexpr uint16_t GC_INDEX = 0x3CE;
constexpr uint16_t CRTC_INDEX = 0x3D4;
constexpr uint16_t DAC_READ_INDEX = 0x3C7;
constexpr uint16_t DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t DAC_DATA = 0x3C9;
constexpr uint8_t MAP_MASK = 0x02;
constexpr uint8_t GC_MODE = 0x05;
constexpr uint8_t GC_BIT_MASK = 0x08;

uint8_t indexed_read(uint16_t port, uint8_t index) {
    port_out8(port, index);
    return port_in8(static_cast<uint16_t>(port + 1));
}

}  // namespace

void probe_record_registers(ProbeReadings& r) {
    probe_record(r, indexed_read(GC_INDEX, GC_BIT_MASK));
    probe_record(r, indexed_read(GC_INDEX, GC_MODE));
    probe_record(r, indexed_read(SEQ_INDEX, MAP_MASK));
}

void probe_record_crtc(ProbeReadings& r, uint8_t index) { probe_record(r, indexed_read(CRTC_INDEX, index)); }

void probe_record_dac(ProbeReadings& r) {
    port_out8(DAC_READ_INDEX, 0);
    probe_record(r, port_in8(DAC_READ_INDEX));
    // 256 entries of three colour bytes; the DAC moves on to the next entry by itself after every
    // third read.
    for (uint16_t i = 0; i < 768; ++i) probe_record(r, port_in8(DAC_DATA));
    probe_record(r, port_in8(DAC_WRITE_INDEX));
}

void probe_fill_planes(uint16_t first, uint32_t end, uint8_t seed) {
    for (int plane = 0; plane < 4; ++plane) {
        // The index goes in the low byte and the data in the high one: plane 2 gives 0x0402.
        port_out16(SEQ_INDEX, static_cast<uint16_t>((1 << plane) << 8 | MAP_MASK));
        // The counter has 32 bits so that it can reach an end of 0x10000; with 16 it would wrap to
        // 0 and never stop.
        for (uint32_t o = first; o < end; ++o)
            vga_write8(static_cast<uint16_t>(o), probe_fill_byte(plane, o, seed));
    }
    port_out16(SEQ_INDEX, static_cast<uint16_t>(0x0F << 8 | MAP_MASK));
}
