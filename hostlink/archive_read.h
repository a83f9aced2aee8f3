// Reading a block of the host's data archive whole, by ArchiveOffset, into a far buffer.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

// 0 if the host refused the open; otherwise the two words of the block handle OR-ed together.
uint16_t archive_read(uint32_t offset, uint16_t length, FarPtr destination);
