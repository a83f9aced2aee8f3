// Reading a music block (imf_format.h) back: the checks a player makes before it plays one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace brim::music {

// The block's command bytes (without the length word and the zero tail), or nothing if the block
// is not a piece: shorter than its length word says, a length that is 0 or not whole commands,
// or commands of which none before the last waits (players would race through them). AdPlug's
// IMF player takes every block this takes (the tests and the music fuzzer hold it to that), so a
// host that plays nothing answers without loading it.
std::optional<std::span<const uint8_t>> imf_commands(std::span<const uint8_t> block);

// Why imf_commands takes no piece from the block, in words for a person; nullptr when it takes one.
const char* imf_block_problem(std::span<const uint8_t> block);

// One pass of the piece in ticks, as players play it (the last wait taken from the one before).
uint32_t imf_loop_ticks(std::span<const uint8_t> commands);

}  // namespace brim::music
