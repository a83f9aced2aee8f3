// The files a probe leaves on DOS: PLANES.BIN, the four planes whole (4 x 64 KB, plane 0 first, each
// read through Read Map Select) once per checkpoint, and READ.BIN, the count of readings (2 bytes,
// little-endian) and the readings.
#pragma once

#include <stdint.h>

#include "tests/dos/programs/probe_readings.h"

// Creates PLANES.BIN; false when DOS refuses.
bool probe_files_open();
// A checkpoint that appends the planes to PLANES.BIN (the context is unused).
ProbeCheckpoint probe_files_checkpoint();
// Writes READ.BIN and closes PLANES.BIN; false if any write fell short, a checkpoint's included.
bool probe_files_close(const ProbeReadings& r);
