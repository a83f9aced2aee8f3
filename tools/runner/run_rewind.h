// The run's past on the branch now on screen, kept so a person can go back to a frame already played.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

// What the ring holds now: states kept, bytes, the limit in bytes.
struct RewindFigures {
    size_t states = 0;
    size_t bytes = 0;
    size_t limit = 0;
};

class RunRewind {
public:
    virtual ~RunRewind() = default;
    // Empty when the run can be rewound; else one line saying why not (e.g. "rewinding is off: this
    // run writes --gif"), for the front end to say once when a rewind key is pressed.
    virtual std::string unavailable() const = 0;
    // The furthest frame of the branch: frames 0..played() can be sought.
    virtual uint64_t played() const = 0;
    // Asks for `frame` (0..played()); false if out of range or unavailable. It takes effect after the
    // front-end call under way returns: at the next retrace the run goes back (or forward on the
    // branch), runs the frames between without showing them or taking live input, and then calls
    // went_to(frame) and frame_shown(frame) on the front end. A seek asked for again before it took
    // effect replaces the first.
    virtual bool seek(uint64_t frame) = 0;
    virtual RewindFigures figures() const = 0;
};
