#include "tools/dos/dosbox_process.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "host/quoted_word.h"
#include "tools/files/bad_input.h"
#include "tools/files/input_file.h"
#include "tools/files/null_device.h"
#include "tools/files/interrupt_cleanup.h"
#include "tools/files/temporary_names.h"
#include "tools/files/output_file.h"
#include "tools/files/progress_line.h"

namespace fs = std::filesystem;

namespace {

// Every device DOSBox could emulate beyond the CPU, the VGA and the DOS is off; sound is off
// (nosound) so no audio device is needed. The conventional memory is left plain: no XMS, EMS or
// UMBs, as on the machines the programs were written for.
std::string config_text(const DosboxJob& job) {
    std::ostringstream c;
    c << "[sdl]\nfullscreen=false\noutput=surface\nautolock=" << (job.window ? "true" : "false") << "\n"
         "[dosbox]\nmachine="
      << job.machine << "\nmemsize=16\ncaptures="
      << (job.folder / "captures").string()
      << "\n"
         "[render]\nframeskip=0\naspect=false\nscaler=none\n"
         "[cpu]\ncore=normal\ncputype=auto\ncycles=fixed "
      << job.cycles
      << "\n"
         "[mixer]\nnosound=true\n"
         "[midi]\nmpu401=none\nmididevice=none\n"
         "[sblaster]\nsbtype=none\n"
         "[gus]\ngus=false\n"
         "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
         "[joystick]\njoysticktype=none\n"
         "[serial]\nserial1=disabled\nserial2=disabled\nserial3=disabled\nserial4=disabled\n"
         "[dos]\nxms=false\nems=false\numb=false\nkeyboardlayout=none\n"
         "[ipx]\nipx=false\n"
         // Without CALL the shell never comes back from the batch file to the EXIT.
         "[autoexec]\nmount c \""
      << job.folder.string() << "\"\nc:\ncall RUN.BAT\nexit\n";
    return c.str();
}

// DOSBox-X in Node has no window; its sound devices are off as DOSBox's are.
std::string dosbox_x_config_text(const DosboxJob& job) {
    std::ostringstream c;
    c << "[dosbox]\nmachine=" << job.machine << "\nmemsize=16\n"
      << "[cpu]\ncore=normal\ncputype=auto\ncycles=fixed " << job.cycles << "\n"
      << "[mixer]\nnosound=true\n"
      << "[sblaster]\nsbtype=none\noplmode=none\n"
      << "[speaker]\npcspeaker=false\n"
      << "[dos]\nxms=false\nems=false\numb=false\n"
      << "[autoexec]\nmount c .\nc:\ncall RUN.BAT\n";
    return c.str();
}

// What run.mjs waits for on the console before it takes the files back.
constexpr const char* DOSBOX_X_DONE = "echo BRIM-RUN-DONE";

bool executable_in_path(const std::string& name, std::string& found) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            found = candidate.string();
            return true;
        }
    }
    return false;
}


// `timeout` puts itself and DOSBox in a process group of their own (so a terminal's Ctrl-C does not
// reach them): the group is asked to end, then made to.
void end_process_group(pid_t leader) {
    ::kill(-leader, SIGTERM);
    int status = 0;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (::waitpid(leader, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(-leader, SIGKILL);
    while (::waitpid(leader, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::string dosbox_command() {
    std::string found;
    return executable_in_path("dosbox", found) ? found : std::string();
}

std::string dosbox_x_runner() {
    std::string node;
    if (!executable_in_path("node", node)) return {};
    const char* dir = std::getenv("BRIM_DOSBOX_X_DIR");
    const fs::path folder = dir != nullptr ? fs::path(dir) : fs::path(BRIM_DOSBOX_X_DIR);
    if (!fs::exists(folder / "node_modules" / "emulators" / "package.json")) return {};
    return (folder / "run.mjs").string();
}

DosboxOutcome run_dosbox(const DosboxJob& job) {
    const bool x = job.emulator == Emulator::DosboxX;
    const std::string program = x ? dosbox_x_runner() : dosbox_command();
    if (program.empty())
        throw std::runtime_error(x ? "DOSBox-X is not installed (node and tools/dos/dosbox-x: scripts/install-deps)"
                                   : "dosbox is not installed (Debian package dosbox)");
    std::string batch = "@echo off\r\n";
    for (const auto& line : job.batch) batch += line + "\r\n";
    if (x) batch += std::string(DOSBOX_X_DONE) + "\r\n";
    // A run folder made by this process (mkdtemp, 0700), opened once; its files go through it.
    const FolderRef files = job.files ? job.files : std::make_shared<const Folder>(Folder::open(job.folder.string()));
    put_run_file(FolderFile(files, "RUN.BAT"), batch);
    const fs::path config = job.folder / "dosbox.conf";
    put_run_file(FolderFile(files, "dosbox.conf"), x ? dosbox_x_config_text(job) : config_text(job));
    if (!x) files->sub("captures", true);
    const FolderFile log(files, "dosbox.log");

    const std::string seconds = std::to_string(job.timeout.count());
    std::vector<std::string> args{"timeout", "-k", "5", seconds};
    if (x) {
        // run.mjs keeps its own deadline a little inside timeout's, to bring the files back.
        args.insert(args.end(), {"node", program, job.folder.string(), std::to_string(job.timeout.count() - 2)});
    } else {
        args.insert(args.end(), {program, "-conf", config.string()});
    }
    // What DOSBox prints goes to a file of the run folder made as every output is; it is put in
    // place, and read, when DOSBox has ended.
    OutputFile log_file(log, OutputFile::Kind::Scratch);
    if (held_signal() != 0) throw DosRunInterrupted();
    const auto start = std::chrono::steady_clock::now();
    const pid_t parent = ::getpid();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("cannot start DOSBox: ") + std::strerror(errno));
    if (pid == 0) {
        // Headless: SDL's dummy drivers. A home of its own, so DOSBox leaves the user's alone.
        if (!job.window) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        // DOSBox ends with brim, even a brim killed outright: timeout gets SIGTERM when brim dies
        // and passes it on to DOSBox.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) _exit(127);
        restore_default_signals_for_child();
        setenv("HOME", job.folder.c_str(), 1);
        const int fd = log_file.fd();
        const int null = open_null_device(O_RDONLY);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        if (null >= 0) dup2(null, 0);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("timeout", argv.data());
        _exit(127);
    }
    int status = 0;
    {
        ProgressLine progress;
        while (true) {
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid || (done < 0 && errno != EINTR)) break;
            if (held_signal() != 0) {
                progress.clear();
                end_process_group(pid);
                throw DosRunInterrupted();
            }
            char text[80];
            std::snprintf(text, sizeof text, "brim: DOSBox running, %.0f s", progress.elapsed());
            progress.update(text);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    DosboxOutcome outcome;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    log_file.commit();
    const std::vector<uint8_t> said = read_run_file(log);
    outcome.log.assign(said.begin(), said.end());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 127) throw std::runtime_error("cannot run timeout and dosbox");
    outcome.timed_out = code == 124 || code == 137 || WIFSIGNALED(status);
    return outcome;
}

namespace {

constexpr const char* RUN_FOLDER_PREFIX = "brim-dos-";
constexpr const char* OWNER_FILE = "brim.owner";

std::string owner_text(pid_t pid) { return std::to_string(pid) + " " + process_start(pid) + "\n"; }

// A run folder whose owner file names a process that is gone (a brim killed outright) is removed;
// one without an owner file, or of another user, is left alone. Each is opened beneath the
// temporary folder and checked on its descriptor, so a link planted there is never followed.
void remove_abandoned_run_folders(const fs::path& base) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(RUN_FOLDER_PREFIX, 0) != 0) continue;
        std::istringstream in;
        try {
            // TMPDIR is the user's to name; the run folder in it is reached by descriptor, no link followed.
            const auto folder = std::make_shared<const Folder>(Folder::open(base.string()).sub(name));
            struct stat st {};
            if (::fstat(folder->fd(), &st) != 0 || st.st_uid != ::getuid()) continue;
            const std::vector<uint8_t> owner = read_run_file(FolderFile(folder, OWNER_FILE));
            in.str(std::string(owner.begin(), owner.end()));
        } catch (const BadInput&) {
            continue;
        }
        long pid = 0;
        std::string started;
        if (!(in >> pid >> started) || pid <= 0) continue;
        const bool alive = ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
        if (alive && process_start(static_cast<pid_t>(pid)) == started) continue;
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

}  // namespace

RunFolder::RunFolder() {
    const fs::path base = fs::temp_directory_path();
    remove_abandoned_run_folders(base);
    std::string tmpl = (base / (std::string(RUN_FOLDER_PREFIX) + "XXXXXX")).string();
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error(std::string("cannot make a run folder: ") + std::strerror(errno));
    path_ = tmpl;
    // mkdtemp has no form that takes a folder's descriptor: the new 0700 folder is opened once by
    // its path, in a TMPDIR where no one else may rename it (sticky or private), and used by descriptor.
    files_ = std::make_shared<const Folder>(Folder::open(path_.string()));
    put_run_file(FolderFile(files_, OWNER_FILE), owner_text(::getpid()));
}

void check_run_folder_base() {
    const std::string base = fs::temp_directory_path().string();
    for (const char c : base) {
        if (c != '"' && c != '%' && static_cast<unsigned char>(c) >= 0x20) continue;
        const char* env = std::getenv("TMPDIR");
        throw BadInput("TMPDIR", std::string(env != nullptr ? quoted_word(env) : quoted_word(base)) + " holds " +
                                     (c == '"' ? "a '\"'" : c == '%' ? "a '%'" : "a control character") +
                                     ", which DOSBox cannot mount; give a folder whose path has none");
    }
}

void put_run_file(const FolderFile& file, std::string_view bytes) {
    OutputFile out(file, OutputFile::Kind::Scratch);
    out.write(bytes);
    out.commit();
}

std::vector<uint8_t> read_run_file(const FolderFile& file) {
    struct stat st {};
    if (::fstatat(file.folder->fd(), file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return read_input_file(file, std::numeric_limits<size_t>::max(), InputLinks::Refuse);
}

RunFolder::~RunFolder() {
    if (std::getenv("BRIM_KEEP_DOS_RUN") != nullptr) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}
