// The window's rewinding over a ten-minute title menu run (42,000 frames, the pointer moved every
// 400), in this process with a front end that draws nothing and renders the music as the window
// does, so the ring's share of the run is the largest a window could see: the run's CPU time with the ring and without it, and seeks from
// the run's end to frames all over it, each timed from the seek asked for to the frame handed over.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tools/linked_programs.h"
#include "tools/runner/program_runner.h"

namespace {

constexpr uint64_t LAST_FRAME = 42000;

double cpu_seconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string long_script() {
    const std::string path = "/tmp/brim-rewind-bench-" + std::to_string(::getpid()) + ".txt";
    std::ofstream out(path);
    for (uint64_t f = 600; f <= LAST_FRAME; f += 400) out << f << " mouse " << 100 + f % 97 << " " << 60 + f % 53 << "\n";
    return path;
}

// At the run's end, seeks to `targets` one after another; the time of each.
class SeekingFront final : public RunFrontEnd {
public:
    SeekingFront(const FrontEndSetup& setup, std::vector<uint64_t> targets, std::vector<double>& times,
                 RewindFigures& figures)
        : machine_(setup.machine), music_(setup.music), rewind_(setup.rewind), targets_(std::move(targets)),
          times_(times), figures_(figures) {}
    void frame_shown(const sim::Frame& frame) override {
        if (music_) {
            samples_.clear();
            music_->render_until(machine_.clock.seconds(), samples_);
        }
        if (waiting_ && frame.number == targets_[next_ - 1]) {
            times_.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked_).count());
            waiting_ = false;
        }
        if (!rewind_ || (frame.number < LAST_FRAME - 1 && next_ == 0) || waiting_ || next_ >= targets_.size()) return;
        if (next_ == 0) figures_ = rewind_->figures();
        asked_ = std::chrono::steady_clock::now();
        if (rewind_->seek(targets_[next_++])) waiting_ = true;
    }
    void retrace(uint64_t) override {}

private:
    sim::Machine& machine_;
    HostMusic* music_;
    std::vector<int16_t> samples_;
    RunRewind* rewind_;
    std::vector<uint64_t> targets_;
    std::vector<double>& times_;
    RewindFigures& figures_;
    size_t next_ = 0;
    bool waiting_ = false;
    std::chrono::steady_clock::time_point asked_;
};

struct Outcome {
    double cpu = 0.0;
    std::vector<double> seeks;
    RewindFigures figures;
};

Outcome ten_minutes(uint32_t memory_mb, std::vector<uint64_t> targets) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::string script = long_script();
    RunOptions o;
    o.program = "titlemenu";
    o.window = true;
    o.input = script;
    o.max_frames = LAST_FRAME + (targets.empty() ? 0 : 2);
    o.rewind_memory_mb = memory_mb;
    Outcome out;
    const FrontEndOpener open = [&](const FrontEndSetup& setup) {
        return std::make_unique<SeekingFront>(setup, targets, out.seeks, out.figures);
    };
    const double began = cpu_seconds();
    run_program(o, linked_program("titlemenu"), open, linked_program_statics("titlemenu"));
    out.cpu = cpu_seconds() - began;
    std::remove(script.c_str());
    return out;
}

// The run's CPU time, with the ring (its memory in MB the argument) and without it (0).
void BM_TenMinutesAtAWindow(benchmark::State& state) {
    Outcome o;
    for (auto _ : state) {
        o = ten_minutes(static_cast<uint32_t>(state.range(0)), {});
        state.SetIterationTime(o.cpu);
    }
}

// Seeks from the end of the ten minutes to 60 frames spread over the whole run, in a shuffled order.
void BM_SeeksInTenMinutes(benchmark::State& state) {
    std::vector<uint64_t> targets;
    for (uint64_t k = 0; k < 60; ++k) targets.push_back(1 + (k * 7919) % (LAST_FRAME - 2));
    for (auto _ : state) {
        Outcome o = ten_minutes(RunOptions::DEFAULT_REWIND_MEMORY_MB, targets);
        std::sort(o.seeks.begin(), o.seeks.end());
        if (o.seeks.size() != targets.size()) {
            state.SkipWithError("not every seek arrived");
            return;
        }
        state.SetIterationTime(o.seeks.back());
        state.counters["seek_ms_median"] = o.seeks[o.seeks.size() / 2] * 1e3;
        state.counters["seek_ms_max"] = o.seeks.back() * 1e3;
        state.counters["states"] = static_cast<double>(o.figures.states);
        state.counters["ring_MB"] = static_cast<double>(o.figures.bytes) / (1 << 20);
    }
}

BENCHMARK(BM_TenMinutesAtAWindow)->Arg(0)->Arg(64)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SeeksInTenMinutes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace
