#include "tools/runner/run_front_end.h"

#include "tools/runner/rewind_ring.h"

LiveFrontEnd::LiveFrontEnd(const FrontEndOpener& open, const FrontEndSetup& setup, RewindRing* ring)
    : front_end_(open(setup)) {
    sim::Machine& machine = setup.machine;
    // The program's busy waits on memory go on frame by frame, so the front end keeps answering.
    machine.set_wake_source([](uint64_t after) { return after + 1; });
    // Every frame, from the display under way: the host's picture at the program's start.
    shown_.emplace(
        machine, [ring](uint64_t frame) { return !ring || ring->shows(frame); },
        [this, ring](const sim::Frame& frame, double) {
            if (ring && ring->shown(frame.number)) front_end_->went_to(frame.number);
            front_end_->frame_shown(frame);
        });
    if (ring) ring->on_put_back([this]() { shown_->forget(); });
    machine.add_frame_listener([this, ring](sim::RasterClock::Event e, uint64_t frame) {
        if (e == sim::RasterClock::Event::RetraceStart && (!ring || ring->live_at(frame))) front_end_->retrace(frame);
    });
}
