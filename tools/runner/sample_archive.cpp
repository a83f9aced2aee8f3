#include "tools/runner/sample_archive.h"

#include <unistd.h>

#include <filesystem>

#if BRIM_HAVE_ARCHIVE_BUILDER
#include "tools/archive/archive_command.h"
#else
#include <fstream>
static void build_sample_archive(const std::string& path) { std::ofstream(path, std::ios::binary); }
#endif

std::string sample_archive_path() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path path = dir / "sample-archive.bin";
    if (!fs::exists(path)) {
        // Built under a temporary name and renamed, so runs started together never read half a file.
        const fs::path part = dir / ("sample-archive.bin." + std::to_string(getpid()));
        build_sample_archive(part.string());
        fs::rename(part, path);
    }
    return path.string();
}
