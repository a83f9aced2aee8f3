/*
 * Runs brim or its simulator code in forked children and turns their CPU time into benchmark
 * results. A child's stderr goes through a scratch file, from which the machine time is parsed,
 * while the in-process child sends its own timing back through a pipe. Both measuring loops report
 * manual time, so the parent's forking and file reading stay out of the figures.
 */
#include "bench/run/whole_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

double cpu_ms(const rusage& r) {
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(r.ru_utime) + ms(r.ru_stime);
}

// The machine seconds of the summary line "PROGRAM: ... at frame F (S s)".
double machine_seconds(const std::string& summary) {
    // The last parenthesis counts, so earlier ones in the output do no harm, and atof stops at the
    // " s)". Without one the result is 0, which measure_run takes as a failed run.
    const auto open = summary.rfind('(');
    return open == std::string::npos ? 0 : std::atof(summary.c_str() + open + 1);
}

void quiet(int fd, const char* path) {
    const int to = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (to >= 0) {
        ::dup2(to, fd);
        ::close(to);
    }
}

}  // namespace

std::string scratch_path(const std::string& name) { return "/tmp/bench-run-" + std::to_string(::getpid()) + "-" + name; }

RunFigures whole_process_run(const std::vector<std::string>& args) {
    const std::string err = scratch_path("stderr");
    const std::string brim = std::string(BRIM_BUILD_DIR) + "/brim";
    std::vector<char*> argv;
    std::vector<std::string> all{brim};
    all.insert(all.end(), args.begin(), args.end());
    // Pointers are taken only once `all` is complete, since growing it could move the strings.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        quiet(1, "/dev/null");
        quiet(2, err.c_str());
        ::execv(brim.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    // wait4 fills this with the usage of that one child, so earlier runs don't add to it.
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    RunFigures f;
    f.cpu_ms = cpu_ms(usage);
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(err.c_str());
    // A child ended by a signal has no exit status and keeps -1.
    f.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    f.machine_seconds = f.status != -1 && f.status != 127 ? machine_seconds(text.str()) : 0;
    return f;
}

double in_process_cpu_ms(const RunOptions& options, ProgramMain main) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        quiet(1, "/dev/null");
        quiet(2, "/dev/null");
        // The clock is read after the fork and the redirections, so neither is counted.
        timespec start{}, end{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
        run_program(options, main);
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
        // The nanosecond part may be negative: from 1.9 s to 2.1 s gives 1000 - 800 = 200 ms.
        const double ms = static_cast<double>(end.tv_sec - start.tv_sec) * 1e3 +
                          static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e6;
        if (::write(pipe_fds[1], &ms, sizeof ms) != sizeof ms) ::_exit(1);
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    double ms = 0;
    // The parent has closed its write end, so a child that dies before writing gives end of file
    // here, and 0 ms, instead of blocking.
    if (::read(pipe_fds[0], &ms, sizeof ms) != sizeof ms) ms = 0;
    ::close(pipe_fds[0]);
    ::waitpid(pid, nullptr, 0);
    return ms;
}

void measure_run(benchmark::State& state, const std::vector<std::string>& brim_args, const RunOptions& options,
                 ProgramMain main) {
    double whole = 0, inside = 0, machine = 0;
    for (auto _ : state) {
        const RunFigures f = whole_process_run(brim_args);
        if (f.machine_seconds <= 0) {
            state.SkipWithError("brim did not run");
            return;
        }
        state.SetIterationTime(f.cpu_ms / 1e3);
        whole += f.cpu_ms;
        machine += f.machine_seconds;
        inside += in_process_cpu_ms(options, main);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["machine_s"] = machine / n;
    state.counters["whole_cpu_ms"] = whole / n;
    state.counters["in_process_cpu_ms"] = inside / n;
    // How many times faster than the 70 Hz machine, whole process and run alone.
    state.counters["whole_x_machine"] = machine * 1e3 / whole;
    // A failed child adds 0 to the sum; if all did, the ratio is 0 instead of a division by zero.
    state.counters["in_process_x_machine"] = inside > 0 ? machine * 1e3 / inside : 0;
}

void measure_start(benchmark::State& state, const std::vector<std::string>& brim_args, int status) {
    double whole = 0;
    for (auto _ : state) {
        const RunFigures f = whole_process_run(brim_args);
        // The expected status need not be 0: runs stopped by a frame limit are measured with 3.
        if (f.status != status) {
            state.SkipWithError(("brim ended with status " + std::to_string(f.status)).c_str());
            return;
        }
        state.SetIterationTime(f.cpu_ms / 1e3);
        whole += f.cpu_ms;
    }
    state.counters["whole_cpu_ms"] = whole / static_cast<double>(state.iterations());
}
