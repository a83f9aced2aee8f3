// One shown frame as an 8-bit RGB PNG: 320 x 200, or at a still scale (still_scale.h).
#pragma once

#include "tools/files/folder.h"

#include <stdint.h>

#include <string>
#include <vector>

#include "platform/sim/frame.h"
#include "tools/capture/still_scale.h"

namespace capture {

// The whole file's bytes; throws CaptureError if libpng cannot make them.
std::vector<uint8_t> png_file_bytes(const sim::Frame& frame, const StillScale& scale = {});

// Any 8-bit RGB image, three bytes a pixel, row after row.
std::vector<uint8_t> png_rgb_bytes(const uint8_t* rgb, int width, int height);

// Writes the file whole or not at all; throws BadInput naming the path when it cannot.
void write_png(const sim::Frame& frame, const FolderFile& file, const StillScale& scale = {});

}  // namespace capture
