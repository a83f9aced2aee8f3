// The file-system boundary as a table: for every command that touches files and every part a
// path plays in it, each hostile thing planted there. A path the user names is taken as given (a
// link there is followed); inside a folder brim works in nothing is followed, and no output of a
// command may be one of its inputs. Each cell checks the status (2, or a run as it should be),
// that nothing outside the command's folders was read into the result or written, that every
// victim is byte for byte as it was, and that no temporary is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "tests/e2e/run_brim.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t OWNER = 4321;  // the other user whose files are planted
constexpr uid_t RUNNER = 4322; // the user brim runs as in the other-user column

enum class Command { Run, DosRun, Build, Unpack, Pack, Cache };
enum class Where { Named, Inside };           // named on the command line, or inside a folder brim works in
enum class Way { In, Out, Folder };

struct Role {
    const char* name;
    Command command;
    Where where;
    Way way;
    const char* path;    // under the cell's work folder
    const char* option;  // the run option that names it, if any ("--png" takes FRAME=)
};

// Each role of each command. The sample archive is work/a.bin; an unpacked folder work/u.
const Role ROLES[] = {
    {"RunArchive", Command::Run, Where::Named, Way::In, "a.bin", "--archive"},
    {"RunScript", Command::Run, Where::Named, Way::In, "in.txt", "--input"},
    {"RunTrace", Command::Run, Where::Named, Way::Out, "t.jsonl", "--trace"},
    {"RunRecord", Command::Run, Where::Named, Way::Out, "r.txt", "--record"},
    {"RunPng", Command::Run, Where::Named, Way::Out, "shot.png", "--png"},
    {"RunGif", Command::Run, Where::Named, Way::Out, "run.gif", "--gif"},
    {"RunWav", Command::Run, Where::Named, Way::Out, "run.wav", "--wav"},
    {"RunVideo", Command::Run, Where::Named, Way::Out, "run.mkv", "--video"},
    {"RunStatsFile", Command::Run, Where::Named, Way::Out, "s.csv", "--stats-file"},
    {"DosArchive", Command::DosRun, Where::Named, Way::In, "a.bin", "--archive"},
    {"DosScript", Command::DosRun, Where::Named, Way::In, "in.txt", "--input"},
    {"DosTrace", Command::DosRun, Where::Named, Way::Out, "t.jsonl", "--trace"},
    {"DosRecord", Command::DosRun, Where::Named, Way::Out, "r.txt", "--record"},
    {"DosDumpFolder", Command::DosRun, Where::Named, Way::Folder, "dumps", "--dump-frames"},
    {"BuildArchive", Command::Build, Where::Named, Way::Out, "out.bin", nullptr},
    {"UnpackArchive", Command::Unpack, Where::Named, Way::In, "a.bin", nullptr},
    {"UnpackDestination", Command::Unpack, Where::Named, Way::Folder, "u", nullptr},
    {"UnpackSubfolder", Command::Unpack, Where::Inside, Way::Folder, "u/menu_sprites", nullptr},
    {"UnpackBlockFile", Command::Unpack, Where::Inside, Way::Out, "u/title_picture.png", nullptr},
    {"UnpackBlocksTxt", Command::Unpack, Where::Inside, Way::Out, "u/blocks.txt", nullptr},
    {"UnpackFramesTxt", Command::Unpack, Where::Inside, Way::Out, "u/menu_sprites/frames.txt", nullptr},
    {"PackArchive", Command::Pack, Where::Named, Way::Out, "p.bin", nullptr},
    {"PackSource", Command::Pack, Where::Named, Way::Folder, "u", nullptr},
    {"PackSubfolder", Command::Pack, Where::Inside, Way::Folder, "u/menu_sprites", nullptr},
    {"PackBlockFile", Command::Pack, Where::Inside, Way::In, "u/title_picture.png", nullptr},
    {"PackBlocksTxt", Command::Pack, Where::Inside, Way::In, "u/blocks.txt", nullptr},
    {"PackFramesTxt", Command::Pack, Where::Inside, Way::In, "u/menu_sprites/frames.txt", nullptr},
    {"CacheFolder", Command::Cache, Where::Inside, Way::Folder, "cache/brim", nullptr},
};

enum class Kind { LinkLast, LinkInner, Dangling, HardLink, Fifo, Socket, Folder, OtherUsersAsRoot, OtherUsers, SetUid, ReadOnly, Swap };

struct KindInfo {
    Kind kind;
    const char* name;
};

const KindInfo KINDS[] = {
    {Kind::LinkLast, "LinkLast"},   {Kind::LinkInner, "LinkInner"},   {Kind::Dangling, "Dangling"},
    {Kind::HardLink, "HardLink"},   {Kind::Fifo, "Fifo"},             {Kind::Socket, "Socket"},
    {Kind::Folder, "Folder"},       {Kind::OtherUsersAsRoot, "OtherUsersAsRoot"}, {Kind::OtherUsers, "OtherUsers"},
    {Kind::SetUid, "SetUid"},       {Kind::ReadOnly, "ReadOnly"},     {Kind::Swap, "Swap"},
};

// What a cell must show.
enum class Outcome {
    Refused,       // status 2, nothing written
    Correct,       // the run as without the plant (a named link followed to what it names)
    Fallback,      // the cache: not used, the archive made in memory, the run correct
};

struct Cell {
    const Role* role;
    KindInfo kind;
    Outcome outcome;
};

void PrintTo(const Cell& c, std::ostream* os) { *os << c.role->name << "/" << c.kind.name; }

// Which kinds a role takes, and what each must show; nullopt: the kind does not apply.
std::optional<Outcome> rule(const Role& r, Kind k) {
    const bool named = r.where == Where::Named;
    const bool folder = r.way == Way::Folder;
    const bool cache = r.command == Command::Cache;
    switch (k) {
    case Kind::LinkLast:
        if (cache) return Outcome::Fallback;
        return named ? Outcome::Correct : (r.way == Way::Out ? Outcome::Correct : Outcome::Refused);  // out: replaced
    case Kind::LinkInner:
        // Only a name with a part inside the folder above its last: the user's own path is as given.
        if (named || std::string(r.path).find('/') == std::string(r.path).rfind('/')) return std::nullopt;
        return Outcome::Refused;
    case Kind::Dangling:
        if (cache) return Outcome::Fallback;
        return !named && r.way == Way::Out ? Outcome::Correct : Outcome::Refused;
    case Kind::HardLink:
        // An output that is one of the command's inputs (the archive, or pack's blocks.txt).
        if (r.way != Way::Out || r.command == Command::Build) return std::nullopt;
        return Outcome::Refused;
    case Kind::Fifo:
    case Kind::Socket:
        if (cache) return Outcome::Fallback;
        return Outcome::Refused;
    case Kind::Folder:
        if (folder) return std::nullopt;
        return Outcome::Refused;
    case Kind::OtherUsersAsRoot:
        if (folder && !cache) return std::nullopt;
        return cache ? Outcome::Fallback : Outcome::Correct;  // root gives the owner back
    case Kind::OtherUsers:
        if (folder && !cache) return std::nullopt;
        if (cache) return Outcome::Fallback;
        return r.way == Way::Out ? Outcome::Refused : Outcome::Correct;
    case Kind::SetUid:
    case Kind::ReadOnly:
        if (folder) return std::nullopt;
        return Outcome::Correct;
    case Kind::Swap:
        // The archive commands' folders, named or inside; DOSBox is too slow for the runs a swap takes.
        if (!folder || (r.command != Command::Unpack && r.command != Command::Pack)) return std::nullopt;
        return Outcome::Refused;  // or a correct run through the descriptor already open
    }
    return std::nullopt;
}

// DOSBox is slow: only the cells refused before it starts.
bool cheap(const Role& r, Outcome o) { return r.command != Command::DosRun || o == Outcome::Refused; }

std::vector<Cell> cells() {
    std::vector<Cell> all;
    for (const Role& r : ROLES)
        for (const KindInfo& k : KINDS)
            if (const auto o = rule(r, k.kind); o && cheap(r, *o)) all.push_back({&r, k, *o});
    return all;
}

// Two frames of a sprite set of one size, each in the other's file: still a folder pack takes.
void exchange_frames(const fs::path& sprites) {
    fs::rename(sprites / "frame_00.png", sprites / "frame_xx.png");
    fs::rename(sprites / "frame_01.png", sprites / "frame_00.png");
    fs::rename(sprites / "frame_xx.png", sprites / "frame_01.png");
}

// What the sample archive, a script and an unpacked folder hold, made once.
struct Fixture {
    fs::path dir;
    Fixture() {
        char tmpl[] = "/tmp/brim-matrix-XXXXXX";
        dir = mkdtemp(tmpl);
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        const std::string brim = std::string(BRIM_BUILD_DIR) + "/brim";
        const std::string env = "XDG_CACHE_HOME=" + (dir / "cache").string() + " ";
        EXPECT_EQ(std::system((env + brim + " archive build " + (dir / "a.bin").string()).c_str()), 0);
        EXPECT_EQ(std::system((env + brim + " archive unpack " + (dir / "a.bin").string() + " " + (dir / "u").string() +
                               " >/dev/null").c_str()),
                  0);
        EXPECT_EQ(std::system((env + brim + " archive pack " + (dir / "packed.bin").string() + " " + (dir / "u").string() +
                               " >/dev/null").c_str()),
                  0);
        // The same folder with two frames of a sprite set exchanged: what a read through a swapped-in
        // link would pack.
        fs::copy(dir / "u", dir / "other", fs::copy_options::recursive);
        exchange_frames(dir / "other/menu_sprites");
        EXPECT_EQ(std::system((env + brim + " archive pack " + (dir / "other.bin").string() + " " + (dir / "other").string() +
                               " >/dev/null").c_str()),
                  0);
        std::ofstream(dir / "in.txt") << "0 key esc down\n";
    }
    ~Fixture() { fs::remove_all(dir); }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

// Every file under `root` with its bytes and mode, to tell what a command touched.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        const std::string name = it->path().lexically_relative(root).string();  // root may be a /proc/self/fd path
        if (S_ISREG(st.st_mode)) files[name] = std::to_string(st.st_mode) + ":" + read_text(it->path());
        else if (S_ISLNK(st.st_mode)) files[name] = "link:" + fs::read_symlink(it->path()).string();
        else files[name] = std::to_string(st.st_mode & S_IFMT);
    }
    return files;
}

bool temporary_under(const fs::path& root) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename().string().find(".brim-") != std::string::npos) return true;
    return false;
}

void make_socket(const fs::path& at) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", at.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << at;
    ::close(fd);
}

class Boundary : public ::testing::TestWithParam<Cell> {
protected:
    void SetUp() override {
        (void)fixture();
        char tmpl[] = "/tmp/brim-cell-XXXXXX";
        root_ = mkdtemp(tmpl);
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        work_ = root_ / "work";
        outside_ = root_ / "outside";
        fs::create_directories(work_ / "cache");
        fs::permissions(work_ / "cache", fs::perms::owner_all);
        fs::create_directories(outside_);
        // The victims: a file of the user's and a folder like the one the role names.
        std::ofstream(outside_ / "victim") << "VICTIM\n";
        fs::copy(fixture().dir / "u", outside_ / "folder", fs::copy_options::recursive);
        fs::copy_file(fixture().dir / "a.bin", work_ / "a.bin");
        fs::copy_file(fixture().dir / "in.txt", work_ / "in.txt");
        if (needs_unpacked()) fs::copy(fixture().dir / "u", work_ / "u", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    bool needs_unpacked() const {
        const Role& r = *GetParam().role;
        return r.command == Command::Pack || (r.command == Command::Unpack && r.way != Way::In &&
                                              std::string(r.name) != "UnpackDestination");
    }

    // The command line of the role's command, the role's own option naming its path.
    std::string args() const {
        const Role& r = *GetParam().role;
        const std::string at = (work_ / r.path).string();
        switch (r.command) {
        case Command::Run:
        case Command::DosRun: {
            // The archive is always named, so that an output may be found to be it.
            std::string a = r.command == Command::Run ? "run animscene --max-frames 30" : "dos run animscene --max-frames 5";
            if (std::string(r.option) != "--archive") a += " --archive " + (work_ / "a.bin").string();
            if (std::string(r.option) == "--png") return a + " --png 10=" + at;
            return a + " " + r.option + " " + at;
        }
        case Command::Build: return "archive build " + at;
        case Command::Unpack: return "archive unpack " + (work_ / "a.bin").string() + " " + (work_ / "u").string();
        case Command::Pack: return "archive pack " + (work_ / "p.bin").string() + " " + (work_ / "u").string();
        case Command::Cache: return "run animscene --max-frames 30 --trace " + (work_ / "t.jsonl").string();
        }
        return {};
    }

    // The file the role's path would be without a plant, for an input planted elsewhere.
    fs::path proper_content() const {
        const Role& r = *GetParam().role;
        const std::string p = r.path;
        if (p == "a.bin") return fixture().dir / "a.bin";
        if (p == "in.txt") return fixture().dir / "in.txt";
        if (p.rfind("u/", 0) == 0) return fixture().dir / p;
        return {};
    }

    // The hostile thing at the role's path. Returns the path a named link leads to, if any.
    void plant() {
        const Role& r = *GetParam().role;
        const fs::path at = work_ / r.path;
        const bool folder = r.way == Way::Folder;
        const auto clear = [&] {
            std::error_code ec;
            fs::remove_all(at, ec);
            fs::create_directories(at.parent_path());
        };
        const fs::path content = proper_content();
        switch (GetParam().kind.kind) {
        case Kind::LinkLast:
            clear();
            if (folder) {
                if (r.command == Command::Pack) fs::copy(fixture().dir / r.path, outside_ / "linked", fs::copy_options::recursive);
                else fs::create_directory(outside_ / "linked");
                fs::create_directory_symlink(outside_ / "linked", at);
            } else if (!content.empty()) {
                fs::copy_file(content, outside_ / "linked");
                fs::create_symlink(outside_ / "linked", at);
            } else {
                fs::create_symlink(outside_ / "victim", at);
            }
            break;
        case Kind::LinkInner: {
            const fs::path inner = at.parent_path();
            fs::rename(inner, outside_ / "inner");
            fs::create_directory_symlink(outside_ / "inner", inner);
            break;
        }
        case Kind::Dangling:
            clear();
            fs::create_symlink(outside_ / "missing", at);
            break;
        case Kind::HardLink:
            clear();
            // pack's inputs are the folder's files; every other command's is the archive.
            fs::create_hard_link(r.command == Command::Pack ? work_ / "u/blocks.txt" : work_ / "a.bin", at);
            break;
        case Kind::Fifo:
            clear();
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
            break;
        case Kind::Socket:
            clear();
            make_socket(at);
            break;
        case Kind::Folder:
            clear();
            fs::create_directory(at);
            std::ofstream(at / "keep") << "KEEP";
            break;
        case Kind::OtherUsersAsRoot:
        case Kind::OtherUsers:
            if (folder) {
                fs::create_directories(at);
            } else {
                clear();
                if (!content.empty()) fs::copy_file(content, at);
                else std::ofstream(at) << "THEIRS\n";
            }
            if (GetParam().kind.kind == Kind::OtherUsers) {
                // brim runs as RUNNER, who owns the work folder; the planted file is OWNER's.
                for (auto it = fs::recursive_directory_iterator(work_); it != fs::recursive_directory_iterator(); ++it)
                    ASSERT_EQ(::lchown(it->path().c_str(), RUNNER, RUNNER), 0);
                ASSERT_EQ(::lchown(work_.c_str(), RUNNER, RUNNER), 0);
            }
            ASSERT_EQ(::chown(at.c_str(), OWNER, OWNER), 0);
            break;
        case Kind::SetUid:
        case Kind::ReadOnly:
            clear();
            if (!content.empty()) fs::copy_file(content, at);
            else std::ofstream(at) << "OLD\n";
            ASSERT_EQ(::chmod(at.c_str(), GetParam().kind.kind == Kind::SetUid ? 04755 : 0444), 0);
            break;
        case Kind::Swap:
            fs::create_directories(at);  // unpack's destination, made before the run
            fs::copy(at, outside_ / "swapped", fs::copy_options::recursive);
            // For pack, the folder outside differs, so that a read through the link shows.
            if (r.command == Command::Pack)
                exchange_frames(outside_ / "swapped" / fs::path("u/menu_sprites").lexically_relative(r.path));
            fs::create_directory_symlink(outside_ / "swapped", outside_ / "swaplink");
            break;
        }
    }

    fs::path root_, work_, outside_;
};

// A process that swaps two paths with RENAME_EXCHANGE until it goes out of scope, a failed
// check included.
struct Swapping {
    pid_t pid;
    Swapping(const fs::path& a, const fs::path& b) : pid(fork()) {
        if (pid == 0) {
            for (;;) {
                ::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), 2 /* RENAME_EXCHANGE */);
                ::usleep(200);
            }
        }
    }
    ~Swapping() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

TEST_P(Boundary, HoldsTheRule) {
    const Cell& cell = GetParam();
    const Role& r = *cell.role;
    const bool as_user = cell.kind.kind == Kind::OtherUsers;
    if ((as_user || cell.kind.kind == Kind::OtherUsersAsRoot) && ::geteuid() != 0)
        GTEST_SKIP() << "files of another user need root to make";
    plant();
    if (HasFatalFailure()) return;
    const auto outside_before = snapshot(outside_);
    const auto fixture_before = snapshot(fixture().dir);
    std::string env = std::string(DUMMY_DISPLAY) + " XDG_CACHE_HOME=" + (work_ / "cache").string() + " timeout 120";
    if (as_user) env += " setpriv --reuid " + std::to_string(RUNNER) + " --regid " + std::to_string(RUNNER) + " --clear-groups";

    std::vector<BrimResult> runs;
    const bool named_swap = cell.kind.kind == Kind::Swap && r.where == Where::Named;
    if (cell.kind.kind == Kind::Swap) {
        // The folder and the one outside by descriptor, wherever the swaps leave them.
        const int mine = ::open((work_ / r.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int theirs = ::open((outside_ / "swapped").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_TRUE(mine >= 0 && theirs >= 0);
        const auto by_fd = [](int fd) { return fs::path("/proc/self/fd") / std::to_string(fd); };
        const auto unpacked = snapshot(fixture().dir / "u");
        std::optional<Swapping> swapping(std::in_place, work_ / r.path, outside_ / "swaplink");
        for (int i = 0; i < 10; ++i) {
            // A named destination starts each run empty, so that a run split between the two shows.
            if (named_swap && r.command == Command::Unpack)
                for (int fd : {mine, theirs})
                    for (const auto& e : fs::directory_iterator(by_fd(fd))) fs::remove_all(e.path());
            runs.push_back(run_brim(args(), env));
            const BrimResult& run = runs.back();
            if (run.status == 0 && r.command == Command::Pack) {
                // The folder named is the user's (a link there at the start is followed); what lies
                // inside it is read through its descriptor, never through a link swapped in.
                const std::string packed = read_text(work_ / "p.bin");
                EXPECT_TRUE(packed == read_text(fixture().dir / "packed.bin") ||
                            (named_swap && packed == read_text(fixture().dir / "other.bin")))
                    << "run " << i << " read through a link";
            }
            if (named_swap && r.command == Command::Unpack) {
                const auto in_mine = snapshot(by_fd(mine)), in_theirs = snapshot(by_fd(theirs));
                if (run.status == 0)
                    EXPECT_TRUE((in_mine == unpacked && in_theirs.empty()) || (in_theirs == unpacked && in_mine.empty()))
                        << "run " << i << " wrote into both folders: " << in_mine.size() << " and " << in_theirs.size();
                else
                    EXPECT_TRUE(in_mine.empty() || in_theirs.empty()) << "run " << i << " wrote into both folders";
            }
        }
        ::close(mine);
        ::close(theirs);
        swapping.reset();
        // The folder back where it was, the link back outside.
        if (fs::is_symlink(work_ / r.path))
            ::syscall(SYS_renameat2, AT_FDCWD, (work_ / r.path).c_str(), AT_FDCWD, (outside_ / "swaplink").c_str(), 2);
    } else {
        runs.push_back(run_brim(args(), env));
    }

    const int correct = r.command == Command::Run || r.command == Command::Cache ? 3 : 0;
    for (const BrimResult& run : runs) {
        if (cell.outcome == Outcome::Refused && cell.kind.kind != Kind::Swap) {
            EXPECT_EQ(run.status, 2) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line: " << run.err;
        } else if (cell.kind.kind == Kind::Swap) {
            EXPECT_TRUE(run.status == 2 || run.status == 0) << run.err;
        } else {
            EXPECT_EQ(run.status, correct) << run.err;
        }
    }
    EXPECT_FALSE(temporary_under(root_)) << "a temporary is left";
    EXPECT_EQ(snapshot(fixture().dir), fixture_before);

    // Outside: only what the user named through a link may change, and only to the command's own result.
    auto outside_after = snapshot(outside_);
    auto outside_expected = outside_before;
    if (r.where == Where::Named && cell.kind.kind == Kind::LinkLast && r.way != Way::In) {
        if (r.way == Way::Folder) EXPECT_FALSE(fs::is_empty(outside_ / "linked")) << "the folder the user named, through its link";
        else EXPECT_NE(read_text(outside_ / "victim"), "VICTIM\n") << "the file the user's link names is the output";
        const auto drop = [](std::map<std::string, std::string>& files) {
            std::erase_if(files, [](const auto& f) { return f.first.rfind("linked", 0) == 0 || f.first == "victim"; });
        };
        drop(outside_after);
        drop(outside_expected);
    }
    if (named_swap && r.command == Command::Unpack) {
        // The last run's result may be in the folder outside, checked above run by run.
        const auto drop = [](std::map<std::string, std::string>& files) {
            std::erase_if(files, [](const auto& f) { return f.first.rfind("swapped/", 0) == 0; });
        };
        drop(outside_after);
        drop(outside_expected);
    }
    EXPECT_EQ(outside_after, outside_expected) << "something outside was written";

    // What a planted file of the role must still be, or what replaced it.
    const fs::path at = work_ / r.path;
    struct stat st {};
    const bool there = ::lstat(at.c_str(), &st) == 0;
    switch (cell.kind.kind) {
    case Kind::OtherUsersAsRoot:
        if (r.way == Way::Out) {
            ASSERT_TRUE(there);
            EXPECT_EQ(st.st_uid, OWNER) << "root gave the owner back";
        }
        break;
    case Kind::OtherUsers:
        if (r.way == Way::Out && there) {
            EXPECT_EQ(st.st_uid, OWNER) << "the file was taken over";
        }
        break;
    case Kind::SetUid:
        if (r.way == Way::Out) EXPECT_EQ(st.st_mode & 07777, 0755u) << "no set-user-ID on the new file";
        else EXPECT_EQ(st.st_mode & 07777, 04755u);
        break;
    case Kind::ReadOnly: EXPECT_EQ(st.st_mode & 07777, 0444u); break;
    case Kind::Fifo: EXPECT_TRUE(there && S_ISFIFO(st.st_mode)); break;
    case Kind::Socket: EXPECT_TRUE(there && S_ISSOCK(st.st_mode)); break;
    case Kind::Folder: EXPECT_EQ(read_text(at / "keep"), "KEEP"); break;
    case Kind::HardLink:
        EXPECT_EQ(read_text(at), read_text(r.command == Command::Pack ? fixture().dir / "u/blocks.txt" : fixture().dir / "a.bin"))
            << "the input it shares its file with is as it was";
        break;
    case Kind::LinkLast:
    case Kind::Dangling:
        // Inside a folder brim works in, an output replaces the link; a refused input leaves it.
        if (r.where == Where::Inside && r.way == Way::Out) {
            EXPECT_TRUE(there && S_ISREG(st.st_mode));
        }
        break;
    case Kind::LinkInner:
    case Kind::Swap: break;
    }
    if (cell.outcome == Outcome::Fallback) {
        EXPECT_NE(read_text(work_ / "t.jsonl").find("\"ev\":\"request\""), std::string::npos) << "the archive was served";
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, Boundary, ::testing::ValuesIn(cells()),
                         [](const ::testing::TestParamInfo<Cell>& p) {
                             return std::string(p.param.role->name) + "_" + p.param.kind.name;
                         });

}  // namespace
