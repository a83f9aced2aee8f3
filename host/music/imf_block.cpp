/*
 * Checks a music block and cuts out its commands. imf_commands gives a span only when
 * imf_block_problem finds nothing, so its own read of the length word needs no size check. The
 * span views the caller's bytes and is valid only as long as they are.
 */
#include "host/music/imf_block.h"

#include "host/imf_format.h"

namespace brim::music {

namespace {

uint32_t wait_of(std::span<const uint8_t> commands, std::size_t i) {
    return commands[i * IMF_COMMAND_BYTES + 2] | commands[i * IMF_COMMAND_BYTES + 3] << 8;
}

}  // namespace

const char* imf_block_problem(std::span<const uint8_t> block) {
    if (block.size() < IMF_HEADER_BYTES) {
        return "it is too short for its length word";
    }
    const std::size_t length = block[0] | block[1] << 8;
    if (length == 0) {
        return "its length word is 0: it holds no commands";
    }
    if (length % IMF_COMMAND_BYTES != 0) {
        return "its length word is not a whole number of 4-byte commands";
    }
    // Must come before the cut below, as a subspan past the end is undefined; bytes beyond the
    // commands are allowed.
    if (IMF_HEADER_BYTES + length > block.size()) {
        return "its length word gives more commands than the block holds";
    }
    if (imf_loop_ticks(block.subspan(IMF_HEADER_BYTES, length)) == 0) {
        return "no command before the last waits, so the piece would take no time";
    }
    return nullptr;
}

std::optional<std::span<const uint8_t>> imf_commands(std::span<const uint8_t> block) {
    if (imf_block_problem(block) != nullptr) {
        return std::nullopt;
    }
    return block.subspan(IMF_HEADER_BYTES, static_cast<std::size_t>(block[0] | block[1] << 8));
}

uint32_t imf_loop_ticks(std::span<const uint8_t> commands) {
    const std::size_t count = commands.size() / IMF_COMMAND_BYTES;
    uint32_t ticks = 0;
    uint32_t last_wait = 0;
    // The last command's own wait is not read, and i + 1 keeps a count of 0 from wrapping. Waits
    // of 10, 20 and 99 give 10 + 20 + 20 = 50 ticks.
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
