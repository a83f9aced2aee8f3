#include "tools/runner/run_front_end.h"

LiveFrontEnd::LiveFrontEnd(const FrontEndOpener& open, const FrontEndSetup& setup) : front_end_(open(setup)) {
    sim::Machine& machine = setup.machine;
    // The program's busy waits on memory go on frame by frame, so the front end keeps answering.
    machine.set_wake_source([](uint64_t after) { return after + 1; });
    // Every frame, from the display under way: the host's picture at the program's start.
    shown_.emplace(machine, [](uint64_t) { return true; },
                   [this](const sim::Frame& frame, double) { front_end_->frame_shown(frame); });
    machine.add_frame_listener([this](sim::RasterClock::Event e, uint64_t frame) {
        if (e == sim::RasterClock::Event::RetraceStart) front_end_->retrace(frame);
    });
}
