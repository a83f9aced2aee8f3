// Plays the commands of a music block (host/imf_format.h) against a tick clock: which OPL2
// register writes are due by now, in the block's order, the piece looping for ever. Freestanding
// (no heap, no run-time), so HOST.COM plays from its timer with it and native tests can check it.
//
// Time of command i in a pass = the sum of the waits before it. The last command's wait counts as
// the last non-zero wait before it, as players of the form take it, so one pass is as long here
// as in the simulator's player (imf_loop_ticks).
#pragma once

#include <stdint.h>

struct ImfWrite {
    uint8_t reg;
    uint8_t value;
};

struct ImfSequencer {
    const uint8_t* commands;  // the block's command bytes, lent for as long as the piece plays
    uint16_t count;           // commands in a pass
    uint16_t next;            // the command that comes next
    uint16_t last_wait;       // what the last command of a pass waits
    int32_t due_in;           // ticks until `next` is due; 0 or less: due now (below 0: behind)
};

// How far the sequencer may fall behind when its writes are taken out more slowly than they
// come due: beyond this the piece slows down instead of racing to catch up.
constexpr int32_t IMF_MAX_LAG_TICKS = 560;

// One pass in ticks; 0 for command bytes that are no piece: none, not whole commands, or no wait
// before the last command.
uint32_t imf_pass_ticks(const uint8_t* commands, uint16_t bytes);

// From the first command, due now. False (and nothing to play) if the bytes are no piece.
bool imf_sequencer_start(ImfSequencer& s, const uint8_t* commands, uint16_t bytes);

// Takes the next write that is due by now; false when none is.
bool imf_sequencer_next(ImfSequencer& s, ImfWrite& out);

// The clock moves on by `ticks`.
void imf_sequencer_advance(ImfSequencer& s, uint16_t ticks);
