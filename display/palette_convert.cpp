// Between the archive's 8-bit palettes and the DAC's 6-bit form, in place over a whole palette.
#include "display/palette.h"

void palette_to_dac(uint8_t* palette) {
    for (uint16_t i = 0; i < PALETTE_BYTES; ++i) palette[i] = static_cast<uint8_t>(palette[i] >> 2);
}

// Only the low 8 bits are kept: a byte that was not in DAC form loses its top bits.
void palette_to_8bit(uint8_t* palette) {
    for (uint16_t i = 0; i < PALETTE_BYTES; ++i) palette[i] = static_cast<uint8_t>(palette[i] << 2);
}
