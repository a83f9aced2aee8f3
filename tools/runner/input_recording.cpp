#include "tools/runner/input_recording.h"

#include "host/input_script.h"

InputRecording::InputRecording(sim::Machine& machine, const sim::SimHost& host, OutputFile& file,
                               const std::string& header, Start start)
    : host_(host), file_(file) {
    file_.write("# " + header + "\n");
    if (start == Start::AsItStands) {
        for (uint8_t code = 1; code < keys_.size(); ++code) keys_[code] = host_.key_held(code);
        mouse_ = host_.mouse_reading();
    }
    observe(machine.frame());
    machine.add_frame_listener([this](sim::RasterClock::Event e, uint64_t frame) {
        if (e == sim::RasterClock::Event::RetraceStart) observe(frame);
    });
}

void InputRecording::observe(uint64_t frame) {
    std::string lines;
    for (uint8_t code = 1; code < keys_.size(); ++code) {
        const bool held = host_.key_held(code);
        if (held == keys_[code]) continue;
        keys_[code] = held;
        InputEvent e;
        e.frame = static_cast<uint32_t>(frame);
        e.kind = InputEvent::Kind::Key;
        e.scan_code = code;
        e.down = held;
        lines += event_line(e) + "\n";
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
        lines += event_line(e) + "\n";
    }
    if (!lines.empty()) file_.write(lines);
}
