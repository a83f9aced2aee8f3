// The adapter reads and pattern fills that the probe scenarios share. They go through the seam only.
#pragma once

#include <stdint.h>

#include "platform/platform.h"
#include "tests/dos/programs/probe_readings.h"

// Map Mask, Graphics Controller Bit Mask and Mode: what every display and sprite operation must
// leave as 0x0F, 0xFF and write mode 0. The Sequencer index is left on the Map Mask, where the
// programs keep it.
void probe_record_registers(ProbeReadings& r);

// CRTC register `index`, then the CRTC index back on it.
void probe_record_crtc(ProbeReadings& r, uint8_t index);

// All 256 DAC entries through the read index (0x3C7) and the data port, with the DAC state
// register before and the address register after the 768 reads.
void probe_record_dac(ProbeReadings& r);

// Addresses first .. end - 1 of every plane, each plane on its own through the Map Mask: byte
// (offset * 7 + plane * 61 + seed), so no byte equals its neighbours, the same byte of another
// plane, or of another page. Leaves the Map Mask at 0x0F.
void probe_fill_planes(uint16_t first, uint32_t end, uint8_t seed);

// The byte probe_fill_planes puts at `offset` of `plane`.
inline uint8_t probe_fill_byte(int plane, uint32_t offset, uint8_t seed) {
    return static_cast<uint8_t>(offset * 7 + static_cast<uint32_t>(plane) * 61 + seed);
}

// The next byte of a far block that may run across a 64 KB boundary of its offset.
inline FarPtr probe_far_next(FarPtr p) {
    if (++p.off == 0) p.seg = static_cast<uint16_t>(p.seg + 0x1000);
    return p;
}
