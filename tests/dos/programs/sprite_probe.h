// The sprite blits and the frame composer on the adapter, written once against the seam:
// SPRPROB.COM runs it on DOS, the test in the simulator, and the two are compared plane for plane
// at every checkpoint.
#pragma once

#include <stdint.h>

#include "tests/dos/programs/probe_readings.h"

// The sheet lies in free memory from `segment` on: the directory at offset 0x10, the pixel block in
// the next segment at a non-zero offset.
constexpr uint16_t SPRITE_PROBE_PARAGRAPHS = 0x1200;
constexpr uint16_t SPRITE_PROBE_DIRECTORY_OFFSET = 0x0010;
constexpr uint16_t SPRITE_PROBE_PIXEL_SEGMENT = 0x0100;  // from `segment`
constexpr uint16_t SPRITE_PROBE_PIXEL_OFFSET = 0x0120;
constexpr uint8_t SPRITE_PROBE_SEED = 29;             // the adapter's fill before video_enter
constexpr uint8_t SPRITE_PROBE_BACKGROUND_SEED = 77;  // the composer's background
constexpr uint16_t SPRITE_PROBE_CHECKPOINTS = 3;
constexpr uint16_t SPRITE_PROBE_FRAMES = 10;

// The sheet's frames.
enum SpriteProbeFrame : uint16_t {
    PROBE_SQUARE,   // 10 x 10, every pixel its own colour 1 + 16 c + r; mirrored offset 3
    PROBE_HOLES,    // 12 x 9 at offset (3, 2) with transparent pixels; mirrored offset 5
    PROBE_TINY,     // 3 x 3
    PROBE_EMPTY,    // no columns
    PROBE_WIDE,     // 130 x 4
    PROBE_FAR,      // 8 x 6 at offset (44, 0): on screen from an anchor far to the left
    PROBE_NUDGED,   // 4 x 4 at offset (1, 0)
    PROBE_BUTTON,   // 40 x 16
    PROBE_HIGHLIGHT,  // 48 x 22, a frame: its inside is transparent
    PROBE_POINTER,  // 9 x 13, an arrow
    PROBE_FRAME_COUNT
};

struct SpriteProbeShape {
    uint8_t width, height, offset_x, offset_y, mirrored_offset_x;
};
extern const SpriteProbeShape sprite_probe_shapes[PROBE_FRAME_COUNT];

// Pixel (c, r) of a frame; 0 is transparent.
uint8_t sprite_probe_pixel(uint16_t frame, uint16_t c, uint16_t r);

// Direct draws, unscaled and scaled, into the draw page over the fill (checkpoint 1); then the
// composer's menu of 8 objects over a background on all three pages, frame after frame with the
// pointer moving and highlights shown, hidden and moved: checkpoints 2 (after frame 4) and 3 (at
// the end). Readings: probe_record_registers (Bit Mask, Mode, Map Mask) after the unscaled draws,
// after the scaled ones, and after every composed frame.
void sprite_probe_run(uint16_t segment, ProbeReadings& r, const ProbeCheckpoint& checkpoint);
