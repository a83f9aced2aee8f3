// Frames as the monitor shows them: taken at the start of each display a caller wants and handed
// on once the beam has passed the last row, so a DAC change during the display shows from the
// row the beam had reached.
#pragma once

#include <stdint.h>

#include <functional>

#include "platform/sim/frame.h"
#include "platform/sim/machine.h"

namespace sim {

class ShownFrames {
public:
    // Asked at the start of each display whether that frame is wanted.
    using Wanted = std::function<bool(uint64_t frame)>;
    // A whole wanted frame, with the machine time its display began at.
    using Shown = std::function<void(const Frame& frame, double seconds_at_display)>;

    // Listens to the machine for as long as the machine runs, so it must outlive the run; the
    // display under way when it is made (the host's picture at the program's start) is the first.
    ShownFrames(Machine& machine, Wanted wanted, Shown shown);
    ShownFrames(const ShownFrames&) = delete;
    ShownFrames& operator=(const ShownFrames&) = delete;

    // The run has ended: a frame whose display had begun is handed on as the screen goes on
    // showing it, each row through the DAC as it stands at the row or now.
    void flush();
    // The machine was put back to a retrace it had passed: the display under way is dropped
    // unseen, and the next one wanted is scanned whole, as the counts of changes start over.
    void forget();

private:
    // What could change the picture, as counted when frame_ was last scanned.
    struct Changes {
        uint64_t vram_writes = 0;
        uint64_t port_writes = 0;
        uint64_t direct = 0;
        uint16_t start = 0;
        bool operator==(const Changes&) const = default;
    };
    Changes changes() const;
    void display_starts(uint64_t frame);

    Machine& machine_;
    Wanted wanted_;
    Shown shown_;
    Frame frame_;
    double seconds_ = 0.0;
    bool pending_ = false;
    bool scanned_ = false;
    Changes scanned_at_;
};

}  // namespace sim
