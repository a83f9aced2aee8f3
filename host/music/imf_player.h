// AdPlug's IMF player with its place in the piece open to a state: what changes as it plays.
// What its load() set (the commands, the tick rate, the names) is the piece's, and a state
// carries the piece itself.
#pragma once

#include <adplug/imf.h>

#include <stdexcept>

#include "platform/sim/state_io.h"

namespace brim::music {

class ImfPlayer final : public CimfPlayer {
public:
    using CimfPlayer::CimfPlayer;

    void visit_state(sim::StateIo& io) {
        uint64_t at = pos;
        io.value(at);
        // update() reads the command at pos before it checks it.
        if (io.loading() && at >= size) throw std::runtime_error("a music state's place is past its piece");
        pos = static_cast<unsigned long>(at);
        io.value(del);
        io.flag(songend);
        io.value(timer);
    }
};

}  // namespace brim::music
