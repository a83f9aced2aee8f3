// The archive check (archive/archive_check.h) on an archive file: what `brim archive check` says,
// and what `brim run` and `brim dos run` refuse to play.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/archive_check.h"

namespace brim::archive {

// Each block `program` reads (both programs' without one), read from the open file `fd`; `path`
// names it in messages. Throws BadInput naming it when it cannot be read.
std::vector<BlockVerdict> check_archive_file(int fd, const std::string& path, std::optional<Program> program = {});

// Before a run of `program` on the archive: throws BadInput with the first finding and what to do
// about it, unless every block holds; with `play_anyway` says it on standard error instead.
void refuse_broken_archive(const std::vector<BlockVerdict>& verdicts, const std::string& path, bool play_anyway);

// The program of that name, or nothing.
std::optional<Program> program_named(const std::string& name);

}  // namespace brim::archive
