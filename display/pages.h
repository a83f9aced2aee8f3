// Three pages of 82-byte rows in unchained video memory: display, draw and background page.
// Pixel (x, y) of the page at offset P lies at P + 82 * y + (x >> 2), in plane x & 3.
#pragma once

#include <stdint.h>

constexpr uint16_t ROW_BYTES = 82;
constexpr uint16_t PAGE_ROWS = 200;
constexpr uint16_t PAGE_BYTES = ROW_BYTES * PAGE_ROWS;  // 16400
constexpr uint16_t PAGE_0 = 0;
constexpr uint16_t PAGE_1 = PAGE_BYTES;
constexpr uint16_t PAGE_2 = 2 * PAGE_BYTES;
constexpr uint16_t BAND_FIRST_ROW = 40;  // the picture band: rows 40..151
constexpr uint16_t BAND_ROWS = 112;

struct PageSet {
    uint16_t display_page;
    uint16_t draw_page;
    uint16_t background_page;
};

struct SavedCrtc {
    uint16_t start;
    uint8_t offset;
};

extern PageSet page_set;
extern SavedCrtc saved_crtc;
// The copy of draw_page that the planar blits (image_draw, sprite_draw) address the draw page by,
// and the row width beside it for their row multiply.
extern uint16_t draw_page_mirror;
extern uint8_t row_width;

void video_enter();
void video_leave();
void crtc_save();
// Shows the draw page from the next retrace and returns once that retrace has begun. The two differ
// only in when they write the start address: once a blanking interval outside the retrace and
// then the display have come (the title menu's), or as soon as a retrace in progress has ended
// (the scene's).
void page_flip_in_display();
void page_flip_after_retrace();
void vram_clear();
void draw_page_clear();
