// `brim archive build FILE`, `unpack ARCHIVE DIR` and `pack ARCHIVE DIR`, and the sample archive that
// `brim run` builds on first use.
#pragma once

#include <string>

#include "tools/files/brim_subcommand.h"

namespace brim::archive {

// Adds the `archive` command with its `build FILE`, `unpack ARCHIVE DIR` and `pack ARCHIVE DIR`
// subcommands. On failure a subcommand prints one line naming the file to standard error and
// returns status 2.
Subcommands register_archive_command(CLI::App& app);

// Writes our sample archive to `path` (atomically: readers never see half a file). Throws
// brim::archive::ArchiveError, whose message names the path, on failure.
void build_sample_archive(const std::string& path);

}  // namespace brim::archive
