// Whole pages copied through the latches: with the Bit Mask at 0 every bit of a write comes from
// the latches, so one read and one write move four pixels, and the CPU's byte does not matter.
#include "display/page_transfers.h"
#include "display/pages.h"
#include "platform/platform.h"
#include "platform/vga_ports.h"

namespace {

void latch_copy(uint16_t from, uint16_t to, uint16_t also_to, bool two_destinations) {
    port_out16(GC_INDEX, static_cast<uint16_t>(0x00 << 8 | GC_BIT_MASK));
    if (two_destinations) vga_latch_copy_twice(from, to, also_to, PAGE_BYTES);
    else vga_latch_copy(from, to, PAGE_BYTES);
    port_out16(GC_INDEX, static_cast<uint16_t>(0xFF << 8 | GC_BIT_MASK));
}

}  // namespace

void page_copy_from_display() {
    latch_copy(page_set.display_page, page_set.draw_page, page_set.background_page, true);
}

void page_copy_from_draw() {
    latch_copy(page_set.draw_page, page_set.display_page, page_set.background_page, true);
}

void page_copy_display_to_draw() { latch_copy(page_set.display_page, page_set.draw_page, 0, false); }

void page_copy_draw_to_background() { latch_copy(page_set.draw_page, page_set.background_page, 0, false); }
