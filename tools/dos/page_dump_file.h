// The page dumps HOST.COM writes (DIR\NNNNNNNN.PLN, format in host/dos/page_dump.h), read back as
// the frame they show: 200 rows of 320 pixels, pixel x of a row in plane x & 3 at byte x >> 2,
// through the DAC widened to 8 bits as the simulator does.
#pragma once

#include <stdint.h>

#include <span>

#include "platform/sim/frame.h"

// Throws std::invalid_argument for a file that is not a page dump.
sim::Frame frame_from_page_dump(std::span<const uint8_t> bytes);
