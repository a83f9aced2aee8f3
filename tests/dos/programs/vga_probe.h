// A fixed sequence of VGA operations that the programs rely on, written against the seam only, so
// that it runs the same on DOSBox (VGAPROBE.COM) and on the simulated adapter: Map Mask writes,
// latch copies through Bit Mask 0 and through write mode 1, Read Map Select reads, and the CRTC
// Offset and start address. What it reads back goes into `readings`; what it writes stays in the
// planes, which are compared whole.
#pragma once

#include <stdint.h>

#include "platform/platform.h"
#include "tests/dos/programs/probe_readings.h"

constexpr uint16_t VGA_PROBE_READINGS = 512;

struct VgaProbeReadings {
    uint8_t bytes[VGA_PROBE_READINGS];
    uint16_t count;
};

// Expects the adapter unchained as a host leaves it (Map Mask 0x0F, write mode 0, Bit Mask 0xFF).
void vga_probe_run(VgaProbeReadings& readings);

// Far words and bytes in a 64 KB segment of free memory, at its ends: a word at offset 0xFFFF
// wraps to offset 0 of the same segment. Appends what it reads back to `readings`.
void far_probe_run(uint16_t segment, VgaProbeReadings& readings);

// The Graphics Controller's other ways, which the programs do not use but a host or another
// program may leave behind: write modes 2 and 3, Set/Reset in write mode 0, the data rotation, the
// logical operations with the latches, read mode 1's colour compare; then DAC entries written and
// read back. Appends its readings, leaves the registers at the unchained mode's values.
void vga_probe_modes_run(VgaProbeReadings& readings);

// The adapter reads and pattern fills that the probe scenarios share, through the seam only.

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
