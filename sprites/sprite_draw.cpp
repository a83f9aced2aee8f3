// The clipped transparent blit of one sprite at its natural size.
//
// The pixels are stored column by column, so one sprite column is one run of stores into the one
// plane that holds its screen x: the Map Mask is written once per column, never per pixel, and
// the column goes out as one run of loads and stores a row apart.
#include "display/pages.h"
#include "platform/vga_ports.h"
#include "sprites/sprite_sheet.h"

namespace {

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 200;
constexpr int ACCEPT_MARGIN = 48;  // anchors at or beyond this far off the top-left are not drawn

// The part of the sprite that lies on the screen, and where its first pixel goes.
struct ClippedSprite {
    int left, top;   // screen position of the first drawn pixel
    int cols, rows;  // drawn columns and rows
    uint16_t src;    // pixel offset of the first drawn pixel
};

// Cuts the sprite to rows 0..199 and columns 0..319: bottom, right, top, left in that order.
// False if nothing is left.
bool clip_to_screen(const SpriteEntry& e, ClippedSprite& c) {
    if (c.top + e.height >= SCREEN_HEIGHT) c.rows = SCREEN_HEIGHT - c.top;
    if (c.left + e.width >= SCREEN_WIDTH) {
        c.cols = SCREEN_WIDTH - c.left;
        if (c.cols <= 0) return false;
    }
    if (c.top < 0) {
        c.rows += c.top;
        if (c.rows <= 0) return false;
        c.src = static_cast<uint16_t>(c.src - c.top);  // the same rows are skipped in every column
        c.top = 0;
    }
    if (c.left < 0) {
        c.cols += c.left;
        if (c.cols <= 0) return false;
        c.src = static_cast<uint16_t>(c.src - c.left * e.height);
        c.left = 0;
    }
    return true;
}

void draw_columns(const SpriteEntry& e, const ClippedSprite& c) {
    uint16_t dest = static_cast<uint16_t>(draw_page_mirror + c.top * ROW_BYTES + (c.left >> 2));
    uint16_t src = c.src;
    int plane = c.left & 3;
    const FarPtr pixels = sprite_sheet.pixels;  // kept in a register across the stores below
    for (int col = 0; col < c.cols; ++col) {
        port_out8(SEQ_DATA, static_cast<uint8_t>(1 << plane));
        vga_column_from_far_skip0(far_add(pixels, src), dest, static_cast<uint16_t>(c.rows), ROW_BYTES);
        src = static_cast<uint16_t>(src + e.height);  // a whole column on, whatever was clipped
        if (++plane == 4) {
            plane = 0;
            ++dest;
        }
    }
}

}  // namespace

void sprite_draw(uint16_t frame, int16_t x, int16_t y) {
    // The window is tested on the anchor, before the offsets; below the screen only top counts.
    if (x <= -ACCEPT_MARGIN || x >= SCREEN_WIDTH || y <= -ACCEPT_MARGIN) return;
    const SpriteEntry e = sprite_entry(frame);
    ClippedSprite c{x + e.offset_x, y + e.offset_y, e.width, e.height, e.pixel_offset};
    if (c.top >= SCREEN_HEIGHT) return;
    if (e.width == 0 || e.height == 0) return;  // nothing to draw: the VGA stays untouched

    port_out8(SEQ_INDEX, SEQ_MAP_MASK);
    if (clip_to_screen(e, c)) draw_columns(e, c);
    port_out8(SEQ_DATA, 0x0F);
}
