/*
 * Opens each wanted frame at its display start and, at the retrace or else the next display start,
 * finishes it and passes it to the callback.
 */
#include "tools/capture/shown_frames.h"

namespace capture {

ShownFrames::ShownFrames(sim::Machine& machine, Wanted wanted, Shown shown)
    : machine_(machine), wanted_(std::move(wanted)), shown_(std::move(shown)) {
    machine_.add_frame_listener([this](sim::RasterClock::Event e, uint64_t frame) {
        // The last row has been drawn long before the retrace begins.
        if (e == sim::RasterClock::Event::RetraceStart) flush();
        else display_starts(frame);
    });
    // The listener hears only later events, so the current frame is opened here.
    display_starts(machine_.frame());
}

void ShownFrames::display_starts(uint64_t frame) {
    flush();
    if (!wanted_(frame)) return;
    machine_.vga.begin_beam_frame(frame_, machine_.clock.now());
    frame_.number = frame;
    seconds_ = machine_.clock.seconds();
    pending_ = true;
}

void ShownFrames::flush() {
    if (!pending_) return;
    // Cleared first, so the next display start's flush does not deliver it twice.
    pending_ = false;
    machine_.vga.finish_beam_frame(frame_);
    shown_(frame_, seconds_);
}

}  // namespace capture
