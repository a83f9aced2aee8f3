// A whole titlemenu run in the simulator, as bench-animscene measures the scene: the whole process
// and the run alone against the machine time. The script goes through the intro and the title to
// the menu, opens the middle button's information screen, comes back with its back button and
// starts the game with the left button, as `make demo` does (pointer anchors; the tip is 6 right,
// 1 down).
#include <cstdio>
#include <fstream>

#include "bench/run/whole_run.h"
#include "hostlink/program_frame.h"

namespace {

std::string menu_script() {
    const std::string path = scratch_path("menu.txt");
    std::ofstream(path) << "600 mouse 179 159\n670 mouse 179 159 left\n674 mouse 179 159\n"
                           "760 mouse 271 136\n830 mouse 271 136 left\n834 mouse 271 136\n"
                           "910 mouse 94 159\n985 mouse 94 159 left\n989 mouse 94 159\n";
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
