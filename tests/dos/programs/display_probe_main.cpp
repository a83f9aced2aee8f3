// DISPPROB.COM: the display probe on DOS. It puts the adapter in the unchained mode as HOST.COM
// does, runs the scenario in a block of memory it asks DOS for, and leaves PLANES.BIN and READ.BIN.
// Exit code 0, or 1 when the memory or a file was not there.
#include "platform/dos/dos_api.h"
#include "platform/dos/video_mode.h"
#include "tests/dos/programs/display_probe.h"
#include "tests/dos/programs/probe_files.h"

namespace {
ProbeReadings g_readings;
}

int16_t program_main() {
    const uint16_t block = dos::allocate(DISPLAY_PROBE_PARAGRAPHS);
    if (block == 0 || !probe_files_open()) return 1;
    video_enter_unchained();
    display_probe_run(block, g_readings, probe_files_checkpoint());
    const bool ok = probe_files_close(g_readings);
    video_restore_text();
    dos::release(block);
    return ok ? 0 : 1;
}
