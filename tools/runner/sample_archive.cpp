#include "tools/runner/sample_archive.h"

#include <filesystem>

#include "tools/archive/archive_command.h"

std::string sample_archive_path() {
    namespace fs = std::filesystem;
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    const fs::path path = exe.parent_path() / "sample-archive.bin";
    // The art is made by code linked into this program: an archive older than the program may
    // come from older art, so it is made anew.
    std::error_code ec;
    const auto made = fs::last_write_time(path, ec);
    if (ec || made < fs::last_write_time(exe)) brim::archive::build_sample_archive(path.string());
    return path.string();
}
