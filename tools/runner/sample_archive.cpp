#include "tools/runner/sample_archive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "archive/archive_builder.h"
#include "tools/archive/sample_art.h"
#include "tools/files/bad_input.h"
#include "tools/files/executable_path.h"
#include "tools/files/folder.h"
#include "tools/files/output_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* PREFIX = "sample-archive-";
// This program's and those of the few others made last; one made within the last day stays too, so
// that several build trees in use at once do not make each other's anew run after run.
constexpr size_t ARCHIVES_KEPT = 8;
constexpr time_t KEPT_SECONDS = 24 * 3600;

// The user's own, and no one else may write in it.
bool private_to_user(const Folder& folder) {
    struct stat st {};
    return ::fstat(folder.fd(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<Folder> cache_folder() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        base = (fs::path(home) / ".cache").string();
    } else {
        return std::nullopt;
    }
    try {
        const Folder folder = Folder::make(base);
        if (!private_to_user(folder)) return std::nullopt;
        Folder brim = folder.sub("brim", true, 0700);
        if (!private_to_user(brim)) return std::nullopt;
        return brim;
    } catch (const BadInput&) {
        return std::nullopt;
    }
}

std::vector<uint8_t> art_image(const std::string& shown) {
    try {
        return sample_art_image();
    } catch (const std::runtime_error& e) {  // a fault of the art itself goes on as one
        throw brim::archive::ArchiveError(shown + ": " + e.what());
    }
}

// For the one run: a file in memory, opened through its /proc path as any archive is.
std::string archive_in_memory() {
    const std::vector<uint8_t> image = art_image("the sample archive");
    const int fd = ::memfd_create("brim-sample-archive", MFD_CLOEXEC);
    if (fd < 0) throw brim::archive::ArchiveError(std::string("the sample archive: cannot be made in memory (") + std::strerror(errno) + ")");
    size_t done = 0;
    while (done < image.size()) {
        const ssize_t n = ::write(fd, image.data() + done, image.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw brim::archive::ArchiveError(std::string("the sample archive: cannot be made in memory (") + std::strerror(errno) + ")");
        done += static_cast<size_t>(n);
    }
    return "/proc/self/fd/" + std::to_string(fd);  // held open for the rest of the run
}

// Old archives of other brim programs, all but the few used last.
void prune(const Folder& folder, const std::string& mine) {
    const int fd = folder.open_beneath(".", O_RDONLY | O_DIRECTORY);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (dir == nullptr) {
        if (fd >= 0) ::close(fd);
        return;
    }
    std::vector<std::pair<struct timespec, std::string>> others;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind(PREFIX, 0) != 0 || name == mine) continue;
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) others.push_back({st.st_mtim, name});
    }
    std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) {
        return a.first.tv_sec != b.first.tv_sec ? a.first.tv_sec > b.first.tv_sec : a.first.tv_nsec > b.first.tv_nsec;
    });
    const time_t day_ago = ::time(nullptr) - KEPT_SECONDS;
    for (size_t i = ARCHIVES_KEPT - 1; i < others.size(); ++i)
        if (others[i].first.tv_sec < day_ago) ::unlinkat(fd, others[i].second.c_str(), 0);
    ::closedir(dir);
}

}  // namespace

std::string sample_archive_path() {
    const fs::path exe = executable_path();
    if (exe.empty()) throw brim::archive::ArchiveError("the sample archive: brim cannot find its own file (no /proc)");
    // Every program folder (a build tree, an installation) has its own archive: their art may differ.
    char name[64];
    std::snprintf(name, sizeof name, "%s%016zx.bin", PREFIX, std::hash<std::string>{}(exe.parent_path().string()));
    std::optional<Folder> found = cache_folder();
    if (!found) return archive_in_memory();
    const auto folder = std::make_shared<const Folder>(std::move(*found));
    // The art is made by code: an archive older than that code may come from older art, so it is
    // made anew.
    struct stat st {};
    const bool cached = ::fstatat(folder->fd(), name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    bool stale = !cached;
    struct stat art {};
    if (const fs::path code = sample_art_file(); !stale && !code.empty() && ::stat(code.c_str(), &art) == 0) {
        stale = st.st_mtim.tv_sec != art.st_mtim.tv_sec ? st.st_mtim.tv_sec < art.st_mtim.tv_sec
                                                        : st.st_mtim.tv_nsec < art.st_mtim.tv_nsec;
    }
    const FolderFile file(folder, name);
    if (stale) {
        try {
            OutputFile out(file);
            out.write(art_image(file.shown()));
            out.commit();
        } catch (const BadInput& e) {
            throw brim::archive::ArchiveError(e.what());
        }
        prune(*folder, name);
    }
    return file.shown();
}
