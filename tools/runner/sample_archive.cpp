#include "tools/runner/sample_archive.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "archive/archive_builder.h"
#include "tools/archive/archive_command.h"
#include "tools/archive/sample_art.h"
#include "tools/files/executable_path.h"

namespace fs = std::filesystem;

namespace {

fs::path cache_folder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "brim";
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        return fs::path(home) / ".cache" / "brim";
    return fs::temp_directory_path() / "brim-cache";
}

}  // namespace

std::string sample_archive_path() {
    const fs::path exe = executable_path();
    if (exe.empty()) throw brim::archive::ArchiveError("the sample archive: brim cannot find its own file (no /proc)");
    // Every program folder (a build tree, an installation) has its own archive: their art may differ.
    char name[64];
    std::snprintf(name, sizeof name, "sample-archive-%016zx.bin", std::hash<std::string>{}(exe.parent_path().string()));
    const fs::path folder = cache_folder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw brim::archive::ArchiveError(folder.string() + ": cannot be made for the sample archive (" + ec.message() + ")");
    const fs::path path = folder / name;
    // The art is made by code: an archive older than that code may come from older art, so it is
    // made anew.
    const auto made = fs::last_write_time(path, ec);
    bool stale = static_cast<bool>(ec);
    if (const fs::path art = sample_art_file(); !stale && !art.empty()) {
        const auto art_made = fs::last_write_time(art, ec);
        stale = !ec && made < art_made;
    }
    if (stale) brim::archive::build_sample_archive(path.string());
    return path.string();
}
