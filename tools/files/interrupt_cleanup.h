// What brim does on Ctrl-C (SIGINT), SIGTERM and SIGHUP: the temporary files of its whole outputs
// are removed, so a stopped run leaves each such file as it was before or not at all, those of its
// logs are renamed into place with what they hold, and brim then dies of the signal as any
// command does (the shell sees 130, 143 or 129).
//
// SIGPIPE and SIGXFSZ are ignored: a reader that went away, or a file size limit, is then a write
// that fails (EPIPE, EFBIG) and is said as any other, with the temporary removed.
//
// Work that waits on a child (a DOSBox run) asks for the signal to be held instead: the handler
// only notes it, the wait ends with EINTR, and the waiting code ends the child and unwinds, which
// removes the run folder; the caller then calls die_of_held_signal().
#pragma once

#include <cstddef>
#include <string>

void install_interrupt_cleanup();

// The handler may only do what is safe in a signal handler, so the table it reads is made before
// the run: room for `count` temporaries (it grows later too, with signals blocked, if need be).
void reserve_temporaries(std::size_t count);

// A temporary file `name` in the folder open at `folder_fd`, to remove if a signal ends brim, or,
// given `keep_as` (a name in the same folder), to rename to it; forget it once it is renamed or
// removed. The descriptor stays open while the slot is held. Call with the stopping signals
// blocked (between a file's making and its entry no signal may come); -1 for a name too long.
int remember_temporary(int folder_fd, const std::string& name, const std::string& keep_as = {});
void forget_temporary(int slot);

// The stopping signals blocked while it lives, so a file and its slot in the table come together.
class BlockStops {
public:
    BlockStops();
    ~BlockStops();
    BlockStops(const BlockStops&) = delete;
    BlockStops& operator=(const BlockStops&) = delete;

private:
    unsigned long long before_[16];  // a sigset_t
};

// While a HoldSignals lives, a signal is noted instead of ending brim.
class HoldSignals {
public:
    HoldSignals();
    ~HoldSignals();
    HoldSignals(const HoldSignals&) = delete;
    HoldSignals& operator=(const HoldSignals&) = delete;
};

// While a FinishOnStop lives (a run in the simulator), the first stopping signal is only noted,
// so that the run stops at its next frame and finishes its recordings with what they hold; a
// second one, while the run goes on or while it finishes, ends brim at once as above, so every
// whole output not yet in place is left as it was.
class FinishOnStop {
public:
    FinishOnStop();
    ~FinishOnStop();
    FinishOnStop(const FinishOnStop&) = delete;
    FinishOnStop& operator=(const FinishOnStop&) = delete;

private:
    HoldSignals held_;
};

// The signal that came while held, or 0.
int held_signal();

// Removes the temporary files and ends brim with the held signal; returns if none was held.
void die_of_held_signal();

// A child process starts with the signals brim ignores set back to their defaults.
void restore_default_signals_for_child();
