// A frame whose rows were shown through several palettes (the DAC changed during the display), as
// one palette, for formats with one colour table an image such as GIF.
#pragma once

#include "platform/sim/frame.h"

namespace capture {

// The same picture with no bands: exactly, when the pixels show at most 256 colours; otherwise the
// nearest that a median-cut palette of 256 gives. A frame of one palette comes back as it is.
sim::Frame one_palette(const sim::Frame& frame);

}  // namespace capture
