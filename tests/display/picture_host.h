// A machine with the stand-in host and an archive holding one PictureBlock, for the picture loads.
#pragma once

#include <stdint.h>

#include <optional>
#include <vector>

#include "display/page_transfers.h"
#include "host/sim/sim_host.h"
#include "tests/display/display_fixture.h"

namespace display_test {

constexpr uint32_t PICTURE_OFFSET = 0x1234;

// Every colour index appears, in a pattern no shift of rows or columns repeats.
inline uint8_t picture_pixel(int x, int y) { return static_cast<uint8_t>(x * 3 + y * 7 + (x * y >> 4)); }
inline uint8_t picture_palette_byte(int i) { return static_cast<uint8_t>(i * 11 + 5); }

inline std::vector<uint8_t> picture_block() {
    std::vector<uint8_t> b;
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 320; ++x) b.push_back(picture_pixel(x, y));
    for (int i = 0; i < 768; ++i) b.push_back(picture_palette_byte(i));
    return b;
}

class PictureHost : public DisplayFixture {
protected:
    // An archive that ends `tail` bytes into the block at PICTURE_OFFSET (whole by default).
    void start_host(size_t tail = PICTURE_BLOCK_BYTES, std::vector<uint32_t> fail_open = {}) {
        sim::SimHostOptions o;
        o.archive.assign(PICTURE_OFFSET, 0x5A);
        const auto block = picture_block();
        o.archive.insert(o.archive.end(), block.begin(), block.begin() + static_cast<long>(tail));
        o.fail_open = std::move(fail_open);
        host.emplace(m, std::move(o));
    }
    std::optional<sim::SimHost> host;
};

}  // namespace display_test
