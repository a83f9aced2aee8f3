// Erasing a rectangle of the draw page with the clean background, 4-pixel column by column, in
// write mode 1: each read loads the four latches and each write stores them, all planes at once.
#include "display/page_transfers.h"
#include "display/pages.h"
#include "platform/platform.h"
#include "platform/vga_ports.h"

namespace {

constexpr int16_t ROW_PIXELS = ROW_BYTES * 4;  // 328, the spare columns included

// Read-modify-write of the Mode register, so the shift and read-mode bits the host set stay.
void set_write_mode(uint8_t mode) {
    const uint8_t old = port_in8(GC_DATA);
    port_out8(GC_DATA, static_cast<uint8_t>((old & ~0x03) | mode));
}

}  // namespace

void rect_restore(int16_t x, int16_t y, int16_t width, int16_t height) {
    port_out8(GC_INDEX, GC_MODE);
    set_write_mode(1);
    const int16_t columns = static_cast<int16_t>(((x & 3) + width + 3) >> 2);
    uint16_t start = static_cast<uint16_t>((x >> 2) + ROW_BYTES * y);
    const uint16_t from = page_set.background_page, to = page_set.draw_page;  // kept in registers
    for (int16_t r = 0; r < height; ++r) {
        // One row of byte columns, read and written in turn.
        if (columns > 0)
            vga_latch_copy(static_cast<uint16_t>(from + start), static_cast<uint16_t>(to + start),
                           static_cast<uint16_t>(columns));
        start = static_cast<uint16_t>(start + ROW_BYTES);
    }
    set_write_mode(0);  // the index is still on the Mode register
}

void rect_restore_clipped(int16_t x, int16_t y, int16_t width, int16_t height) {
    if (width == 0 || height == 0) return;
    if (y < 0) {
        height = static_cast<int16_t>(height + y);
        if (height <= 0) return;
        y = 0;
    }
    if (y + height > PAGE_ROWS) {
        height = static_cast<int16_t>(PAGE_ROWS - y);
        if (height <= 0) return;
    }
    // Also to the row: a rectangle reaching past either end would otherwise be copied into the
    // neighbouring row and erase pixels there that nothing redraws.
    if (x < 0) {
        width = static_cast<int16_t>(width + x);
        if (width <= 0) return;
        x = 0;
    }
    if (x + width > ROW_PIXELS) {
        width = static_cast<int16_t>(ROW_PIXELS - x);
        if (width <= 0) return;
    }
    rect_restore(x, y, width, height);
}
