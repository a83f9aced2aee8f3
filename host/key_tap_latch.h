// The KeyTable as a person's keyboard drives it, change by change as the keys come. A program
// looks at the table once a frame, right after a retrace, so a key that goes down and up between
// two looks (a quick tap of Esc or Enter, shorter than a frame) would never be seen. So the host
// keeps a tap down until the program has had a frame to see it:
//
//   A press is in force at once. A release is in force at once when its key has been down over a
//   retrace; a release that comes before that waits, and goes at the first retrace after one the
//   key was down over, so every tap is down for a whole frame at least. A press that comes while
//   a release waits takes the release back: two taps within a frame are seen as one. The
//   keyboard's repeats of a held key change nothing, and a release of a key never seen pressed
//   (held since before the host listened) goes at once.
//
// Freestanding, as the service core is: HOST.COM runs it from its keyboard and retrace interrupts.
#pragma once

#include <stdint.h>

class KeyTapLatch {
public:
    // A make code (bit 7 clear) or break code (bit 7 set) from the keyboard: whether the KeyTable
    // takes it now. A break code it does not take now comes back from a later retrace.
    bool take(uint8_t code);
    // A retrace begins: `release` is called for each key whose waiting release goes now.
    void retrace(void (*release)(uint8_t key));
    // Whether a retrace has anything to do.
    bool busy() const { return busy_; }

private:
    static constexpr uint8_t KEYS = 128;
    uint8_t down_[KEYS / 8] = {};     // pressed, and not released since
    uint8_t fresh_[KEYS / 8] = {};    // pressed since the last retrace
    uint8_t waiting_[KEYS / 8] = {};  // released, the release not yet in force
    bool busy_ = false;               // a bit is set in either: the retrace has work
};
