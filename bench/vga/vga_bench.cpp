// The cost of the emulated adapter's hot paths: a page copied through the latches, as the page
// transfers do it, the Map Mask written for each sprite column or picture pixel, and the scan-out
// of one frame, which the recorder does 70 times a second, at once or following the beam.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/sim/vga.h"
#include "platform/vga_ports.h"

namespace {

constexpr uint16_t PAGE_BYTES = 16400;

void BM_LatchPageCopy(benchmark::State& state) {
    auto vga = std::make_unique<sim::Vga>();
    vga->set_unchained_mode();
    vga->write_port(GC_INDEX, GC_BIT_MASK);
    vga->write_port(GC_DATA, 0x00);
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
    vga->write_port(SEQ_INDEX, SEQ_MAP_MASK);
    uint16_t offset = 0;
    for (auto _ : state) {
        for (uint8_t plane_bit = 1; plane_bit != 0x10; plane_bit = static_cast<uint8_t>(plane_bit << 1)) {
            vga->write_port(SEQ_DATA, plane_bit);
            vga->write_memory(offset, plane_bit);
        }
        ++offset;
    }
    benchmark::DoNotOptimize(vga->plane(3)[0]);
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

// What the recorder does for a frame: its planes at the display's start, then its rows' palettes
// once the beam has passed them; `state.range(0)` DAC writes during the display, one row apart.
void BM_ScanOutFollowingTheBeam(benchmark::State& state) {
    auto vga = std::make_unique<sim::Vga>();
    vga->set_unchained_mode();
    auto frame = std::make_unique<sim::Frame>();
    const auto writes = static_cast<uint64_t>(state.range(0));
    for (auto _ : state) {
        vga->begin_beam_frame(*frame, 0);
        for (uint64_t w = 0; w < writes; ++w) {
            vga->write_port(DAC_WRITE_INDEX, 7, 1600 * (w + 1));
            for (int c = 0; c < 3; ++c) vga->write_port(DAC_DATA, static_cast<uint8_t>(w & 63), 1600 * (w + 1));
        }
        vga->finish_beam_frame(*frame);
        benchmark::DoNotOptimize(frame->pixels.data());
    }
}
BENCHMARK(BM_ScanOutFollowingTheBeam)->Arg(0)->Arg(1)->Arg(50);

}  // namespace
