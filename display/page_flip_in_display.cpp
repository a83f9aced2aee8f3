// The page flip that writes the start address only during active display, where no adapter
// latches it (the title menu's), and returns once the retrace that takes it over has begun.
#include "display/pacing.h"
#include "display/pages.h"
#include "platform/platform.h"
#include "platform/vga_ports.h"

namespace {
constexpr uint8_t STATUS_BITS = STATUS_DISPLAY_DISABLED | STATUS_RETRACE;
}

void page_flip_in_display() {
    draw_page_mirror = page_set.display_page;
    const uint16_t shown = page_set.draw_page;
    page_set.draw_page = page_set.display_page;
    page_set.display_page = shown;

    // A blanking interval outside the retrace, then the display after it: so a flip asked for
    // during a retrace never writes into that retrace.
    while ((port_in8(INPUT_STATUS_1) & STATUS_BITS) != STATUS_DISPLAY_DISABLED) {
    }
    while ((port_in8(INPUT_STATUS_1) & STATUS_BITS) != 0) {
    }
    port_out16(CRTC_INDEX, static_cast<uint16_t>((shown & 0xFF00) | CRTC_START_HIGH));
    port_out16(CRTC_INDEX, static_cast<uint16_t>(shown << 8 | CRTC_START_LOW));
    retrace_start_wait();
}
