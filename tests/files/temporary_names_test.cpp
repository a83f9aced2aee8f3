// Temporaries of a run that died are cleared by the next run that writes into their folder; a
// live run's, another user's and files that only look alike are left alone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/files/folder.h"
#include "tools/files/temporary_names.h"

namespace {

namespace fs = std::filesystem;

pid_t a_dead_pid() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    return pid;
}

TEST(TemporaryNames, ADeadRunsTemporaryIsClearedALiveOnesKept) {
    char tmpl[] = "/tmp/brim-names-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const std::string mine = temporary_name("t.jsonl");
    EXPECT_EQ(mine.rfind(".t.jsonl.brim-" + std::to_string(getpid()) + "-" + process_start(getpid()) + "-", 0), 0u)
        << mine;
    const std::string dead = ".t.jsonl.brim-" + std::to_string(a_dead_pid()) + "-1-abcdef";
    const std::string reused = ".x.brim-" + std::to_string(getpid()) + "-1-abcdef";  // our pid, another start
    const std::string alike = ".t.jsonl.brim-notapid";
    for (const std::string& name : {mine, dead, reused, alike}) std::ofstream(dir / name) << "x";
    clear_dead_temporaries(Folder::open(dir.string()));
    EXPECT_TRUE(fs::exists(dir / mine));
    EXPECT_FALSE(fs::exists(dir / dead));
    EXPECT_FALSE(fs::exists(dir / reused));
    EXPECT_TRUE(fs::exists(dir / alike));
    fs::remove_all(dir);
}

TEST(TemporaryNames, ALongNameStaysWithinTheLimit) {
    const std::string name = temporary_name(std::string(255, 'n'));
    EXPECT_LE(name.size(), 255u);
    EXPECT_EQ(name.front(), '.');
}

}  // namespace
