/*
 * Opens the folders a user names and reaches what lies beneath them by descriptor. open, make and
 * for_output take a path as given and yield a Folder that owns one descriptor; open_beneath and
 * sub start from it and go through open_beneath_fd, which cuts a name into parts and hands them to
 * openat2, or to walk_beneath when openat2 is off or missing. Failures below this level travel as
 * -1 with errno, so errno is saved before a close that could change it.
 */
#include "tools/files/folder.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "tools/files/bad_input.h"

namespace fs = std::filesystem;

namespace {

// Turned off at the first ENOSYS, so later opens go straight to the walk without trying the call
// again.
std::atomic<bool> g_openat2{true};

std::string reason() { return std::strerror(errno); }

// The parts of a name beneath a folder; false for one that could leave it.
bool split_beneath(std::string_view name, std::vector<std::string>& parts) {
    // A NUL is refused because c_str() would end the name there, and the kernel would open
    // something other than what was checked.
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    size_t at = 0;
    // Empty parts and "." are dropped: "a//./b" gives a and b. The loop runs once more at
    // name.size(), which for "a/" yields an empty last part and then ends.
    while (at <= name.size()) {
        const size_t end = std::min(name.find('/', at), name.size());
        const std::string_view part = name.substr(at, end - at);
        // Refused wherever it stands, even in "a/../b", which would not leave the folder.
        if (part == "..") return false;
        if (!part.empty() && part != ".") parts.emplace_back(part);
        at = end + 1;
    }
    return true;
}

// openat(O_NOFOLLOW) says ENOTDIR for a link where a folder is wanted: say ELOOP, as openat2 does.
int link_or(int dir, const std::string& part, int error) {
    struct stat st {};
    if (::fstatat(dir, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) return ELOOP;
    return error;
}

// Needs at least one part, since the last is taken with back(). The caller's dir is never closed
// here; each folder opened on the way is closed as soon as the next step is done.
int walk_beneath(int dir, const std::vector<std::string>& parts, int flags, mode_t mode) {
    int at = dir;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        // O_PATH is enough for a folder that serves as the base of the next openat, and it asks
        // for no read permission on it.
        const int next = ::openat(at, parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = next < 0 ? link_or(at, parts[i], errno) : 0;
        if (at != dir) ::close(at);
        if (next < 0) {
            errno = error;
            return -1;
        }
        at = next;
    }
    const int fd = ::openat(at, parts.back().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    const int error = fd < 0 ? (errno == ENOTDIR ? link_or(at, parts.back(), errno) : errno) : 0;
    if (at != dir) ::close(at);
    errno = error;
    return fd;
}

}  // namespace

void use_openat2(bool allowed) { g_openat2 = allowed; }

Folder Folder::open(const std::string& path) {
    if (path.empty()) throw BadInput("''", "a folder needs a name");
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be written but not listed is still a folder to write in.
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == ENOTDIR) throw BadInput(path, "is not a folder");
    if (fd < 0) throw BadInput(path, "cannot be opened as a folder (" + reason() + ")");
    return Folder(fd, path);
}

Folder Folder::make(const std::string& path) {
    if (path.empty()) throw BadInput("''", "a folder needs a name");
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) throw BadInput(path, "is a file, not a folder");
    fs::create_directories(path, ec);
    if (ec) throw BadInput(path, "cannot be made (" + ec.message() + ")");
    return open(path);
}

Folder Folder::for_output(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) return Folder(fd, folder);
    // Kept for the last message, as the second open and the stat calls overwrite errno.
    const int error = errno;
    if (error == EACCES) {
        const int path_fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (path_fd >= 0) return Folder(path_fd, folder);
    }
    // The first part of the folder that is missing or no folder, for the message.
    fs::path walked;
    // For "a/b/c" with b missing, "a" passes and "a/b" is named. If each part proves to be a
    // folder, the message after the loop gives the error of the first open.
    for (const fs::path& part : fs::path(folder)) {
        walked /= part;
        struct stat st {};
        if (::stat(walked.c_str(), &st) != 0) throw BadInput(path, "cannot be written (no folder " + walked.string() + ")");
        if (!S_ISDIR(st.st_mode)) throw BadInput(path, "cannot be written (" + walked.string() + " is not a folder)");
    }
    throw BadInput(path, "cannot be written (" + std::string(std::strerror(error)) + ")");
}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
Folder::Folder(Folder&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }

Folder& Folder::operator=(Folder&& other) noexcept {
    // Without this test, assigning a Folder to itself would close the descriptor it goes on
    // holding.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

Folder::~Folder() {
    if (fd_ >= 0) ::close(fd_);
}

std::string Folder::shown(std::string_view name) const {
    // "x.dat" in "." is shown as "x.dat", in "out" or "out/" as "out/x.dat".
    if (path_ == ".") return std::string(name);
    return path_ + (path_.ends_with('/') ? "" : "/") + std::string(name);
}

static int open_beneath_fd(int dir, std::string_view name, int flags, mode_t mode) {
    std::vector<std::string> parts;
    if (!split_beneath(name, parts)) {
        // The same errno openat2 gives for a path that climbs out, so callers test for one value.
        errno = EXDEV;
        return -1;
    }
    // A name such as "." or "./" leaves no parts and means the folder itself.
    if (parts.empty()) parts.emplace_back(".");
    if (g_openat2.load()) {
        std::string joined;
        for (const std::string& p : parts) joined += (joined.empty() ? "" : "/") + p;
        open_how how {};
        how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
        how.mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode : 0;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        const long fd = ::syscall(SYS_openat2, dir, joined.c_str(), &how, sizeof how);
        // ENOSYS alone leads to the walk; with other errors, such as ELOOP or ENOENT, openat2 has
        // given its answer.
        if (fd >= 0 || errno != ENOSYS) return static_cast<int>(fd);
        g_openat2 = false;
    }
    return walk_beneath(dir, parts, flags, mode);
}

int Folder::open_beneath(std::string_view name, int flags, mode_t mode) const {
    return open_beneath_fd(fd_, name, flags, mode);
}

Folder Folder::sub(std::string_view name, bool make, mode_t mode) const {
    std::vector<std::string> parts;
    const std::string shown_name = name.empty() ? path_ : shown(name);
    if (!name.empty() && !split_beneath(name, parts)) throw BadInput(shown_name, "lies outside " + path_);
    // Starts as this Folder's own descriptor, which must stay open, hence the comparisons with fd_
    // before closing.
    int at = fd_;
    std::string walked;
    for (const std::string& part : parts) {
        walked += (walked.empty() ? "" : "/") + part;
        int error = 0;
        // EEXIST is no failure: the open that follows accepts a folder already there and refuses a
        // link or a file of that name.
        if (make && ::mkdirat(at, part.c_str(), mode) != 0 && errno != EEXIST) error = errno;
        const int next = error != 0 ? -1 : open_beneath_fd(at, part, O_RDONLY | O_DIRECTORY, 0);
        if (error == 0 && next < 0) error = errno;
        if (at != fd_) ::close(at);
        if (next < 0) {
            const std::string what = shown(walked);
            if (error == ELOOP) throw BadInput(what, "is a link; nothing inside a folder brim works in is followed");
            if (error == ENOTDIR) throw BadInput(what, "is not a folder");
            if (make) throw BadInput(what, "cannot be made (" + std::string(std::strerror(error)) + ")");
            throw BadInput(what, "cannot be opened as a folder (" + std::string(std::strerror(error)) + ")");
        }
        at = next;
    }
    // With no parts to walk, the descriptor is duplicated; otherwise two Folders would own and
    // close the same one.
    if (at == fd_) at = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (at < 0) throw BadInput(path_, "cannot be opened again (" + reason() + ")");
    return Folder(at, shown_name);
}

FolderFile FolderFile::beside(const std::string& other) const {
    // "shots/a.png" beside "a.txt" gives "shots/a.txt", with the same folder shared.
    const fs::path parent = fs::path(name).parent_path();
    return FolderFile(folder, parent.empty() ? other : (parent / other).string());
}
