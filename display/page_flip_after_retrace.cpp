// The page flip that waits only for the end of a retrace in progress before it writes the start
// address (the scene's), and returns once the next retrace, which takes it over, has begun.
#include "display/pacing.h"
#include "display/pages.h"
#include "platform/platform.h"
#include "platform/vga_ports.h"

void page_flip_after_retrace() {
    draw_page_mirror = page_set.display_page;
    const uint16_t shown = page_set.draw_page;
    page_set.draw_page = page_set.display_page;
    page_set.display_page = shown;

    retrace_end_wait();
    port_out16(CRTC_INDEX, static_cast<uint16_t>((shown & 0xFF00) | CRTC_START_HIGH));
    port_out16(CRTC_INDEX, static_cast<uint16_t>(shown << 8 | CRTC_START_LOW));
    retrace_start_wait();
}
