// What the window's inspector pane costs each frame it is open: the inspection of the menu as it
// stands and its sheet drawn, as the window makes them for every frame shown.
#include <benchmark/benchmark.h>

#include <memory>

#include "display/pages.h"
#include "hostlink/program_frame.h"
#include "titlemenu/titlemenu_state.h"
#include "tools/examine/examination.h"
#include "tools/examine/examination_sheet.h"
#include "tools/files/input_file.h"
#include "tools/runner/sample_archive.h"

namespace {

struct Stop {};

// The program's statics start once a process, so the menu is run to frame 640 once and measured there.
void BM_PaneOfTheMenu(benchmark::State& state) {
    sim::Machine machine;
    sim::MachineScope scope(machine);
    sim::SimHostOptions options;
    const std::string archive = sample_archive_path();
    options.archive_source = std::make_shared<sim::ArchiveFile>(open_input_file(archive), archive);
    options.keep_requests = true;
    sim::SimHost host(machine, std::move(options));
    machine.set_retrace_hook([&](uint64_t f) {
        if (f != 641) return;
        for (auto _ : state) {
            const InspectionSheet sheet =
                inspection_sheet(inspect_machine("titlemenu", machine, &host, ProgramView{&page_set, &page_parity, &menu_sprites}));
            benchmark::DoNotOptimize(sheet.rgb.data());
        }
        throw Stop{};
    });
    try {
        program_main();
    } catch (const Stop&) {
    }
}

BENCHMARK(BM_PaneOfTheMenu)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
