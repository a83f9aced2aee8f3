/*
 * Maps the way a run ended to brim's exit status and wording, and builds the summary line around
 * an ending's words. Both functions depend only on their arguments.
 */
#include "tools/runner/run_summary.h"

#include <cstdio>

#include "host/exit_status.h"

RunVerdict run_verdict(const RunEnding& e) {
    switch (e.end) {
    // Only the low byte counts, in status and text alike: 256 becomes 0 and -1 becomes 255.
    case RunEnd::Exited: return {e.code & 0xFF, "exit code " + std::to_string(e.code & 0xFF)};
    case RunEnd::FrameLimit: return {EXIT_NOT_ENDED, e.detail};
    case RunEnd::Stopped: return {EXIT_NOT_ENDED, "stopped: " + e.detail};
    case RunEnd::MachineFault: return {EXIT_MACHINE_FAULT, "machine fault: " + e.detail};
    case RunEnd::Break: return {EXIT_INTERRUPTED, "ended by Ctrl-Break"};
    case RunEnd::CriticalError: return {EXIT_INTERRUPTED, "ended by a critical error (INT 24h)"};
    case RunEnd::HostError: return {EXIT_BAD_INPUT, e.detail};
    case RunEnd::InternalFault: return {EXIT_INTERNAL_ERROR, "internal error: " + e.detail};
    }
    // Reached only by a value outside the enumerators, as the switch has a case for each.
    return {EXIT_INTERNAL_ERROR, "internal error: an ending brim does not know"};
}

std::string run_summary(const std::string& program, const std::string& ending, uint64_t frame,
                        double machine_seconds, double real_seconds) {
    char when[96];
    std::snprintf(when, sizeof when, " at frame %llu (%.2f s of machine time, %.2f s)",
                  static_cast<unsigned long long>(frame), machine_seconds, real_seconds);
    return program + ": " + ending + when;
}
