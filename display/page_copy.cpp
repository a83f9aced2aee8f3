// Whole pages copied through the latches: with the Bit Mask at 0 every bit of a write comes from
// the latches, so one read and one write move four pixels, and the CPU's byte does not matter.
#include "display/page_transfers.h"
#include "display/pages.h"
#include "display/vga_ports.h"
#include "platform/platform.h"

namespace {

void latch_copy(uint16_t from, uint16_t to, uint16_t also_to, bool two_destinations) {
    port_out16(GC_INDEX, static_cast<uint16_t>(0x00 << 8 | GC_BIT_MASK));
    for (uint16_t j = 0; j < PAGE_BYTES; ++j) {
        const uint8_t any = vga_read8(static_cast<uint16_t>(from + j));
        vga_write8(static_cast<uint16_t>(to + j), any);
        if (two_destinations) vga_write8(static_cast<uint16_t>(also_to + j), any);
    }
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
