// A 320 x 112 picture, one byte per pixel, from the picture buffer into the band of the draw page,
// and its loading from the archive with its palette.
#include "display/page_transfers.h"
#include "display/pages.h"
#include "display/palette.h"
#include "hostlink/archive_read.h"
#include "platform/vga_ports.h"

FarPtr picture_buffer;

namespace {

constexpr uint16_t PICTURE_WIDTH = 320;
constexpr uint16_t SEGMENT_STEP = 0x1000;  // 64 KB further on in real-mode memory

// The next byte of a source that may run across a 64 KB boundary: the offset wraps into the next
// segment, not back to the start of this one.
FarPtr advance(FarPtr p) {
    if (++p.off == 0) p.seg = static_cast<uint16_t>(p.seg + SEGMENT_STEP);
    return p;
}

}  // namespace

void picture_draw() {
    uint16_t dest = static_cast<uint16_t>(page_set.draw_page + BAND_FIRST_ROW * ROW_BYTES);
    FarPtr src = picture_buffer;
    port_out8(SEQ_INDEX, SEQ_MAP_MASK);
    // Source pixels are in screen order, so each goes out through its own plane's Map Mask; four
    // pixels share one address.
    for (uint16_t row = 0; row < BAND_ROWS; ++row) {
        // A row in runs that each end at the source's 64 KB boundary or the row's end.
        uint16_t left = PICTURE_WIDTH;
        uint8_t plane = 0;
        while (left != 0) {
            const uint32_t room = 0x10000u - src.off;
            const uint16_t run = room < left ? static_cast<uint16_t>(room) : left;
            vga_planes_from_far(src, dest, plane, run);
            dest = static_cast<uint16_t>(dest + (plane + run) / 4);
            plane = static_cast<uint8_t>((plane + run) & 3);
            src = advance(far_add(src, static_cast<uint16_t>(run - 1)));
            left = static_cast<uint16_t>(left - run);
        }
        dest = static_cast<uint16_t>(dest + ROW_BYTES - PICTURE_WIDTH / 4);  // past the two spare bytes
    }
    port_out8(SEQ_DATA, 0x0F);
}

uint32_t picture_read(uint32_t archive_offset, uint16_t count, FarPtr destination) {
    const uint16_t n = archive_read(archive_offset, count, destination);
    if (n != 0) {
        // Formed per byte with the carry into the segment, as the palette may lie across 64 KB.
        for (uint16_t i = 0; i < PALETTE_BYTES; ++i) {
            const uint32_t off = uint32_t{destination.off} + PICTURE_PIXELS + i;
            const FarPtr p{static_cast<uint16_t>(destination.seg + (off >> 16) * SEGMENT_STEP),
                           static_cast<uint16_t>(off)};
            main_palette[i] = far_read8(p);
        }
    }
    return n;
}

void picture_load(uint32_t archive_offset) {
    if (picture_read(archive_offset, PICTURE_BLOCK_BYTES, picture_buffer) != 0) picture_draw();
}
