// Machine states of a ten-minute title menu run (42,000 frames, the pointer moved every 4,000 so
// the run goes on): what a state costs to save at its end, and what a run from it costs to arrive
// there (it runs the program from the start with its outputs held back), as whole processes.
// A state's size is reported beside them.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "bench/run/whole_run.h"

namespace {

constexpr int LAST_FRAME = 42000;

std::string long_script() {
    const std::string path = scratch_path("long.txt");
    std::ofstream out(path);
    for (int f = 600; f <= LAST_FRAME; f += 4000) out << f << " mouse " << 100 + f % 97 << " " << 60 + f % 53 << "\n";
    return path;
}

std::vector<std::string> run_args(const std::string& script, const std::string& more, const std::string& file) {
    return {"run", "titlemenu", "--input", script, "--max-frames", std::to_string(LAST_FRAME), more, file};
}

// The run to its frame limit, with a state saved at the end of the frame before the limit, or
// without one: the difference is the state's cost.
void BM_TenMinutesSavingAState(benchmark::State& state) {
    const std::string script = long_script(), file = scratch_path("ten.state");
    measure_start(state, run_args(script, "--save-state", std::to_string(LAST_FRAME - 1) + "=" + file), 3);
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) state.counters["state_bytes"] = static_cast<double>(st.st_size);
    std::remove(file.c_str());
    std::remove(script.c_str());
}

void BM_TenMinutesPlain(benchmark::State& state) {
    const std::string script = long_script();
    measure_start(state, {"run", "titlemenu", "--input", script, "--max-frames", std::to_string(LAST_FRAME)}, 3);
    std::remove(script.c_str());
}

// From the state at the end of the ten minutes: to arrive there, and one frame more.
void BM_TenMinutesLoadingTheState(benchmark::State& state) {
    const std::string script = long_script(), file = scratch_path("ten.state");
    if (whole_process_run(run_args(script, "--save-state", std::to_string(LAST_FRAME - 1) + "=" + file)).status != 3) {
        state.SkipWithError("the state could not be saved");
        return;
    }
    measure_start(state, run_args(script, "--load-state", file), 3);
    std::remove(file.c_str());
    std::remove(script.c_str());
}

BENCHMARK(BM_TenMinutesPlain)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(9)->ReportAggregatesOnly();
BENCHMARK(BM_TenMinutesSavingAState)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(9)->ReportAggregatesOnly();
BENCHMARK(BM_TenMinutesLoadingTheState)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(9)->ReportAggregatesOnly();

}  // namespace
