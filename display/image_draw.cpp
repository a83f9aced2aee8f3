// A headed image, already split into four plane blocks, drawn opaque into the draw page.
#include "display/page_transfers.h"
#include "display/pages.h"
#include "display/vga_ports.h"

void image_draw(int16_t x, int16_t y) {
    uint16_t dest = static_cast<uint16_t>(draw_page_mirror + (x >> 2) + row_width * y);
    uint8_t plane = static_cast<uint8_t>(x & 3);
    const uint16_t width = far_read16(picture_buffer);
    const uint8_t rows = static_cast<uint8_t>(far_read16(far_add(picture_buffer, 2)));
    const uint16_t row_bytes = static_cast<uint16_t>(width >> 2);
    FarPtr src = far_add(picture_buffer, 4);

    // One Map Mask write per plane block: block k holds image columns k, k + 4, ..., which all lie
    // in plane (x + k) & 3.
    port_out8(SEQ_INDEX, SEQ_MAP_MASK);
    for (uint8_t block = 0; block < 4; ++block) {
        port_out8(SEQ_DATA, static_cast<uint8_t>(1 << plane));
        uint16_t d = dest;
        for (uint8_t r = 0; r < rows; ++r) {
            for (uint16_t b = 0; b < row_bytes; ++b) {
                vga_write8(static_cast<uint16_t>(d + b), far_read8(src));
                src = far_add(src, 1);
            }
            d = static_cast<uint16_t>(d + row_width);
        }
        // Past plane 3 the next column of pixels starts one byte further right, in plane 0.
        if (++plane == 4) {
            plane = 0;
            ++dest;
        }
    }
    port_out8(SEQ_DATA, 0x0F);
}
