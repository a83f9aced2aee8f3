// A write that fails for a signal's reason (a file size limit, a reader that went away) is a
// failed write like a full disk: status 2 naming the file, no temporary, the old file intact. A
// stopped run with any number of outputs leaves no temporary; one killed outright leaves one that
// the next run into the folder clears.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/e2e/run_brim.h"
#include "tests/e2e/spawned_brim.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

size_t entries(const fs::path& dir) { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }

TEST(WriteSignals, AFileSizeLimitIsAFailedWriteNamingTheFile) {
    ScratchDir dir;
    ASSERT_EQ(run_brim("archive build " + (dir / "a.bin").string()).status, 0);
    std::ofstream(dir / "run.gif") << "OLD";
    // 100 blocks of 512 bytes: the GIF of the scene is far longer.
    const auto r = run_brim("run animscene --archive " + (dir / "a.bin").string() + " --gif " + (dir / "run.gif").string(),
                            "ulimit -f 100;");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "brim: " + (dir / "run.gif").string() + ": cannot be written (File too large)\n");
    EXPECT_EQ(read_text(dir / "run.gif"), "OLD");
    EXPECT_EQ(entries(dir.path), 2u) << "no temporary is left";
}

TEST(WriteSignals, AReaderThatWentAwayIsAFailedWrite) {
    ScratchDir dir;
    // A pipe whose reader is gone before brim starts: its first write meets EPIPE.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    std::string brim = std::string(BRIM_BUILD_DIR) + "/brim", run = "run", program = "animscene", option = "--trace",
                path = "/dev/stdout";
    char* argv[] = {brim.data(), run.data(), program.data(), option.data(), path.data(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ends[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&files);
    ::close(ends[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string err = read_text(dir / "err");
    EXPECT_EQ(err.substr(0, err.find('\n') + 1), "brim: /dev/stdout: cannot be written (Broken pipe)\n") << err;
}

// More outputs than any fixed table would hold, stopped part way.
TEST(WriteSignals, AStoppedRunWithManyOutputsLeavesNoTemporary) {
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << "0 key esc down\n9000000 key esc up\n";
    fs::create_directory(dir / "out");
    std::vector<std::string> args{"run", "animscene", "--input", (dir / "in.txt").string(), "--gif", (dir / "out/run.gif").string(),
                                  "--trace", (dir / "out/t.jsonl").string()};
    for (int i = 0; i < 300; ++i) {
        args.push_back("--png");
        args.push_back(std::to_string(5000000 + i) + "=" + (dir / "out").string() + "/shot" + std::to_string(i) + ".png");
    }
    const pid_t pid = start_brim(args);
    ASSERT_GT(pid, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (entries(dir / "out") < 302 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(entries(dir / "out"), 302u) << "every temporary was made";
    kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    // The GIF finished with the frames so far and the trace put in place; the pictures of frames
    // never shown leave nothing behind.
    EXPECT_EQ(entries(dir / "out"), 2u);
    EXPECT_TRUE(fs::exists(dir / "out/run.gif"));
    EXPECT_TRUE(fs::exists(dir / "out/t.jsonl"));
}

TEST(WriteSignals, AKilledRunsTemporaryIsClearedByTheNextRunIntoItsFolder) {
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << "0 key esc down\n9000000 key esc up\n";
    const pid_t pid = start_brim({"run", "animscene", "--input", (dir / "in.txt").string(), "--gif", (dir / "run.gif").string()});
    ASSERT_GT(pid, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (entries(dir.path) < 2 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_EQ(entries(dir.path), 2u) << "the killed run's temporary is there";
    const auto r = run_brim("run animscene --max-frames 5 --trace " + (dir / "t.jsonl").string());
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(entries(dir.path), 2u) << "in.txt and the new trace only";
    EXPECT_TRUE(fs::exists(dir / "t.jsonl"));
}

}  // namespace
