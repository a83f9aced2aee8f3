// The art linked into the program that asks for it.
#include <system_error>

#include "art/sample_blocks.h"
#include "tools/archive/sample_art.h"

std::vector<uint8_t> sample_art_image() { return brim::art::build_sample_archive_image(); }

std::filesystem::path sample_art_file() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec);
}
