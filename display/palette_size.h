// A whole palette: 256 DAC entries of red, green and blue, a byte each. A header of its own, so
// that the archive's layout names the size without the programs' palettes.
#pragma once

#include <stdint.h>

constexpr uint16_t PALETTE_BYTES = 768;
