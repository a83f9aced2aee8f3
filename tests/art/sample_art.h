// The sample archive and its title menu blocks, made once per test program.
#pragma once

#include <cstdint>
#include <vector>

#include "art/sample_blocks.h"
#include "tests/art/title_screen.h"

namespace brim::art::testing {

inline const std::vector<uint8_t>& sample() {
    static const std::vector<uint8_t> image = build_sample_archive_image();
    return image;
}

inline const TitleBlocks& blocks() {
    static const TitleBlocks b = sample_title_blocks(sample());
    return b;
}

}  // namespace brim::art::testing
