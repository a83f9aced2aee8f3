// The picture band of the draw page in one colour, spare columns included.
#include "display/page_transfers.h"
#include "display/pages.h"
#include "platform/platform.h"

void band_fill() {
    uint16_t offset = static_cast<uint16_t>(page_set.draw_page + BAND_FIRST_ROW * ROW_BYTES);
    constexpr uint16_t fill = BAND_COLOUR << 8 | BAND_COLOUR;
    // With all four planes enabled each 16-bit store colours eight pixels.
    for (uint16_t n = 0; n < BAND_ROWS * ROW_BYTES / 2; ++n) {
        vga_write16(offset, fill);
        offset = static_cast<uint16_t>(offset + 2);
    }
}
