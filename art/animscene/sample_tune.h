// Our own piece for the scene: a little barcarolle in 6/8 (G major, eight bars, 9.6 seconds a
// pass) for a lead, a bass, a harp arpeggio on three channels and a soft pad on three more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brim::art::animscene {

// The piece as a music block of exactly `block_length` bytes (imf_format.h). The same bytes on
// every call. Throws std::length_error if it does not fit.
std::vector<uint8_t> sample_tune_block(std::size_t block_length);

// One pass of the piece in ticks.
uint32_t sample_tune_loop_ticks();

}  // namespace brim::art::animscene
