/*
 * Names temporaries after the process that makes them, and removes those whose maker is gone.
 * temporary_name() joins the target, pid, start time and six random characters;
 * clear_dead_temporaries() takes such names apart with parse_temporary() and checks pid and start
 * time against the running processes. The builder and the parser must therefore change together.
 */
#include "tools/files/temporary_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <utility>

#include "tools/files/folder.h"

namespace {

constexpr const char* MARK = ".brim-";

bool all_digits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The pid and start time of a temporary's name, false for a name brim did not make.
bool parse_temporary(const std::string& name, long& pid, std::string& start) {
    if (name.size() < 2 || name[0] != '.') return false;
    // The last mark counts, as the target's own name may hold one. For
    // ".a.txt.brim-812-5530-k3x9qz" the rest is "812-5530-k3x9qz": pid 812, start 5530 and a tail
    // of exactly six characters.
    const size_t mark = name.rfind(MARK);
    if (mark == std::string::npos || mark == 0) return false;
    const std::string rest = name.substr(mark + std::char_traits<char>::length(MARK));
    const size_t first = rest.find('-');
    const size_t second = first == std::string::npos ? first : rest.find('-', first + 1);
    if (second == std::string::npos || rest.size() - second - 1 != 6) return false;
    const std::string pid_text = rest.substr(0, first);
    start = rest.substr(first + 1, second - first - 1);
    // Nine digits at most, so that std::stol cannot overflow and the value fits a pid_t.
    if (!all_digits(pid_text) || !all_digits(start) || pid_text.size() > 9) return false;
    pid = std::stol(pid_text);
    return pid > 0;
}

const std::string& own_start() {
    static const std::string start = process_start(::getpid());
    return start;
}

}  // namespace

std::string process_start(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[1024];
    std::string text;
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // The name in parentheses may hold blanks and parentheses: the fields start after the last ')'.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return {};
    // Skips the parenthesis and the blank after it, to field 3. The loop then passes 19 blanks to
    // reach field 22, the start time.
    size_t at = close + 2;
    for (int field = 3; field < 22 && at < text.size(); ++field) {
        at = text.find(' ', at);
        if (at == std::string::npos) return {};
        ++at;
    }
    const size_t end = text.find(' ', at);
    return at < text.size() ? text.substr(at, end - at) : std::string();
}

std::string temporary_name(const std::string& target) {
    static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, 0) != sizeof random)
        for (unsigned char& r : random) r = static_cast<unsigned char>(::rand());
    std::string tail = std::string(MARK) + std::to_string(::getpid()) + "-" + own_start() + "-";
    for (unsigned char r : random) tail += LETTERS[r % 36];
    // Cuts the target, never the tail that the parser needs. A tail of 21 characters leaves 233
    // for the target: with the leading dot, 255 in all.
    const size_t room = NAME_MAX - 1 - tail.size();
    return "." + target.substr(0, room) + tail;
}

void clear_dead_temporaries_once(const Folder& folder) {
    struct stat here {};
    if (::fstat(folder.fd(), &here) != 0) return;
    // Keyed by device and inode, so one folder reached by two paths is cleared once.
    static std::set<std::pair<dev_t, ino_t>> cleared;
    if (cleared.insert({here.st_dev, here.st_ino}).second) clear_dead_temporaries(folder);
}

void clear_dead_temporaries(const Folder& folder) {
    // A fresh descriptor, because closedir() closes the one it was given and the Folder must keep
    // its own.
    const int fd = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // a folder that may not be listed keeps what it holds
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        long pid = 0;
        std::string start;
        if (!parse_temporary(name, pid, start)) continue;
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        // Signal 0 sends nothing and just tests for the process; EPERM means it exists but belongs
        // to another user.
        const bool alive = ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
        // A live pid with another start time is a later process that got the same number, so the
        // file's maker is dead.
        if (alive && process_start(static_cast<pid_t>(pid)) == start) continue;
        ::unlinkat(fd, name.c_str(), 0);
    }
    ::closedir(dir);
}
