// A picture made `scale` times larger by repeating each pixel as a block, straight into the pixel
// format an encoder takes: the work of the enlargement is a copy of each row, never a filter.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace video {

struct Planes {
    uint8_t* data[3];
    int stride[3];
};

// 8-bit RGB triples, `width` x `height`, into one plane of blue, green, red and an unused byte
// (FFV1's RGB), each pixel a scale x scale block.
void blocks_to_bgr0(const uint8_t* rgb, int width, int height, int scale, const Planes& out);

// The same into yuv420p in BT.709's limited range, as players take a picture this size: luma
// for each pixel of each block, and colour for each 2 x 2 of the enlarged picture, the mean of the
// pixels under it (one pixel's colour when the scale is even).
void blocks_to_yuv420(const uint8_t* rgb, int width, int height, int scale, const Planes& out);

}  // namespace video
