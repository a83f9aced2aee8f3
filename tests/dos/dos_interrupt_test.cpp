// Ctrl-C or SIGTERM on `brim dos run`: DOSBox and its helpers end, the temporary drive is removed,
// and brim dies of the signal as any command does.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <thread>

#include "tests/dos/dos_test_support.h"
#include "tests/e2e/run_brim.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Processes whose command line names `text` (DOSBox's names its configuration in the run folder).
int processes_naming(const std::string& text) {
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string pid = e.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string cmdline = read_text(e.path() / "cmdline");
        for (char& c : cmdline)
            if (c == '\0') c = ' ';
        if (cmdline.find(text) != std::string::npos) ++n;
    }
    return n;
}

bool wait_for(const std::function<bool()>& ready, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class DosInterrupt : public ::testing::TestWithParam<int> {};

// SIGINT and SIGTERM: DOSBox is ended, the run folder removed and the trace kept up to then.
// SIGKILL: DOSBox ends with brim all the same, and the next run removes the folder left behind.
TEST_P(DosInterrupt, EndsDosboxAndRemovesTheRunFolder) {
    SKIP_WITHOUT_DOSBOX();
    ScratchDir dir;
    const fs::path tmp = dir / "tmp";
    fs::create_directory(tmp);
    // Esc held until a frame far ahead: the scene waits for its release for many minutes.
    std::ofstream(dir / "in.txt") << "0 key esc down\n9000000 key esc up\n";
    std::vector<std::string> args{std::string(BRIM_BUILD_DIR) + "/brim", "dos", "run", "animscene", "--input",
                                  (dir / "in.txt").string(), "--trace", (dir / "t.jsonl").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"TMPDIR=" + tmp.string()};
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("TMPDIR=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&files);

    ASSERT_TRUE(wait_for([&] { return processes_naming(tmp.string() + "/brim-dos-") > 0; }, std::chrono::seconds(30)))
        << "DOSBox did not start";
    // A brim left running by a failed check is ended with the test.
    struct EndsBrim {
        pid_t pid;
        ~EndsBrim() {
            if (::kill(pid, 0) == 0) ::kill(pid, SIGKILL);
        }
    } ends_brim{pid};
    // Time for HOST.COM to start the scene, which asks for its blocks in its first frames.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(pid, GetParam());
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << status;
    EXPECT_TRUE(wait_for([&] { return processes_naming(tmp.string()) == 0; }, std::chrono::seconds(10)))
        << "DOSBox or timeout is left";
    if (GetParam() == SIGKILL) {
        EXPECT_FALSE(fs::is_empty(tmp));
        const auto next = run_brim("dos run animscene --no-host", "env TMPDIR=" + tmp.string());
        EXPECT_EQ(next.status, 255) << next.err;
        EXPECT_TRUE(fs::is_empty(tmp)) << "the dead run's folder is left";
        return;
    }
    EXPECT_TRUE(fs::is_empty(tmp)) << "the run folder is left";
    const auto trace = read_lines(dir / "t.jsonl");
    ASSERT_GE(trace.size(), 3u);
    for (const auto& line : trace) EXPECT_EQ(line.rfind("{\"ev\":", 0), 0u) << line;
}

INSTANTIATE_TEST_SUITE_P(Signals, DosInterrupt, ::testing::Values(SIGINT, SIGTERM, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(param.param == SIGINT ? "SIGINT" : param.param == SIGTERM ? "SIGTERM" : "SIGKILL");
                         });

}  // namespace
