// What the archive tests share: running the archive command as brim's main does, and the blocks
// of the sample archive.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brim::archive::testing {

// Runs `brim ARGS...` with the archive command as brim's main does; the exit status.
int run_archive_command(const std::vector<std::string>& args);

// The sample archive, built once per test program, and one of its blocks by name.
const std::vector<uint8_t>& sample_archive_image();
std::span<const uint8_t> sample_block(const char* name);

}  // namespace brim::archive::testing
