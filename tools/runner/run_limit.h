// Where a run is stopped when it has not ended: at --max-frames, and, without a person at a
// window, one minute of machine time after the script's last event, so that a program waiting
// for input that never comes cannot hang a script. Both machines stop at the same frame.
#pragma once

#include <stdint.h>

#include <string>

#include "host/input_script.h"

constexpr uint64_t FRAMES_AFTER_LAST_EVENT = 4200;

struct RunLimit {
    uint64_t frames = 0;       // the last frame the run may reach; 0: no limit
    bool after_input = false;  // the limit is the one after the last event, not --max-frames

    // What the summary line says of a run stopped at this limit.
    std::string reason() const;
};

RunLimit run_limit(uint64_t max_frames, const InputScript& input, bool window);
