// A fixed sequence of VGA operations that the programs rely on, written against the seam only, so
// that it runs the same on DOSBox (VGAPROBE.COM) and on the simulated adapter: Map Mask writes,
// latch copies through Bit Mask 0 and through write mode 1, Read Map Select reads, and the CRTC
// Offset and start address. What it reads back goes into `readings`; what it writes stays in the
// planes, which are compared whole.
#pragma once

#include <stdint.h>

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
