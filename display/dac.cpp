// Palette entries into the DAC. Interrupts are off for each whole transfer, so nothing can come
// between the index write and the data bytes that the DAC counts from it.
#include "display/pacing.h"
#include "display/palette.h"
#include "platform/platform.h"
#include "platform/vga_ports.h"

// Aligned so that the far address by which the host fills it has offset 0 on every machine.
alignas(16) uint8_t main_palette[PALETTE_BYTES];
uint8_t work_palette[PALETTE_BYTES];

void dac_load(uint16_t first, uint16_t count, const uint8_t* palette) {
    interrupts_off();
    port_out8(DAC_WRITE_INDEX, static_cast<uint8_t>(first));
    const uint16_t end = static_cast<uint16_t>(3 * (first + count));
    for (uint16_t i = static_cast<uint16_t>(3 * first); i < end; ++i) port_out8(DAC_DATA, palette[i]);
    interrupts_on();
}

void dac_load_synced(uint16_t first, uint16_t count, const uint8_t* palette) {
    // At the start of a retrace the whole retrace is ahead, so the change shows from one frame on.
    retrace_wait();
    dac_load(first, count, palette);
}

void dac_blank() {
    retrace_wait();
    interrupts_off();
    port_out8(DAC_WRITE_INDEX, 0);
    for (uint16_t i = 0; i < PALETTE_BYTES; ++i) port_out8(DAC_DATA, 0);
    interrupts_on();
}
