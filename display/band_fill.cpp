// The picture band of the draw page in one colour, spare columns included.
#include "display/page_transfers.h"
#include "display/pages.h"
#include "platform/platform.h"

void band_fill() {
    const uint16_t offset = static_cast<uint16_t>(page_set.draw_page + BAND_FIRST_ROW * ROW_BYTES);
    constexpr uint16_t fill = BAND_COLOUR << 8 | BAND_COLOUR;
    // With all four planes enabled each 16-bit store colours eight pixels.
    vga_fill16(offset, fill, BAND_ROWS * ROW_BYTES / 2);
}
