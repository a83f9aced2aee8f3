// A headed image, already split into four plane blocks, drawn opaque into the draw page.
#include "display/page_transfers.h"
#include "display/pages.h"
#include "platform/vga_ports.h"

void image_draw(int16_t x, int16_t y) {
    uint16_t dest = static_cast<uint16_t>(draw_page_mirror + (x >> 2) + row_width * y);
    uint8_t plane = static_cast<uint8_t>(x & 3);
    uint16_t column = static_cast<uint16_t>(x >> 2);
    const uint16_t width = far_read16(picture_buffer);
    const uint8_t image_rows = static_cast<uint8_t>(far_read16(far_add(picture_buffer, 2)));
    uint8_t rows = image_rows;
    const uint16_t row_bytes = static_cast<uint16_t>(width >> 2);
    FarPtr src = far_add(picture_buffer, 4);

    // The header comes from the archive: what would run past the bottom or the right edge of the
    // page is left out, so a wrong header never draws over the other two pages.
    if (y >= 0 && rows > PAGE_ROWS - y) rows = static_cast<uint8_t>(PAGE_ROWS - y);

    // One Map Mask write per plane block: block k holds image columns k, k + 4, ..., which all lie
    // in plane (x + k) & 3.
    port_out8(SEQ_INDEX, SEQ_MAP_MASK);
    for (uint8_t block = 0; block < 4; ++block) {
        const uint16_t room = column >= ROW_BYTES ? 0 : static_cast<uint16_t>(ROW_BYTES - column);
        const uint16_t shown = row_bytes < room ? row_bytes : room;
        port_out8(SEQ_DATA, static_cast<uint8_t>(1 << plane));
        uint16_t d = dest;
        for (uint8_t r = 0; r < rows; ++r) {
            vga_run_from_far(src, d, shown);
            src = far_add(src, row_bytes);
            d = static_cast<uint16_t>(d + row_width);
        }
        src = far_add(src, static_cast<uint16_t>((image_rows - rows) * row_bytes));  // the rows left out
        // Past plane 3 the next column of pixels starts one byte further right, in plane 0.
        if (++plane == 4) {
            plane = 0;
            ++dest;
            ++column;
        }
    }
    port_out8(SEQ_DATA, 0x0F);
}
