// What brim does on Ctrl-C (SIGINT), SIGTERM and SIGHUP: the temporary files of its whole outputs
// are removed, so a stopped run leaves each such file as it was before or not at all, those of its
// logs are renamed into place with what they hold, and brim then dies of the signal as any
// command does (the shell sees 130, 143 or 129).
//
// Work that waits on a child (a DOSBox run) asks for the signal to be held instead: the handler
// only notes it, the wait ends with EINTR, and the waiting code ends the child and unwinds, which
// removes the run folder; the caller then calls die_of_held_signal().
#pragma once

#include <string>

void install_interrupt_cleanup();

// A temporary file to remove if a signal ends brim, or, given `keep_as`, to rename to it; forget
// it once it is renamed or removed. The slot is -1 when the table is full (the file is then only
// looked after by its owner).
int remember_temporary(const std::string& path, const std::string& keep_as = {});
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
