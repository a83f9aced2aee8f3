// One shown frame: what the monitor displays, as colour indices and the DAC widened to 8 bits.
#pragma once

#include <stdint.h>

#include <array>

namespace sim {

constexpr int FRAME_WIDTH = 320;
constexpr int FRAME_HEIGHT = 200;

struct Frame {
    std::array<uint8_t, FRAME_WIDTH * FRAME_HEIGHT> pixels{};
    std::array<uint8_t, 768> palette{};  // 8-bit RGB, each DAC value v widened as v << 2 | v >> 4
    uint64_t number = 0;                 // vertical retraces begun before this frame's display
};

}  // namespace sim
