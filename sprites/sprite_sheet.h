// The sprite sheet: a directory of 8-byte entries and one block of column-major pixels, both in far
// memory, and the clipped transparent blit that draws one entry at its natural size.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

// One directory record, as stored: little-endian, 8 bytes. The sprite's top-left pixel lies at
// (anchor x + offset_x, anchor y + offset_y); its pixels run column by column from pixel_offset on,
// the byte of column c, row r at pixel_offset + c * height + r. Colour 0 is transparent.
struct SpriteEntry {
    uint16_t pixel_offset;
    uint8_t offset_x;
    uint8_t offset_y;
    uint8_t width;
    uint8_t height;
    uint8_t mirrored_offset_x;  // the offset_x of the mirrored drawing
    uint8_t reserved;
};

constexpr uint16_t SPRITE_ENTRY_BYTES = 8;

struct SpriteSheet {
    FarPtr directory;  // entry n at byte 8 * n
    FarPtr pixels;     // at most 64 KB; pixel offsets count from here
    uint16_t entry_count;
};

// Each program points it at its own sheet in the SharedArea at start-up.
extern SpriteSheet sprite_sheet;

// Entry `frame` of the directory. The frame is not tested against the entry count.
SpriteEntry sprite_entry(uint16_t frame);

// The byte `offset` bytes into the sheet's pixel block (the offset wraps inside the block's segment).
inline uint8_t sprite_pixel(uint16_t offset) { return far_read8(far_add(sprite_sheet.pixels, offset)); }

// Draws entry `frame` with its anchor at (x, y) into the draw page, clipped to 320 x 200, colour 0
// transparent. Leaves the Map Mask at 0x0F whenever it has touched it.
void sprite_draw(uint16_t frame, int16_t x, int16_t y);
