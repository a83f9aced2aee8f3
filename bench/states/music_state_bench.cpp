// The music player's state, as the rewind ring takes it at retraces: what saving it and putting
// it back cost beside rendering one frame's music, mid-piece. The state's size is reported too.
#include <benchmark/benchmark.h>

#include <vector>

#include "art/animscene/sample_tune.h"
#include "host/music/music_player.h"
#include "platform/sim/state_io.h"

namespace {

constexpr double FRAME = 1.0 / 70.086;

// The sample tune two and a half seconds in.
void playing(brim::music::MusicPlayer& p) {
    p.load(brim::art::animscene::sample_tune_block(3589));
    p.start();
    std::vector<int16_t> out;
    p.render(2.5, out);
}

void BM_MusicRenderAFrame(benchmark::State& state) {
    brim::music::MusicPlayer p;
    playing(p);
    std::vector<int16_t> out;
    for (auto _ : state) {
        out.clear();
        p.render(FRAME, out);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_MusicSave(benchmark::State& state) {
    brim::music::MusicPlayer p;
    playing(p);
    size_t bytes = 0;
    for (auto _ : state) {
        sim::StateWriter w;
        p.visit_state(w);
        bytes = w.bytes.size();
        benchmark::DoNotOptimize(w.bytes.data());
    }
    state.counters["state_bytes"] = static_cast<double>(bytes);
}

// The piece standing is the saved one, as after a seek within a piece.
void BM_MusicRestore(benchmark::State& state) {
    brim::music::MusicPlayer p;
    playing(p);
    sim::StateWriter w;
    p.visit_state(w);
    for (auto _ : state) {
        sim::StateReader r(w.bytes);
        p.visit_state(r);
    }
}

}  // namespace

BENCHMARK(BM_MusicRenderAFrame);
BENCHMARK(BM_MusicSave);
BENCHMARK(BM_MusicRestore);
