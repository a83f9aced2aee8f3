// Clears with the Map Mask at 0x0F: each 16-bit store blanks eight pixels, two in every plane.
#include "display/pages.h"
#include "platform/platform.h"

void vram_clear() {
    // All 64 KB of addresses, so all 256 KB of the four planes, spare area included.
    vga_fill16(0, 0, 0x8000);
}

void draw_page_clear() {
    vga_fill16(page_set.draw_page, 0, PAGE_BYTES / 2);
}
