// The run's past on the branch now on screen, kept so that a person can go back to a frame already
// played: a front end asks for a frame and the run goes there (tools/runner/rewind_ring.h keeps the
// states it goes back from).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

// What the ring holds now.
struct RewindFigures {
    size_t states = 0;
    size_t bytes = 0;  // the memory its states take
    size_t limit = 0;  // the most they may take
    uint64_t earliest = 0;  // the first frame a seek can reach
};

class RunRewind {
public:
    virtual ~RunRewind() = default;
    // Empty when the run can be rewound; else one line saying why not, for a front end to say when
    // a person asks to go back.
    virtual std::string unavailable() const = 0;
    // The furthest frame of the branch on screen: frames figures().earliest to played() can be sought.
    virtual uint64_t played() const = 0;
    // Asks for `frame`; false when it is out of that range or the run cannot be rewound. It takes
    // effect once the front end's call under way returns: at the next retrace the run goes back (or
    // forward along the branch), runs the frames between without showing them or taking live
    // input, and then shows `frame` through went_to() and frame_shown(). Asked again before it took
    // effect, the later frame replaces the first.
    //
    // The frames after a seek stay on the branch, so it can be sought forward again, until the run
    // plays a frame live: a return from frame_shown() with no seek asked for cuts the branch there,
    // and from then the front end's input is the run's.
    virtual bool seek(uint64_t frame) = 0;
    virtual RewindFigures figures() const = 0;
};
