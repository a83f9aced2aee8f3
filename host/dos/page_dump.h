// Dumps of the shown page, for comparing DOSBox's screen with the simulated one. One file per
// frame, DIR\NNNNNNNN.PLN (the frame number), little-endian:
//   "BPG1", frame (4), start address (2), row bytes (2), 4 bytes 0,
//   the DAC (768 bytes of 6-bit values), then plane 0, 1, 2 and 3, each 200 rows of the row bytes
//   from the start address on (wrapping at 64 KB).
// The dump may interrupt the child anywhere, so it leaves the adapter as it found it: the index
// registers, Map Mask, Graphics Mode, Read Map Select, the DAC write index and the four latches.
#pragma once

#include <stdint.h>

void page_dump_set_folder(const char* folder);
void page_dump(uint32_t frame, uint16_t start_address);
