// The page set and taking the adapter over from the host.
#include "display/pages.h"

#include "display/palette.h"
#include "platform/platform.h"
#include "platform/vga_ports.h"

PageSet page_set;
SavedCrtc saved_crtc;
uint16_t draw_page_mirror;
uint8_t row_width = ROW_BYTES;

void crtc_save() {
    port_out8(CRTC_INDEX, CRTC_START_HIGH);
    const uint8_t high = port_in8(CRTC_DATA);
    port_out8(CRTC_INDEX, CRTC_START_LOW);
    const uint8_t low = port_in8(CRTC_DATA);
    saved_crtc.start = static_cast<uint16_t>(high << 8 | low);
    port_out8(CRTC_INDEX, CRTC_OFFSET);
    saved_crtc.offset = port_in8(CRTC_DATA);
}

void video_enter() {
    crtc_save();
    // Black before anything is drawn, so nothing shows until a palette is faded in.
    dac_blank();
    // Offset 41 words: 82-byte rows, two spare bytes past the 320 visible pixels.
    port_out16(CRTC_INDEX, static_cast<uint16_t>(0x29 << 8 | CRTC_OFFSET));
    page_set.display_page = PAGE_0;
    page_set.draw_page = PAGE_1;
    draw_page_mirror = PAGE_1;
    page_set.background_page = PAGE_2;
    // The index stays on the Map Mask: the blits write only the data port.
    port_out16(SEQ_INDEX, static_cast<uint16_t>(0x0F << 8 | SEQ_MAP_MASK));
}
