#include "platform/dos/video_mode.h"

#include "platform/platform.h"
#include "platform/vga_ports.h"

namespace {

void bios_set_mode(uint8_t mode) { asm volatile("int $0x10" : : "a"(static_cast<uint16_t>(mode)) : "cc", "memory"); }

void indexed_out(uint16_t port, uint8_t index, uint8_t value) {
    port_out16(port, static_cast<uint16_t>(value << 8 | index));
}

}  // namespace

void video_enter_unchained() {
    bios_set_mode(0x13);
    // Memory Mode: planes addressed one byte per address (no chain 4), extended memory, odd/even off.
    indexed_out(SEQ_INDEX, SEQ_MEMORY_MODE, 0x06);
    // Underline off and byte mode, so the CRTC scans the planes byte by byte; 80-byte rows.
    indexed_out(CRTC_INDEX, CRTC_UNDERLINE_LOCATION, 0x00);
    indexed_out(CRTC_INDEX, CRTC_MODE_CONTROL, 0xE3);
    indexed_out(CRTC_INDEX, CRTC_OFFSET, 0x28);
    // All of video memory cleared through all four planes at once.
    indexed_out(SEQ_INDEX, SEQ_MAP_MASK, 0x0F);
    for (uint16_t offset = 0; offset < 0x8000; ++offset) vga_write16(static_cast<uint16_t>(offset * 2), 0);
}

void video_restore_text() { bios_set_mode(0x03); }
