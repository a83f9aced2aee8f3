// What names one build of brim and one archive, for machine states: a state goes on only in the
// build that made it (the programs, the machine and the host all as they were) with its archive.
#pragma once

#include <stdint.h>

#include <string>

#include "host/sim/archive_source.h"

// The GNU build ID of the running executable in hex; "unknown" when it has none.
std::string build_id();

// FNV-1a over the archive's bytes; 0 with no archive.
uint64_t archive_hash(const sim::ArchiveSource* archive);
