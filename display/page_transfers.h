// Pictures and images into the draw page, fills, and page copies through the VGA latches.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

constexpr uint16_t PICTURE_BLOCK_BYTES = 36608;  // 320 x 112 pixels, then the 768-byte palette
constexpr uint16_t PICTURE_PIXELS = 35840;
constexpr uint8_t BAND_COLOUR = 0x95;

// The start of the SharedArea; each program sets it at start-up.
extern FarPtr picture_buffer;

void picture_draw();
uint32_t picture_read(uint32_t archive_offset, uint16_t count, FarPtr destination);
void picture_load(uint32_t archive_offset);
void image_draw(int16_t x, int16_t y);
void band_fill();
void page_copy_from_display();
void page_copy_from_draw();
void page_copy_display_to_draw();
void page_copy_draw_to_background();
void rect_restore(int16_t x, int16_t y, int16_t width, int16_t height);
void rect_restore_clipped(int16_t x, int16_t y, int16_t width, int16_t height);
