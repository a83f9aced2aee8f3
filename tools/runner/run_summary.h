// How a run ended, on either machine, and the one mapping from that to brim's exit status and the
// words of the summary, the one line on standard error that ends every run:
//   animscene: exit code 0 at frame 488 (6.96 s of machine time, 0.07 s)
// Machine time is what the frames count at 70 Hz; the last figure is the real time the run took.
#pragma once

#include <stdint.h>

#include <string>

enum class RunEnd {
    Exited,         // the program's own exit code
    FrameLimit,     // --max-frames, or the time after the script's last event
    Stopped,        // the machine could not go on (a stall, a closed window, DOSBox's time out)
    MachineFault,   // the machine or the host refused what the program did
    Break,          // DOS ended the program on Ctrl-Break or Ctrl-C
    CriticalError,  // DOS ended the program on a critical error (INT 24h)
    HostError,      // the host could not do its part (a file it could not open)
    InternalFault,  // brim itself failed: a fault to report, never the user's mistake
};

struct RunEnding {
    RunEnd end = RunEnd::Exited;
    int code = 0;         // with Exited
    std::string detail;   // what the machine or host said; the limit's reason with FrameLimit
};

struct RunVerdict {
    int status;
    std::string ending;  // "exit code 0", "stopped: ...", "machine fault: ..."
};

RunVerdict run_verdict(const RunEnding& ending);

std::string run_summary(const std::string& program, const std::string& ending, uint64_t frame,
                        double machine_seconds, double real_seconds);
