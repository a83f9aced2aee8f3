// SPRPROB.COM: the sprite probe on DOS, in the unchained mode as HOST.COM sets it, with the sheet in
// a block of memory it asks DOS for. Leaves PLANES.BIN and READ.BIN; exit code 0, or 1 when the
// memory or a file was not there.
#include "platform/dos/dos_api.h"
#include "platform/dos/video_mode.h"
#include "tests/dos/programs/probe_files.h"
#include "tests/dos/programs/sprite_probe.h"

namespace {
ProbeReadings g_readings;
}

int16_t program_main() {
    const uint16_t block = dos::allocate(SPRITE_PROBE_PARAGRAPHS);
    if (block == 0 || !probe_files_open()) return 1;
    video_enter_unchained();
    sprite_probe_run(block, g_readings, probe_files_checkpoint());
    const bool ok = probe_files_close(g_readings);
    video_restore_text();
    dos::release(block);
    return ok ? 0 : 1;
}
