// The display operations run on the adapter as the programs use them, written once against the
// seam: DISPPROB.COM runs it on DOS, the test in the simulator, and the two are compared plane for
// plane at every checkpoint and reading for reading.
#pragma once

#include <stdint.h>

#include "tests/dos/programs/probe_readings.h"

// Where the scenario puts its data in the 0x1700 paragraphs of free memory from `segment` on:
// the picture from offset 0xC000, so that it runs across the end of the segment's offsets into the
// next 64 KB, with a decoy of DISPLAY_PROBE_DECOY in front of it that a wrong wrap would read; the
// headed image in a segment of its own behind it.
constexpr uint16_t DISPLAY_PROBE_PARAGRAPHS = 0x1700;
constexpr uint16_t DISPLAY_PROBE_PICTURE_OFFSET = 0xC000;
constexpr uint16_t DISPLAY_PROBE_IMAGE_SEGMENT = 0x1600;  // from `segment`
constexpr uint8_t DISPLAY_PROBE_DECOY = 0x11;
constexpr uint8_t DISPLAY_PROBE_SEED = 13;  // of the fill the adapter gets before video_enter
constexpr uint8_t DISPLAY_PROBE_DRAW_SEED = 101;        // draw page before the restores
constexpr uint8_t DISPLAY_PROBE_BACKGROUND_SEED = 202;  // background page before the restores
constexpr uint16_t DISPLAY_PROBE_IMAGE_WIDTH = 36;
constexpr uint16_t DISPLAY_PROBE_IMAGE_HEIGHT = 20;
constexpr uint16_t DISPLAY_PROBE_CHECKPOINTS = 4;

// Pixel (x, y) of the generated 320 x 112 picture and (c, r) of the generated headed image.
inline uint8_t display_probe_picture_pixel(uint16_t x, uint16_t y) {
    return static_cast<uint8_t>(x * 3 + y * 5 + (x >> 4) * (y >> 3) + 1);
}
inline uint8_t display_probe_image_pixel(uint16_t c, uint16_t r) { return static_cast<uint8_t>(0x80 + c * 5 + r * 11); }

// Palettes in 8-bit form: what dac_load writes unchanged, and the fades' two ends.
inline uint8_t display_probe_load_byte(uint16_t i) { return static_cast<uint8_t>(i * 37 + 11); }
inline uint8_t display_probe_fade_byte(uint16_t i) { return static_cast<uint8_t>(i * 13 + 7); }
inline uint8_t display_probe_target_byte(uint16_t i) { return static_cast<uint8_t>(255 - i * 5); }

// Expects the adapter as a host leaves it. Checkpoints: 1 after the drawing into the pages, 2 and 3
// after the page copies, 4 after the rectangle restores; then the palette and the last two flips.
//
// Readings, in order (`regs` is probe_record_registers: Bit Mask, Mode, Map Mask; `dac` is
// probe_record_dac: state, 768 bytes, address):
//   saved start high, low, saved offset, CRTC Offset; regs; dac
//   after draw_page_clear, band_fill, picture_draw: regs each
//   after the first flip: CRTC start high, low; after the two image_draws: regs
//   after each of the four page copies: regs
//   after the rectangle restores: regs
//   after dac_load 148..255, after fade_in of 1..146, after fade_to of 1..146, after fade_out of
//   148..255: dac each; then regs
//   after each of two more flips: CRTC start high, low
void display_probe_run(uint16_t segment, ProbeReadings& r, const ProbeCheckpoint& checkpoint);

// The rectangles the scenario restores, for the test to work out what it expects.
struct DisplayProbeRect {
    int16_t x, y, width, height;
    uint8_t clipped;  // through rect_restore_clipped, else rect_restore
};
constexpr uint16_t DISPLAY_PROBE_RECTS = 14;
extern const DisplayProbeRect display_probe_rects[DISPLAY_PROBE_RECTS];
