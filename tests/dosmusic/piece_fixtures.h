// Small pieces for the music tests: command bytes made from (register, value, wait) triples, and
// when each write is due as the block's waits say.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "host/imf_format.h"

namespace dosmusic_test {

struct Command {
    uint8_t reg;
    uint8_t value;
    uint16_t wait;
};

inline std::vector<uint8_t> piece(std::initializer_list<Command> commands) {
    std::vector<uint8_t> bytes;
    for (const Command& c : commands) {
        bytes.push_back(c.reg);
        bytes.push_back(c.value);
        bytes.push_back(static_cast<uint8_t>(c.wait));
        bytes.push_back(static_cast<uint8_t>(c.wait >> 8));
    }
    return bytes;
}

struct TimedWrite {
    uint32_t tick;
    uint8_t reg;
    uint8_t value;
    bool operator==(const TimedWrite&) const = default;
};

// `passes` passes of the piece, each `pass_ticks` long; within a pass a command is due at the sum
// of the waits before it.
inline std::vector<TimedWrite> due_writes(const std::vector<uint8_t>& commands, uint32_t pass_ticks, int passes) {
    std::vector<TimedWrite> out;
    for (int p = 0; p < passes; ++p) {
        uint32_t t = static_cast<uint32_t>(p) * pass_ticks;
        for (std::size_t i = 0; i < commands.size(); i += IMF_COMMAND_BYTES) {
            out.push_back({t, commands[i], commands[i + 1]});
            t += static_cast<uint32_t>(commands[i + 2] | commands[i + 3] << 8);
        }
    }
    return out;
}

}  // namespace dosmusic_test
