// The cost of the emulated adapter's hot paths: a page copied through the latches, as the page
// transfers do it, the Map Mask written for each sprite column or picture pixel, and the scan-out
// of one frame, which the recorder does 70 times a second.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/sim/vga.h"

namespace {

constexpr uint16_t PAGE_BYTES = 16400;

void BM_LatchPageCopy(benchmark::State& state) {
    auto vga = std::make_unique<sim::Vga>();
    vga->set_unchained_mode();
    vga->write_port(0x3CE, 0x08);
    vga->write_port(0x3CF, 0x00);
    for (auto _ : state) {
        for (uint16_t j = 0; j < PAGE_BYTES; ++j) {
            benchmark::DoNotOptimize(vga->read_memory(static_cast<uint16_t>(32800 + j)));
            vga->write_memory(static_cast<uint16_t>(16400 + j), 0);
        }
    }
    state.SetItemsProcessed(state.iterations() * PAGE_BYTES);
}
BENCHMARK(BM_LatchPageCopy);

// A Map Mask write and a pixel through the plane it selects, four planes in turn.
void BM_MapMaskAndPixel(benchmark::State& state) {
    auto vga = std::make_unique<sim::Vga>();
    vga->set_unchained_mode();
    vga->write_port(0x3C4, 0x02);
    uint16_t offset = 0;
    for (auto _ : state) {
        for (uint8_t plane_bit = 1; plane_bit != 0x10; plane_bit = static_cast<uint8_t>(plane_bit << 1)) {
            vga->write_port(0x3C5, plane_bit);
            vga->write_memory(offset, plane_bit);
        }
        ++offset;
    }
    benchmark::DoNotOptimize(vga->plane(3).data());
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_MapMaskAndPixel);

void BM_ScanOut(benchmark::State& state) {
    auto vga = std::make_unique<sim::Vga>();
    vga->set_unchained_mode();
    auto frame = std::make_unique<sim::Frame>();
    for (auto _ : state) {
        vga->scan_out(*frame);
        benchmark::DoNotOptimize(frame->pixels.data());
    }
}
BENCHMARK(BM_ScanOut);

}  // namespace
