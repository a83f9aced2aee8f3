// An inspection as one JSON object: the frame, the pages' places, the VGA registers, the 256 DAC
// colours, the fade, the sprite list with the composer's last restores and draws, and the host's
// requests so far with their results.
#pragma once

#include <string>

#include "tools/examine/examination.h"

std::string inspection_json(const Inspection& in);
