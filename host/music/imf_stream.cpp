#include "host/music/imf_stream.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "host/imf_format.h"

namespace brim::music {

namespace {

// Rewriting the waveform-select enable changes nothing; it carries a wait where no note does.
constexpr uint8_t FILLER_REG = 0x01;
constexpr uint8_t FILLER_VALUE = 0x20;

struct Command {
    uint8_t reg;
    uint8_t value;
    uint32_t wait;
};

// Players that take the last wait from the one before it must hear the same loop as those that
// read it: so the time after the last real write is split by filler writes into waits whose last
// two are equal.
void close_loop(std::vector<Command>& commands, uint32_t rest) {
    uint32_t before = 1;  // a piece of one group: players start with a wait of one tick
    for (std::size_t i = commands.size() - 1; i-- > 0;) {
        if (commands[i].wait != 0) {
            before = commands[i].wait;
            break;
        }
    }
    if (rest == before) {
        commands.back().wait = rest;
        return;
    }
    if (rest % 2 == 0) {
        commands.back().wait = rest / 2;
        commands.push_back({FILLER_REG, FILLER_VALUE, rest / 2});
        return;
    }
    if (rest < 3) {
        throw std::invalid_argument("music: the last write must lie at least 3 ticks before the loop's end");
    }
    commands.back().wait = 1;
    commands.push_back({FILLER_REG, FILLER_VALUE, (rest - 1) / 2});
    commands.push_back({FILLER_REG, FILLER_VALUE, (rest - 1) / 2});
}

}  // namespace

void ImfStream::write(uint32_t tick, uint8_t reg, uint8_t value) { writes_.push_back({tick, reg, value}); }

std::vector<uint8_t> ImfStream::block(uint32_t loop_ticks, std::size_t block_length) const {
    if (writes_.empty()) {
        throw std::invalid_argument("music: a piece needs at least one write");
    }
    std::vector<Write> sorted = writes_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Write& a, const Write& b) { return a.tick < b.tick; });
    if (sorted.front().tick != 0) {
        sorted.insert(sorted.begin(), {0, FILLER_REG, FILLER_VALUE});
    }
    if (sorted.back().tick >= loop_ticks) {
        throw std::invalid_argument("music: a write lies at or after the loop's end");
    }

    std::vector<Command> commands;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const bool last = i + 1 == sorted.size();
        const uint32_t wait = last ? 0 : sorted[i + 1].tick - sorted[i].tick;
        commands.push_back({sorted[i].reg, sorted[i].value, wait});
    }
    close_loop(commands, loop_ticks - sorted.back().tick);

    const std::size_t command_bytes = commands.size() * IMF_COMMAND_BYTES;
    if (IMF_HEADER_BYTES + command_bytes > block_length || command_bytes > 0xFFFF) {
        throw std::length_error("music: " + std::to_string(commands.size()) + " commands do not fit in " +
                                std::to_string(block_length) + " bytes");
    }
    std::vector<uint8_t> out(block_length, 0);
    out[0] = static_cast<uint8_t>(command_bytes);
    out[1] = static_cast<uint8_t>(command_bytes >> 8);
    std::size_t at = IMF_HEADER_BYTES;
    for (const Command& c : commands) {
        if (c.wait > 0xFFFF) {
            throw std::invalid_argument("music: a wait of " + std::to_string(c.wait) + " ticks is too long");
        }
        out[at++] = c.reg;
        out[at++] = c.value;
        out[at++] = static_cast<uint8_t>(c.wait);
        out[at++] = static_cast<uint8_t>(c.wait >> 8);
    }
    return out;
}

}  // namespace brim::music
