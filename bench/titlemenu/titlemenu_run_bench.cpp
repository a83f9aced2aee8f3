// A whole titlemenu run in the simulator, as bench-animscene measures the scene: the whole process
// and the run alone against the machine time. The script goes through the menu with the mouse
// and Enter; while the program is only its frame, the run ends at once and shows the fixed cost.
#include <cstdio>
#include <fstream>

#include "bench/run/whole_run.h"
#include "hostlink/program_frame.h"

namespace {

std::string menu_script() {
    const std::string path = scratch_path("menu.txt");
    std::ofstream(path) << "10 mouse 100 80\n30 mouse 160 100 left\n32 mouse 160 100\n60 key enter down\n62 key enter up\n";
    return path;
}

void BM_TitlemenuRun(benchmark::State& state) {
    const std::string script = menu_script();
    RunOptions o;
    o.program = "titlemenu";
    o.input = script;
    measure_run(state, {"run", "titlemenu", "--input", script}, o, &program_main);
    std::remove(script.c_str());
}

BENCHMARK(BM_TitlemenuRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(21)->ReportAggregatesOnly();

}  // namespace
