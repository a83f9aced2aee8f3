/*
 * Checks a music block's length word and measures its loop. The commands returned are a view into
 * the caller's block, not a copy.
 */
#include "host/music/imf_block.h"

#include "host/imf_format.h"

namespace brim::music {

namespace {

uint32_t wait_of(std::span<const uint8_t> commands, std::size_t i) {
    return commands[i * IMF_COMMAND_BYTES + 2] | commands[i * IMF_COMMAND_BYTES + 3] << 8;
}

}  // namespace

std::optional<std::span<const uint8_t>> imf_commands(std::span<const uint8_t> block) {
    if (block.size() < IMF_HEADER_BYTES) {
        return std::nullopt;
    }
    const std::size_t length = block[0] | block[1] << 8;
    // Bytes after the commands are allowed, a length reaching past the block is not: 08 00 means
    // two commands and needs at least 10 bytes.
    if (length == 0 || length % IMF_COMMAND_BYTES != 0 || IMF_HEADER_BYTES + length > block.size()) {
        return std::nullopt;
    }
    const std::span<const uint8_t> commands = block.subspan(IMF_HEADER_BYTES, length);
    if (imf_loop_ticks(commands) == 0) {
        return std::nullopt;
    }
    return commands;
}

// Waits 10, 0, 5, 7 give 15 + 5 = 20. Fewer than two commands give 0, which imf_commands()
// rejects.
uint32_t imf_loop_ticks(std::span<const uint8_t> commands) {
    const std::size_t count = commands.size() / IMF_COMMAND_BYTES;
    uint32_t ticks = 0;
    uint32_t last_wait = 0;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const uint32_t wait = wait_of(commands, i);
        if (wait != 0) {
            ticks += wait;
            last_wait = wait;
        }
    }
    return ticks + last_wait;
}

}  // namespace brim::music
