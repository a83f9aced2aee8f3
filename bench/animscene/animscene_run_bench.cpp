// A whole animscene run in the simulator, as a user starts it, without capture and with the GIF:
// frames per second of wall time, against the 70 Hz of the real thing.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs brim and returns the frame at which the program ended, read from its summary line.
double run_and_count_frames(const std::string& extra) {
    const std::string err = "/tmp/bench-animscene-" + std::to_string(getpid()) + ".err";
    const std::string cmd = std::string(BRIM_BUILD_DIR) + "/brim run animscene " + extra + " 2>" + err;
    if (std::system(cmd.c_str()) != 0) return -1;
    std::ifstream in(err);
    std::stringstream s;
    s << in.rdbuf();
    std::remove(err.c_str());
    const std::string text = s.str();
    const auto at = text.find("at frame ");
    return at == std::string::npos ? -1 : std::stod(text.substr(at + 9));
}

void run_scene(benchmark::State& state, const std::string& extra) {
    double frames = 0;
    for (auto _ : state) frames += run_and_count_frames(extra);
    state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["times_real_speed"] = benchmark::Counter(frames / 70.086, benchmark::Counter::kIsRate);
}

void BM_AnimsceneRun(benchmark::State& state) { run_scene(state, ""); }
void BM_AnimsceneRunWithGif(benchmark::State& state) {
    run_scene(state, "--gif /tmp/bench-animscene-" + std::to_string(getpid()) + ".gif");
}

BENCHMARK(BM_AnimsceneRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnimsceneRunWithGif)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
