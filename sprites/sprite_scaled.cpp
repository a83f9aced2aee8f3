// The scaled sprite blit and its mirrored twin.
//
// The source steps per destination pixel are fixed-point: an integer part and an 8-bit fraction
// whose accumulator's carry adds one more source pixel. So a pixel costs one load, one zero test,
// at most one store and an 8-bit add; the only divisions are per sprite. As in the unscaled blit,
// each destination column is one run of stores into one plane: one Map Mask write per column.
#include "sprites/sprite_scaled.h"

#include "display/pages.h"
#include "platform/vga_ports.h"
#include "sprites/sprite_sheet.h"

int16_t clip_top = 0;
int16_t clip_bottom = 200;

namespace {

constexpr int SCREEN_WIDTH = 320;

// A source step per destination pixel: the integer part and the upper 8 bits of the fraction of
// (length * 65536) / scaled_length.
struct Step {
    uint16_t whole;
    uint8_t fraction;
};

Step step_for(int16_t length, int16_t scaled) {
    const int32_t q = (int32_t{length} * 65536) / scaled;
    return Step{static_cast<uint16_t>(q >> 16), static_cast<uint8_t>(q >> 8)};
}

// Moves the source to the next destination column's source column, forwards or backwards.
struct ColumnWalk {
    uint16_t src;
    uint8_t acc;
    uint8_t fraction;
    uint16_t column_bytes;  // the sprite's height: one source column
    uint16_t col_step;      // whole source columns per destination column, in bytes
    bool backwards;

    void next() {
        const unsigned sum = unsigned{acc} + fraction;
        acc = static_cast<uint8_t>(sum);
        const uint16_t bytes = static_cast<uint16_t>(col_step + (sum > 0xFF ? column_bytes : 0));
        src = static_cast<uint16_t>(backwards ? src - bytes : src + bytes);
    }
};

// Steps 4 onward of both blits: placement, steps, clipping, and the column loop.
void scaled_blit(ScaledDraw& d, const SpriteEntry& e, int16_t w2, int16_t h2, bool mirrored) {
    // Only positive sizes can be drawn; negative ones come from scales the blit does not take.
    if (w2 <= 0 || h2 <= 0) return;
    const int16_t w = e.width;
    const int16_t h = e.height;
    d.x = static_cast<int16_t>(d.x + scaled_length(mirrored ? e.mirrored_offset_x : e.offset_x, d.scale_x));
    d.y = static_cast<int16_t>(d.y + scaled_length(e.offset_y, d.scale_y));

    const Step sx = step_for(w, w2);
    const Step sy = step_for(h, h2);

    int rows = h2;
    if (d.y + rows > clip_bottom) {
        rows = clip_bottom - d.y;
        if (rows <= 0) return;
    }
    int skipped = 0;
    if (d.y < clip_top) {
        skipped = clip_top - d.y;
        rows -= skipped;
        if (rows <= 0) return;
        d.y = clip_top;
    }

    // The source rows that the clipped rows would have covered are skipped in every column.
    uint16_t src = static_cast<uint16_t>(
        e.pixel_offset + static_cast<uint16_t>(skipped * 256) / static_cast<uint16_t>(d.scale_y));
    if (mirrored) src = static_cast<uint16_t>(src + (w - 1) * h);
    ColumnWalk walk{src, 0, sx.fraction, static_cast<uint16_t>(h), static_cast<uint16_t>(sx.whole * h), mirrored};

    // Columns 0..319 only, so that nothing spills into the hidden bytes or the next row. Clipped
    // columns on the left still take their source steps, so the drawn ones show what they would
    // have shown unclipped.
    const int first = d.x < 0 ? -d.x : 0;
    const int end = d.x + w2 > SCREEN_WIDTH ? SCREEN_WIDTH - d.x : w2;
    if (first >= end) return;
    for (int c = 0; c < first; ++c) walk.next();

    const int x = d.x + first;
    uint16_t dest = static_cast<uint16_t>(page_set.draw_page + (x >> 2) + ROW_BYTES * d.y);
    int plane = x & 3;
    port_out8(SEQ_INDEX, SEQ_MAP_MASK);
    for (int c = first; c < end; ++c) {
        port_out8(SEQ_DATA, static_cast<uint8_t>(1 << plane));
        uint16_t s = walk.src;
        uint16_t to = dest;
        uint8_t acc = 0;
        for (int r = 0; r < rows; ++r) {
            const uint8_t p = sprite_pixel(s);
            if (p != 0) vga_write8(to, p);
            const unsigned sum = unsigned{acc} + sy.fraction;
            acc = static_cast<uint8_t>(sum);
            s = static_cast<uint16_t>(s + sy.whole + (sum >> 8));
            to = static_cast<uint16_t>(to + ROW_BYTES);
        }
        walk.next();
        if (++plane == 4) {
            plane = 0;
            ++dest;
        }
    }
    port_out8(SEQ_DATA, 0x0F);
}

}  // namespace

void sprite_draw_scaled(ScaledDraw& d) {
    const SpriteEntry e = sprite_entry(d.frame);
    const int16_t w2 = scaled_length(e.width, d.scale_x);
    const int16_t h2 = scaled_length(e.height, d.scale_y);
    if (w2 == 0 || h2 == 0 || d.scale_y == 0) return;
    if (d.mirrored != 0) {
        sprite_draw_mirrored(d);
        return;
    }
    scaled_blit(d, e, w2, h2, false);
}

void sprite_draw_mirrored(ScaledDraw& d) {
    const SpriteEntry e = sprite_entry(d.frame);
    scaled_blit(d, e, scaled_length(e.width, d.scale_x), scaled_length(e.height, d.scale_y), true);
}
