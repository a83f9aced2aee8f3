// The run: what the options name is opened, the host's interrupts go in, the child is started and
// waited for, and how it ended is kept. Giving the machine back is machine_restore.h's, for every
// way out alike.
#pragma once

#include <stdint.h>

#include "host/dos/service_machine.h"
#include "host/dos/host_options.h"
#include "host/dos/interrupts.h"
#include "host/host_core.h"

// How the child's run ended.
enum class RunEnd : uint8_t {
    Exited,         // by itself
    FrameLimit,     // ended by the host at the frame limit
    Fault,          // ended by the host, which refused a request
    Break,          // Ctrl-Break or Ctrl-C
    CriticalError,  // a critical error (INT 24h)
    Resident,       // it ended but stayed resident
};

struct RunOutcome {
    RunEnd end;
    uint32_t frame;
    FarPtr fault_at;
    const char* fault;
};

// Opens what the options name (archive, trace, input events, SharedArea). Null on success.
const char* run_open(const HostOptions& options);
// Serves the child's requests from now on (INT 3), or points INT 3 at a plain IRET for no-host.
void run_install();
// Starts `child` and waits for its end; its exit code comes back in `code`.
const char* run_child(const char* child, uint16_t& code);
// No more music and no more frame clock.
void run_stop();
void run_close();
const RunOutcome& run_outcome();

// For the request service.
HostCore* run_core();
DosMachine& run_machine();
const HostOptions& run_options();
// The end a noted break or critical error calls for; Exited when none is noted.
RunEnd run_pending_stop();
// Sends the interrupted child to its end for `why`, unless its end is decided already.
void run_end_child(RunEnd why, InterruptFrame& f);
// What a Fault end refused, and where.
void run_fault(const char* what, FarPtr where);
