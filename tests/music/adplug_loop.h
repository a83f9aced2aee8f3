// How long one pass of a music block lasts when AdPlug's own IMF player steps through it.
#pragma once

#include <adplug/imf.h>
#include <adplug/silentopl.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/music/block_file_provider.h"

namespace brim::music::testing {

// Seconds from the first update until the player says the piece has ended (and starts over);
// nothing if AdPlug does not load the block.
// `piece` is the length word and the commands; a zero byte is added as the empty footer that
// AdPlug 2.3 wants.
inline std::optional<double> adplug_pass_seconds(std::span<const uint8_t> piece) {
    std::vector<uint8_t> file(piece.begin(), piece.end());
    file.push_back(0);
    CSilentopl opl;
    CimfPlayer player(&opl);
    if (!player.load("piece.imf", BlockFileProvider("piece.imf", file))) {
        return std::nullopt;
    }
    double seconds = 0.0;
    for (int updates = 0; updates < 1000000; ++updates) {
        const bool more = player.update();
        seconds += 1.0 / player.getrefresh();
        if (!more) {
            return seconds;
        }
    }
    return std::nullopt;
}

}  // namespace brim::music::testing
