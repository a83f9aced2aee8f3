// Writing 256-colour pictures as palette PNG files.
#pragma once

#include "tools/files/folder.h"

#include <cstdint>
#include <span>
#include <string>

namespace brim::archive {

// `pixels` row by row, `palette` 768 bytes of 8-bit RGB. Each pixel becomes a `scale` x `scale`
// square. Throws std::runtime_error naming the path on failure.
void write_indexed_png(const FolderFile& file, int width, int height, std::span<const uint8_t> pixels,
                       std::span<const uint8_t> palette, int scale = 1);

}  // namespace brim::archive
