#include "tools/runner/sample_archive.h"

#include <filesystem>

#include "tools/archive/archive_command.h"

std::string sample_archive_path() {
    namespace fs = std::filesystem;
    const fs::path path = fs::read_symlink("/proc/self/exe").parent_path() / "sample-archive.bin";
    if (!fs::exists(path)) brim::archive::build_sample_archive(path.string());
    return path.string();
}
