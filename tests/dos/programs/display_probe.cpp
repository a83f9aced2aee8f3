#include "tests/dos/programs/display_probe.h"

#include "display/pacing.h"
#include "display/page_transfers.h"
#include "display/pages.h"
#include "display/palette.h"
#include "platform/platform.h"
#include "tests/dos/programs/vga_probe.h"

// Both plain restores and every case of the clipped one: widening to whole 4-pixel columns on
// either side, the two hidden columns, rows cut at the top and the bottom, rows cut at either end
// of the row, and the rectangles that restore nothing.
const DisplayProbeRect display_probe_rects[DISPLAY_PROBE_RECTS] = {
    {5, 2, 2, 3, 0},       // one column, x 4..7
    {3, 6, 2, 2, 0},       // two columns, x 0..7
    {17, 10, 9, 4, 0},     // widened both ways, x 16..27
    {320, 14, 8, 2, 0},    // the hidden columns
    {40, -5, 6, 10, 1},    // rows 0..4
    {60, 195, 6, 10, 1},   // rows 195..199
    {80, 200, 4, 4, 1},    // below the page: nothing
    {90, 50, 0, 5, 1},     // no width: nothing
    {94, 50, 5, 0, 1},     // no height: nothing
    {-2, 60, 8, 3, 1},     // cut at column 0
    {322, 70, 10, 3, 1},   // cut at column 327
    {-10, 80, 5, 2, 1},    // left of the row: nothing
    {100, -20, 4, 10, 1},  // above the page: nothing
    {129, 150, 30, 50, 1}, // to the last row exactly
};

namespace {

constexpr uint16_t PICTURE_WIDTH = 320;

void make_picture(FarPtr decoy_start, FarPtr picture) {
    for (FarPtr p = decoy_start; p.off != picture.off; p = far_add(p, 1)) far_write8(p, DISPLAY_PROBE_DECOY);
    FarPtr p = picture;
    for (uint16_t y = 0; y < BAND_ROWS; ++y)
        for (uint16_t x = 0; x < PICTURE_WIDTH; ++x) {
            far_write8(p, display_probe_picture_pixel(x, y));
            p = probe_far_next(p);
        }
}

// The header, then plane block k: columns k, k + 4, ... of every row.
void make_image(FarPtr image) {
    far_write16(image, DISPLAY_PROBE_IMAGE_WIDTH);
    far_write16(far_add(image, 2), DISPLAY_PROBE_IMAGE_HEIGHT);
    FarPtr p = far_add(image, 4);
    for (uint16_t block = 0; block < 4; ++block)
        for (uint16_t r = 0; r < DISPLAY_PROBE_IMAGE_HEIGHT; ++r)
            for (uint16_t c = block; c < DISPLAY_PROBE_IMAGE_WIDTH; c = static_cast<uint16_t>(c + 4)) {
                far_write8(p, display_probe_image_pixel(c, r));
                p = far_add(p, 1);
            }
}

void record_start_address(ProbeReadings& r) {
    probe_record_crtc(r, 0x0C);
    probe_record_crtc(r, 0x0D);
}

uint8_t g_load_palette[PALETTE_BYTES];

void palettes(ProbeReadings& r) {
    for (uint16_t i = 0; i < PALETTE_BYTES; ++i) {
        g_load_palette[i] = display_probe_load_byte(i);
        main_palette[i] = display_probe_fade_byte(i);
        work_palette[i] = 0;
    }
    // Bytes of 64 and more: the DAC keeps their low six bits.
    dac_load(148, 108, g_load_palette);
    probe_record_dac(r);
    fade_in(1, 146, main_palette);
    probe_record_dac(r);
    for (uint16_t i = 0; i < PALETTE_BYTES; ++i) {
        source_palette[i] = main_palette[i];
        main_palette[i] = display_probe_target_byte(i);
    }
    fade_to(1, 146, 1);
    probe_record_dac(r);
    fade_out(148, 108, g_load_palette);
    probe_record_dac(r);
    probe_record_registers(r);
}

}  // namespace

void display_probe_run(uint16_t segment, ProbeReadings& r, const ProbeCheckpoint& checkpoint) {
    r.count = 0;
    r.overflowed = 0;
    probe_fill_planes(0, 0x10000, DISPLAY_PROBE_SEED);

    video_enter();
    probe_record(r, static_cast<uint8_t>(saved_crtc.start >> 8));
    probe_record(r, static_cast<uint8_t>(saved_crtc.start));
    probe_record(r, saved_crtc.offset);
    probe_record_crtc(r, 0x13);
    probe_record_registers(r);
    probe_record_dac(r);

    const FarPtr picture{segment, DISPLAY_PROBE_PICTURE_OFFSET};
    const FarPtr image{static_cast<uint16_t>(segment + DISPLAY_PROBE_IMAGE_SEGMENT), 0};
    make_picture(FarPtr{segment, 0}, picture);
    make_image(image);

    // Into the draw page (16400): cleared, the band filled, the picture over the band.
    draw_page_clear();
    probe_record_registers(r);
    band_fill();
    probe_record_registers(r);
    picture_buffer = picture;
    picture_draw();
    probe_record_registers(r);
    page_flip_in_display();
    record_start_address(r);
    // Into the new draw page (0), over the fill: one image starting in plane 3, one in plane 2.
    picture_buffer = image;
    image_draw(3, 10);
    image_draw(230, 100);
    probe_record_registers(r);
    probe_checkpoint(checkpoint);

    // Display 16400 holds the picture, draw 0 the fill with the images, background 32800 the fill.
    page_copy_draw_to_background();
    probe_record_registers(r);
    page_copy_display_to_draw();
    probe_record_registers(r);
    probe_checkpoint(checkpoint);
    // Each copy leaves a trace the next does not wipe: an image that only the copy can carry
    // to the display page, then one that only the last copy can erase.
    image_draw(100, 150);
    page_copy_from_draw();
    probe_record_registers(r);
    image_draw(3, 160);
    page_copy_from_display();
    probe_record_registers(r);
    probe_checkpoint(checkpoint);

    // Restores from a background that differs from the draw page in every byte.
    probe_fill_planes(page_set.draw_page, uint32_t{page_set.draw_page} + PAGE_BYTES, DISPLAY_PROBE_DRAW_SEED);
    probe_fill_planes(page_set.background_page, uint32_t{page_set.background_page} + PAGE_BYTES,
                      DISPLAY_PROBE_BACKGROUND_SEED);
    for (const DisplayProbeRect& c : display_probe_rects) {
        if (c.clipped) {
            rect_restore_clipped(c.x, c.y, c.width, c.height);
        } else {
            rect_restore(c.x, c.y, c.width, c.height);
        }
    }
    probe_record_registers(r);
    probe_checkpoint(checkpoint);

    palettes(r);
    page_flip_in_display();
    record_start_address(r);
    page_flip_in_display();
    record_start_address(r);
}
