/*
 * Picks the earlier of two stopping frames and words the reason to match.
 */
#include "tools/runner/run_limit.h"

RunLimit run_limit(uint64_t max_frames, const InputScript& input, bool window) {
    RunLimit limit{max_frames, false};
    if (window) return limit;
    const uint64_t last = input.events.empty() ? 0 : input.events.back().frame;
    const uint64_t after_input = last + FRAMES_AFTER_LAST_EVENT;
    // With a last event at frame 100, after_input is 4300: a --max-frames of 5000 gives way to it,
    // one of 4300 stays.
    if (max_frames == 0 || after_input < max_frames) limit = {after_input, true};
    return limit;
}

std::string RunLimit::reason() const {
    if (after_input)
        return "stopped: the program waits for input that never comes (no end " +
               std::to_string(FRAMES_AFTER_LAST_EVENT) + " frames after the last input event)";
    return "stopped: no end after " + std::to_string(frames) + " frames (--max-frames)";
}
