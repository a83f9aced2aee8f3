// The display's heaviest operations on the simulated PC: a whole page copied through the latches,
// the scene's picture drawn pixel by pixel with a Map Mask write each, and a full 33-step fade.
// The counters say how much machine work one operation is.
#include <benchmark/benchmark.h>

#include <memory>

#include "display/page_transfers.h"
#include "display/pages.h"
#include "display/palette.h"
#include "platform/sim/machine.h"

namespace {

struct Pc {
    sim::Machine m;
    sim::MachineScope scope{m};
    Pc() {
        m.vga.set_unchained_mode();
        video_enter();
    }
    // VGA memory accesses that f makes, counted through the access cost (f must not wait).
    template <typename F>
    uint64_t dots(F f, sim::AccessCost cost) {
        m.set_cost(cost);
        const uint64_t before = m.clock.now();
        f();
        m.set_cost(sim::AccessCost{});
        return m.clock.now() - before;
    }
};

void BM_PageCopyFromDraw(benchmark::State& state) {
    auto pc = std::make_unique<Pc>();
    const uint64_t vram = pc->dots(page_copy_from_draw, sim::AccessCost{1, 0});
    for (auto _ : state) page_copy_from_draw();
    state.counters["vram_accesses_per_op"] = static_cast<double>(vram);
    state.SetItemsProcessed(state.iterations() * PAGE_BYTES);  // latch bytes, four pixels each
}
BENCHMARK(BM_PageCopyFromDraw)->Unit(benchmark::kMicrosecond);

// The 320 x 112 picture from far memory into the band: a far read, a Map Mask write and a VGA
// write for every pixel.
void BM_PictureDraw(benchmark::State& state) {
    auto pc = std::make_unique<Pc>();
    picture_buffer = FarPtr{0x4000, 0};
    for (uint32_t i = 0; i < PICTURE_PIXELS; ++i)
        pc->m.memory.write8(sim::linear(picture_buffer) + i, static_cast<uint8_t>(i * 7));
    const sim::AccessCounts before = pc->m.counts();
    for (auto _ : state) picture_draw();
    const sim::AccessCounts& after = pc->m.counts();
    const auto per_op = [&](uint64_t n) {
        return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
    };
    state.counters["port_writes_per_op"] = per_op(after.port_writes - before.port_writes);
    state.counters["vram_writes_per_op"] = per_op(after.vram_writes - before.vram_writes);
    state.SetItemsProcessed(state.iterations() * PICTURE_PIXELS);
}
BENCHMARK(BM_PictureDraw)->Unit(benchmark::kMicrosecond);

void BM_PaletteFadeIn(benchmark::State& state) {
    auto pc = std::make_unique<Pc>();
    for (int i = 0; i < PALETTE_BYTES; ++i) main_palette[i] = static_cast<uint8_t>(i);
    uint64_t port_writes = 0;
    pc->m.set_port_write_listener([&](uint16_t, uint8_t) { ++port_writes; });
    const uint64_t frame_before = pc->m.frame();
    palette_fade_in();
    const uint64_t frames = pc->m.frame() - frame_before;
    pc->m.set_port_write_listener(nullptr);
    for (auto _ : state) palette_fade_in();
    state.counters["port_writes_per_op"] = static_cast<double>(port_writes);
    state.counters["frames_per_op"] = static_cast<double>(frames);
}
BENCHMARK(BM_PaletteFadeIn)->Unit(benchmark::kMicrosecond);

}  // namespace
