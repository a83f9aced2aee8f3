// A whole animscene run in the simulator, without capture, with the GIF of the whole run and with
// one PNG frame: CPU time of the whole process and of the run alone, each as a multiple of the
// 70 Hz machine time it simulates. The benchmark's time is the whole process's CPU time.
#include <cstdio>

#include "bench/run/whole_run.h"
#include "hostlink/program_frame.h"

namespace {

RunOptions scene_options() {
    RunOptions o;
    o.program = "animscene";
    return o;
}

void BM_AnimsceneRun(benchmark::State& state) {
    measure_run(state, {"run", "animscene"}, scene_options(), &program_main);
}

void BM_AnimsceneRunWithGif(benchmark::State& state) {
    const std::string gif = scratch_path("scene.gif");
    RunOptions o = scene_options();
    o.gif = gif;
    measure_run(state, {"run", "animscene", "--gif", gif}, o, &program_main);
    std::remove(gif.c_str());
}

void BM_AnimsceneRunWithOnePng(benchmark::State& state) {
    const std::string png = scratch_path("scene.png");
    RunOptions o = scene_options();
    o.png.emplace_back(300, png);
    measure_run(state, {"run", "animscene", "--png", "300=" + png}, o, &program_main);
    std::remove(png.c_str());
}

BENCHMARK(BM_AnimsceneRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(21)->ReportAggregatesOnly();
BENCHMARK(BM_AnimsceneRunWithGif)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(21)->ReportAggregatesOnly();
BENCHMARK(BM_AnimsceneRunWithOnePng)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(21)->ReportAggregatesOnly();

}  // namespace
