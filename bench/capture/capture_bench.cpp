// What recording costs: one second of a 70 Hz run into a GIF (a sprite moving over a still picture,
// and a palette fade, which needs whole-screen images), the LZW coding of one whole screen, and
// one PNG.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/sim/raster_clock.h"
#include "tools/capture/gif_lzw.h"
#include "tools/capture/gif_recorder.h"
#include "tools/capture/png_writer.h"

namespace {

std::string scratch(const char* name) { return "/tmp/bench-capture-" + std::to_string(::getpid()) + name; }

void picture(sim::Frame& f) {
    for (size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = static_cast<uint8_t>((i % 320) / 5 + (i / 320) / 4);
    for (size_t i = 0; i < f.palette.size(); ++i) f.palette[i] = static_cast<uint8_t>(i);
}

void run_second(benchmark::State& state, bool fade) {
    auto frame = std::make_unique<sim::Frame>();
    const std::string path = scratch(".gif");
    for (auto _ : state) {
        picture(*frame);
        capture::GifRecorder gif(path);
        for (int k = 0; k < 70; ++k) {
            if (fade) {
                for (size_t i = 0; i < frame->palette.size(); ++i)
                    frame->palette[i] = static_cast<uint8_t>(i * static_cast<size_t>(70 - k) / 70);
            } else {
                // a 32x32 sprite moving right 4 pixels a frame
                const size_t left = static_cast<size_t>(k) * 4;
                for (size_t y = 80; y < 112; ++y)
                    for (size_t x = left; x < left + 32; ++x) frame->pixels[y * 320 + x] = 200;
            }
            gif.add(*frame, k / sim::RasterTiming::FRAME_RATE_HZ);
        }
        gif.finish();
    }
    std::remove(path.c_str());
}

void BM_GifSecondOfSprite(benchmark::State& state) { run_second(state, false); }
void BM_GifSecondOfFade(benchmark::State& state) { run_second(state, true); }
BENCHMARK(BM_GifSecondOfSprite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifSecondOfFade)->Unit(benchmark::kMillisecond);

void BM_GifLzwOfAScreen(benchmark::State& state) {
    auto frame = std::make_unique<sim::Frame>();
    picture(*frame);
    capture::GifLzw lzw;
    for (auto _ : state) {
        lzw.begin();
        for (size_t y = 0; y < 200; ++y) lzw.add(std::span<const uint8_t>(frame->pixels).subspan(y * 320, 320));
        benchmark::DoNotOptimize(lzw.end().data());
    }
    state.SetItemsProcessed(state.iterations() * 64000);
}
BENCHMARK(BM_GifLzwOfAScreen)->Unit(benchmark::kMicrosecond);

void BM_Png(benchmark::State& state) {
    auto frame = std::make_unique<sim::Frame>();
    picture(*frame);
    const std::string path = scratch(".png");
    for (auto _ : state) capture::write_png(*frame, path);
    std::remove(path.c_str());
}
BENCHMARK(BM_Png)->Unit(benchmark::kMillisecond);

// The encoding alone, without the file's write, fsync and rename.
void BM_PngBytes(benchmark::State& state) {
    auto frame = std::make_unique<sim::Frame>();
    picture(*frame);
    for (auto _ : state) benchmark::DoNotOptimize(capture::png_file_bytes(*frame).data());
}
BENCHMARK(BM_PngBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
