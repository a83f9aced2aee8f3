// Clears with the Map Mask at 0x0F: each 16-bit store blanks eight pixels, two in every plane.
#include "display/pages.h"
#include "platform/platform.h"

void vram_clear() {
    // All 64 KB of addresses, so all 256 KB of the four planes, spare area included.
    uint16_t offset = 0;
    do {
        vga_write16(offset, 0);
        offset = static_cast<uint16_t>(offset + 2);
    } while (offset != 0);
}

void draw_page_clear() {
    uint16_t offset = page_set.draw_page;
    for (uint16_t n = 0; n < PAGE_BYTES / 2; ++n) {
        vga_write16(offset, 0);
        offset = static_cast<uint16_t>(offset + 2);
    }
}
