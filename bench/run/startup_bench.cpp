// What a run costs besides the machine's work: the whole-process CPU time of brim when it does
// next to nothing (its version) and of runs stopped after their first frame (exec, loading, the
// command line, the sample archive, the machine and the program's set-up). bench-animscene and
// bench-titlemenu put the whole runs next to the runs alone.
#include "bench/run/whole_run.h"

namespace {

void BM_Version(benchmark::State& state) { measure_start(state, {"--version"}, 0); }

void BM_AnimsceneFirstFrame(benchmark::State& state) {
    measure_start(state, {"run", "animscene", "--max-frames", "1"}, 3);
}

void BM_TitlemenuFirstFrame(benchmark::State& state) {
    measure_start(state, {"run", "titlemenu", "--max-frames", "1"}, 3);
}

BENCHMARK(BM_Version)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(21)->ReportAggregatesOnly();
BENCHMARK(BM_AnimsceneFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(21)->ReportAggregatesOnly();
BENCHMARK(BM_TitlemenuFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(21)->ReportAggregatesOnly();

}  // namespace
