// The input a program got, kept as the input script that gives it again: at each vertical retrace
// the KeyTable and the mouse are compared with what they were at the one before, and each change
// becomes a line stamped with that retrace's frame, the first at which the program could see it.
// The mouse is compared once a frame, so the states it went through within a frame collapse to
// the last. Each line is written as it comes: a run that is stopped keeps what it recorded.
#pragma once

#include <stdint.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "host/sim/sim_host.h"
#include "platform/sim/machine.h"
#include "tools/files/output_file.h"

class InputRecording {
public:
    // `header` becomes a comment line at the top. Records the state at once, as frame 0's; or,
    // for a run that goes on from a machine state, takes the state as it stands as its start.
    enum class Start { Script, AsItStands };
    InputRecording(sim::Machine& machine, const sim::SimHost& host, OutputFile& file, const std::string& header,
                   Start start = Start::Script);
    InputRecording(const InputRecording&) = delete;
    InputRecording& operator=(const InputRecording&) = delete;

    // While this says no, the retraces are not the run's own (a rewound run going over frames
    // it played) and nothing is recorded.
    void record_when(std::function<bool()> live) { live_ = std::move(live); }
    // The run went back and plays on from the end of `frame`: the lines of later frames are taken
    // back, so the file holds the branch that is on screen. Throws BadInput when the file cannot
    // take them back.
    void cut_after(uint64_t frame);

private:
    void observe(uint64_t frame);
    void apply(const InputEvent& e);

    const sim::SimHost& host_;
    OutputFile& file_;
    std::array<bool, 128> keys_{};  // as a script starts: no key down, the mouse at 0, 0
    MouseReading mouse_{0, 0, 0};
    std::function<bool()> live_;
    // What was recorded, so that a cut can put the file and the state compared with back.
    std::array<bool, 128> start_keys_{};
    MouseReading start_mouse_{0, 0, 0};
    std::vector<InputEvent> events_;
    std::vector<uint64_t> ends_;  // the file's length after each event's line
    uint64_t length_ = 0;
    uint64_t header_end_ = 0;
};
