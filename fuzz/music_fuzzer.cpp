// A music block as the host gets it from an archive: the simulator's player (AdPlug's IMF player
// behind our check, which must take whatever the check takes) and HOST.COM's sequencer, which must
// agree on what is a piece.
#include <stdint.h>

#include <span>
#include <vector>

#include "host/imf_sequencer.h"
#include "host/music/imf_block.h"
#include "host/music/music_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFF) return 0;  // a block the host reads is at most one segment
    const std::vector<uint8_t> block(data, data + size);
    brim::music::MusicPlayer player;
    const bool piece = player.load(block);
    // A host that plays nothing answers with the check alone: AdPlug must agree with it.
    if (piece != brim::music::imf_commands(block).has_value()) __builtin_trap();
    if (piece) {
        player.start();
        std::vector<int16_t> samples;
        player.render(0.05, samples);
    }
    ImfSequencer s{};
    if (imf_sequencer_start(s, block.data(), static_cast<uint16_t>(size))) {
        ImfWrite w{};
        for (int tick = 0; tick < 2000; ++tick) {
            while (imf_sequencer_next(s, w)) {
            }
            imf_sequencer_advance(s, 7);
        }
    }
    return 0;
}
