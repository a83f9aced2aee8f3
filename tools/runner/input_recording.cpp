/*
 * Turns changes of the host's keys and mouse into script lines, written to the file as they are
 * seen. The constructor writes the header, observes once and then listens for retraces. observe()
 * compares the host with keys_ and mouse_, and notes each event with the file length after its
 * line. cut_after() uses those notes to shorten the file and apply() to rebuild the compared
 * state, so events_, ends_ and the file must stay in step.
 */
#include "tools/runner/input_recording.h"

#include "host/input_script.h"

InputRecording::InputRecording(sim::Machine& machine, const sim::SimHost& host, OutputFile& file,
                               const std::string& header, Start start)
    : host_(host), file_(file) {
    const std::string first = "# " + header + "\n";
    file_.write(first);
    length_ = first.size();
    header_end_ = length_;
    if (start == Start::AsItStands) {
        // With the held keys and the mouse taken over here, the observe() below finds no change
        // and writes no line for them.
        for (uint8_t code = 1; code < keys_.size(); ++code) keys_[code] = host_.key_held(code);
        mouse_ = host_.mouse_reading();
    }
    start_keys_ = keys_;
    start_mouse_ = mouse_;
    observe(machine.frame());
    machine.add_frame_listener([this](sim::RasterClock::Event e, uint64_t frame) {
        // The listener captures `this`, so the recording must outlive any further frame events of
        // the machine.
        if (e == sim::RasterClock::Event::RetraceStart && (!live_ || live_())) observe(frame);
    });
}

void InputRecording::apply(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::Key)
        keys_[e.scan_code & 0x7F] = e.down;
    else
        mouse_ = MouseReading{e.x, e.y, e.buttons};
}

void InputRecording::cut_after(uint64_t frame) {
    size_t keep = 0;
    while (keep < events_.size() && events_[keep].frame <= frame) ++keep;
    if (keep == events_.size()) return;
    // With events at frames 3, 7, 7 and 12, cut_after(7) keeps three and cuts the file to
    // ends_[2]; cut_after(2) keeps none and leaves just the header.
    const uint64_t to = keep == 0 ? header_end_ : ends_[keep - 1];
    file_.cut_to(to);
    length_ = to;
    events_.resize(keep);
    ends_.resize(keep);
    // Replays the kept events from the start state, so that the next observe() writes whatever
    // differs from the end of the shortened file.
    keys_ = start_keys_;
    mouse_ = start_mouse_;
    for (const InputEvent& e : events_) apply(e);
}

void InputRecording::observe(uint64_t frame) {
    std::string lines;
    const auto add = [&](const InputEvent& e) {
        lines += event_line(e) + "\n";
        events_.push_back(e);
        // length_ does not yet count this batch, so the end of this line is length_ plus the text
        // gathered so far.
        ends_.push_back(length_ + lines.size());
    };
    for (uint8_t code = 1; code < keys_.size(); ++code) {
        const bool held = host_.key_held(code);
        if (held == keys_[code]) continue;
        keys_[code] = held;
        InputEvent e;
        e.frame = static_cast<uint32_t>(frame);
        e.kind = InputEvent::Kind::Key;
        e.scan_code = code;
        e.down = held;
        add(e);
    }
    const MouseReading m = host_.mouse_reading();
    if (m.x != mouse_.x || m.y != mouse_.y || m.buttons != mouse_.buttons) {
        mouse_ = m;
        InputEvent e;
        e.frame = static_cast<uint32_t>(frame);
        e.kind = InputEvent::Kind::Mouse;
        e.x = m.x;
        e.y = m.y;
        e.buttons = static_cast<uint8_t>(m.buttons);
        add(e);
    }
    if (lines.empty()) return;
    file_.write(lines);
    length_ += lines.size();
}
