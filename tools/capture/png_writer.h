// One shown frame as a 320x200 8-bit RGB PNG.
#pragma once

#include <string>

#include "platform/sim/frame.h"

namespace capture {

// Throws CaptureError when the file cannot be written.
void write_png(const sim::Frame& frame, const std::string& path);

}  // namespace capture
