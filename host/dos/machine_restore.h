// The machine as HOST.COM found it, and the one way of giving it back that every way out takes
// (the child's own end, the frame limit, a refused request, Ctrl-Break, a critical error, the host
// stopping before the child ran): the vectors we hook, the PIT's channel 0 back in the BIOS's mode
// and divisor, the PIC's mask, and the video mode.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

// INT 3 (requests), 8 (timer), 9 (keyboard), 1Bh, 23h and 24h (break_handlers.h).
constexpr uint8_t HOST_HOOKED_VECTORS[] = {0x03, 0x08, 0x09, 0x1B, 0x23, 0x24};
constexpr uint8_t HOST_HOOKED_COUNT = sizeof HOST_HOOKED_VECTORS;

struct MachineState {
    FarPtr vectors[HOST_HOOKED_COUNT];
    uint8_t pic_mask;
    uint8_t video_mode;
};

void machine_state_save(MachineState& s);
// Also safe when nothing was changed. The PIT goes back to the BIOS's square wave of 65536 counts,
// the only setting the BIOS tick and DOS's clock are right with.
void machine_state_restore(const MachineState& s);
