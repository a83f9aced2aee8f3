// The stand-in host on DOS: the service core with this machine's memory, archive file, input,
// trace and screen dumps behind it, and what the interrupts do for it during a run.
#pragma once

#include <stdint.h>

#include "host/dos/host_options.h"
#include "host/host_core.h"

// How the child's run ended, besides its own exit.
enum class RunEnd : uint8_t { Exited, FrameLimit, Fault };

struct RunOutcome {
    RunEnd end;
    uint32_t frame;
    FarPtr fault_at;
    const char* fault;
};

// Opens what the options name (archive, trace, input events, SharedArea). Null on success.
const char* dos_host_open(const HostOptions& options);
// Serves the child's requests from now on (INT 3), or points INT 3 at a plain IRET for no-host.
void dos_host_install();
// Starts `child` and waits for its end; its DOS return code comes back in `code`.
const char* dos_host_run_child(const char* child, uint16_t& code);
void dos_host_uninstall();
void dos_host_close();
const RunOutcome& dos_host_outcome();
