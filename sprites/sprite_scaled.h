// The scaled sprite blit and its mirrored twin.
#pragma once

#include <stdint.h>

// The argument record, built by the caller and changed by the blit: x and y come in as the anchor
// and are left as the drawn sprite's top-left corner. Scales are in 1/256 (256 = natural size).
struct ScaledDraw {
    uint16_t frame;
    int16_t x;
    int16_t y;
    int16_t scale_x;
    int16_t scale_y;
    uint8_t mirrored;
};

// Rows clip_top .. clip_bottom - 1 may be drawn.
extern int16_t clip_top;
extern int16_t clip_bottom;

// A length at a scale, (length * scale) >> 8, with the 16-bit signed product and the arithmetic
// shift of the blit: rounded down. The sprite list derives its rectangles with the same rule.
inline int16_t scaled_length(int16_t length, int16_t scale) {
    const int16_t product = static_cast<int16_t>(length * scale);
    return static_cast<int16_t>(product >> 8);
}

// Draws the sprite resized, colour 0 transparent, clipped to the clip rows and to columns 0..319;
// hands mirrored requests to sprite_draw_mirrored. Touches the VGA only when it draws, and then
// leaves the Map Mask at 0x0F.
void sprite_draw_scaled(ScaledDraw& d);
// The same, flipped left to right and placed by mirrored_offset_x.
void sprite_draw_mirrored(ScaledDraw& d);
