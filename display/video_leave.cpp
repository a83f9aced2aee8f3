// Handing the adapter back: the host's row width and start address, and all of video memory cleared.
#include "display/pacing.h"
#include "display/pages.h"
#include "platform/platform.h"
#include "platform/vga_ports.h"

void video_leave() {
    // Outside the retrace, so the restored start address is latched whole at the next one.
    retrace_end_wait();
    port_out16(CRTC_INDEX, static_cast<uint16_t>(saved_crtc.offset << 8 | CRTC_OFFSET));
    port_out16(CRTC_INDEX, static_cast<uint16_t>((saved_crtc.start & 0xFF00) | CRTC_START_HIGH));
    port_out16(CRTC_INDEX, static_cast<uint16_t>(saved_crtc.start << 8 | CRTC_START_LOW));
    vram_clear();
}
