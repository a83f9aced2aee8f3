#include "platform/sim/shown_frames.h"

namespace sim {

ShownFrames::ShownFrames(Machine& machine, Wanted wanted, Shown shown)
    : machine_(machine), wanted_(std::move(wanted)), shown_(std::move(shown)) {
    machine_.add_frame_listener([this](RasterClock::Event e, uint64_t frame) {
        // The last row has been drawn long before the retrace begins.
        if (e == RasterClock::Event::RetraceStart) flush();
        else display_starts(frame);
    });
    display_starts(machine_.frame());
}

ShownFrames::Changes ShownFrames::changes() const {
    const AccessCounts& c = machine_.counts();
    return {c.vram_writes, c.port_writes, machine_.vga.direct_changes(), machine_.vga.latched_start_address()};
}

void ShownFrames::display_starts(uint64_t frame) {
    flush();
    if (!wanted_(frame)) return;
    // With no write to memory or a port since the last scan, the planes and registers show what
    // they showed then: a still picture is scanned once, however long it stays. A frame that
    // ended in palette bands is scanned again, since its last band's DAC holds for the new one.
    const Changes now = changes();
    const bool same = scanned_ && now == scanned_at_ && frame_.one_palette();
    machine_.vga.begin_beam_frame(frame_, machine_.clock.now(), same);
    scanned_ = true;
    scanned_at_ = now;
    frame_.number = frame;
    seconds_ = machine_.clock.seconds();
    pending_ = true;
}

void ShownFrames::forget() {
    if (pending_) machine_.vga.finish_beam_frame(frame_);
    pending_ = false;
    scanned_ = false;
}

void ShownFrames::flush() {
    if (!pending_) return;
    pending_ = false;
    machine_.vga.finish_beam_frame(frame_);
    shown_(frame_, seconds_);
}

}  // namespace sim
