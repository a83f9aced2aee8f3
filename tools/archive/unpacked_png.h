// The PNG files of an unpacked archive: reading them back (as colour indices with their palette,
// or as plain colours), and writing sprite frames, whose colour 0 is transparent.
#pragma once

#include "tools/files/folder.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brim::archive {

struct PalettePng {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;   // colour indices, row by row
    std::vector<uint8_t> palette;  // 3 bytes per entry, as many entries as the file has
};

struct RgbPng {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes per pixel, row by row
};

// No picture of an archive comes near this; larger files are refused before any pixel is read.
constexpr int PNG_SIDE_LIMIT = 4096;

// A palette PNG of any bit depth, its indices as they are. Throws ArchiveError naming the path if
// the file cannot be read, is not a PNG, or holds grey or RGB pixels instead of indices.
PalettePng read_palette_png(const FolderFile& file);

// A PNG of any colour type as colour numbers of `palette` (768 bytes, as unpack showed the block
// in). An indexed PNG's numbers are its pixels, as they are, and its palette comes with it. A
// truecolour, grey or alpha PNG is read as colours, each mapped to the first entry of `palette`
// that has it; with `transparent_zero` a fully transparent pixel is colour 0 (a sprite frame's),
// and `palette` is the result's. Throws ArchiveError naming the file: for a pixel whose colour is
// in no entry, its place (x, y) and the nearest entry; for one that is not opaque.
PalettePng read_png_in_palette(const FolderFile& file, std::span<const uint8_t> palette, bool transparent_zero);

// Any PNG as 8-bit RGB (palette, grey and alpha expanded or dropped). Throws ArchiveError.
RgbPng read_rgb_png(const FolderFile& file);

// A palette PNG whose entry 0 is fully transparent, the rest opaque; `palette` is 768 bytes.
// Throws std::runtime_error naming the path.
void write_transparent_png(const FolderFile& file, int width, int height, std::span<const uint8_t> pixels,
                           std::span<const uint8_t> palette);

}  // namespace brim::archive
