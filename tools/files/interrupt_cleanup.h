// What brim does on Ctrl-C (SIGINT) and SIGTERM: the temporary files of its outputs are removed,
// so a stopped run leaves each output file as it was before or not at all, and brim then dies of
// the signal as any command does (the shell sees 130 or 143).
//
// Work that waits on a child (a DOSBox run) asks for the signal to be held instead: the handler
// only notes it, the wait ends with EINTR, and the waiting code ends the child and unwinds, which
// removes the run folder; the caller then calls die_of_held_signal().
#pragma once

#include <string>

void install_interrupt_cleanup();

// A temporary file to remove if a signal ends brim; forget it once it is renamed or removed.
// The slot is -1 when the table is full (the file is then only removed by its owner).
int remember_temporary(const std::string& path);
void forget_temporary(int slot);

// While a HoldSignals lives, a signal is noted instead of ending brim.
class HoldSignals {
public:
    HoldSignals();
    ~HoldSignals();
    HoldSignals(const HoldSignals&) = delete;
    HoldSignals& operator=(const HoldSignals&) = delete;
};

// The signal that came while held, or 0.
int held_signal();

// Removes the temporary files and ends brim with the held signal; returns if none was held.
void die_of_held_signal();
