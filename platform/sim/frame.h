// One shown frame: what the monitor displays, as colour indices and the DAC widened to 8 bits.
//
// The DAC is read as the beam passes each row, so a program that changes it during the display
// shows one palette above that row and another below: the frame then carries the later palettes
// as bands, each from its first row on. Most frames have none.
#pragma once

#include <stdint.h>

#include <array>
#include <span>
#include <vector>

namespace sim {

constexpr int FRAME_WIDTH = 320;
constexpr int FRAME_HEIGHT = 200;

using Palette = std::array<uint8_t, 768>;  // 8-bit RGB, each DAC value v widened as v << 2 | v >> 4

struct PaletteBand {
    int first_row = 0;  // the band runs to the next band's first row or the bottom
    Palette palette{};
    bool operator==(const PaletteBand&) const = default;
};

struct Frame {
    std::array<uint8_t, FRAME_WIDTH * FRAME_HEIGHT> pixels{};
    Palette palette{};                // from the top row on
    std::vector<PaletteBand> bands;   // later palettes, by first row ascending, each row > 0
    uint64_t number = 0;              // vertical retraces begun before this frame's display

    bool one_palette() const { return bands.empty(); }
    // The palette row y was shown in.
    const Palette& palette_of_row(int y) const {
        const Palette* p = &palette;
        for (const PaletteBand& b : bands) {
            if (b.first_row > y) break;
            p = &b.palette;
        }
        return *p;
    }
    // Row y as 8-bit RGB, three bytes a pixel, into `out` (FRAME_WIDTH * 3 bytes).
    void rgb_row(int y, std::span<uint8_t> out) const {
        const Palette& pal = palette_of_row(y);
        const uint8_t* in = &pixels[static_cast<size_t>(y) * FRAME_WIDTH];
        for (int x = 0; x < FRAME_WIDTH; ++x) {
            const uint8_t* c = &pal[in[x] * 3u];
            out[static_cast<size_t>(x) * 3 + 0] = c[0];
            out[static_cast<size_t>(x) * 3 + 1] = c[1];
            out[static_cast<size_t>(x) * 3 + 2] = c[2];
        }
    }
    // The whole picture as 8-bit RGB, row after row.
    std::vector<uint8_t> rgb() const {
        std::vector<uint8_t> out(static_cast<size_t>(FRAME_WIDTH) * FRAME_HEIGHT * 3);
        for (int y = 0; y < FRAME_HEIGHT; ++y)
            rgb_row(y, std::span<uint8_t>(out).subspan(static_cast<size_t>(y) * FRAME_WIDTH * 3, FRAME_WIDTH * 3));
        return out;
    }
};

}  // namespace sim
