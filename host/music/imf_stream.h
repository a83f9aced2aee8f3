// Builds a music block from register writes placed on a tick time line (see imf_format.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brim::music {

class ImfStream {
public:
    // A write at `tick`; writes of one tick go out in the order they were made.
    void write(uint32_t tick, uint8_t reg, uint8_t value);

    // The block of `block_length` bytes that plays the writes and loops after `loop_ticks`.
    // Throws std::length_error if the commands do not fit and std::invalid_argument if a write
    // lies at or after the loop's end or there are no writes.
    std::vector<uint8_t> block(uint32_t loop_ticks, std::size_t block_length) const;

private:
    struct Write {
        uint32_t tick;
        uint8_t reg;
        uint8_t value;
    };
    std::vector<Write> writes_;
};

}  // namespace brim::music
