// The piece on its way to the OPL2: started by a music request, fed from the timer's ticks,
// stopped by the release or the child's end.
//
// The timer hands out at most MUSIC_WRITES_PER_INTERRUPT writes at a time, the reset's first and
// then what the piece has due, so that no interrupt takes more than about a third of a millisecond
// (a write costs some 42 port accesses) and the frame clock's next edge is never missed. What does
// not fit waits for the next tick; the piece's clock runs on meanwhile, so it catches up.
#pragma once

#include <stdint.h>

#include "host/dos/music_opl2.h"
#include "host/imf_sequencer.h"

constexpr uint8_t MUSIC_WRITES_PER_INTERRUPT = 8;

template <class Ports>
class MusicFeed {
public:
    constexpr explicit MusicFeed(Ports ports) : ports_(ports) {}

    // The piece from its beginning, once the chip has been reset; false, and nothing more from
    // the timer, if the bytes are no piece. The timer must not be feeding meanwhile.
    bool start(const uint8_t* commands, uint16_t bytes) {
        playing_ = imf_sequencer_start(piece_, commands, bytes);
        reset_done_ = 0;
        if (playing_) sounded_ = true;
        return playing_;
    }

    // From the timer: `ticks` of the piece's clock have passed since the last call.
    void on_ticks(uint16_t ticks) {
        if (!playing_) return;
        uint8_t budget = MUSIC_WRITES_PER_INTERRUPT;
        for (; reset_done_ < OPL2_RESET_WRITES && budget > 0; ++reset_done_, --budget) {
            const ImfWrite w = opl2_reset_write(reset_done_);
            opl2_write(ports_, w.reg, w.value);
        }
        if (reset_done_ < OPL2_RESET_WRITES) return;  // the piece's clock starts with the chip ready
        ImfWrite w;
        for (; budget > 0 && imf_sequencer_next(piece_, w); --budget) opl2_write(ports_, w.reg, w.value);
        imf_sequencer_advance(piece_, ticks);
    }

    // No more writes from the timer, and every channel keyed off if anything may sound. The
    // timer must not be feeding meanwhile.
    void stop() {
        playing_ = false;
        if (!sounded_) return;
        opl2_silence(ports_);
        sounded_ = false;
    }

    bool playing() const { return playing_; }

private:
    Ports ports_;
    ImfSequencer piece_{nullptr, 0, 0, 0, 0};
    uint16_t reset_done_ = 0;  // writes of the reset made so far
    bool playing_ = false;
    bool sounded_ = false;     // the chip may sound: started since the last silence
};
