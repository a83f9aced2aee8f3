// The cost of the sprite blits and of one composed menu frame on the simulated PC, in time and in
// simulated accesses per call: VGA memory accesses and port accesses, as the machine counts them
// for --stats. The access counts are what a real adapter would be asked for.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <utility>

#include "display/pages.h"
#include "platform/sim/machine.h"
#include "sprites/sprite_list.h"
#include "sprites/sprite_scaled.h"
#include "sprites/sprite_sheet.h"

namespace {

constexpr FarPtr PIXELS{0x2000, 0};
constexpr FarPtr DIRECTORY{0x3000, 0};

// A machine in the state the programs draw in, with a sheet of its own.
struct Bench {
    std::unique_ptr<sim::Machine> machine = std::make_unique<sim::Machine>();
    sim::MachineScope scope{*machine};
    uint16_t next_pixel = 0;

    Bench() {
        machine->vga.set_unchained_mode();
        page_set = PageSet{PAGE_0, PAGE_1, PAGE_2};
        draw_page_mirror = PAGE_1;
        sprite_sheet = SpriteSheet{DIRECTORY, PIXELS, 0};
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < PAGE_BYTES; ++i) machine->vga.plane_mut(p)[PAGE_2 + i] = 0x30;
    }

    // A sprite with a round opaque body and transparent corners, like most of the menu's.
    uint16_t add_sprite(uint8_t w, uint8_t h, uint8_t colour) {
        const uint16_t frame = sprite_sheet.entry_count++;
        const uint32_t entry = sim::linear(DIRECTORY) + 8u * frame;
        machine->memory.write16(entry, next_pixel);
        machine->memory.write16(entry + 2, 0);
        machine->memory.write8(entry + 4, w);
        machine->memory.write8(entry + 5, h);
        machine->memory.write16(entry + 6, 0);
        for (int c = 0; c < w; ++c)
            for (int r = 0; r < h; ++r) {
                const int dx = 2 * c + 1 - w, dy = 2 * r + 1 - h;
                const bool inside = dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
                machine->memory.write8(sim::linear(PIXELS) + next_pixel + uint32_t(c * h + r), inside ? colour : 0);
            }
        next_pixel = static_cast<uint16_t>(next_pixel + w * h);
        return frame;
    }

    // Runs the timed loop as a run does, with no access cost, and reports the bus accesses per
    // call from the machine's counts.
    void run(benchmark::State& state, const std::function<void()>& call) {
        const sim::AccessCounts before = machine->counts();
        for (auto _ : state) call();
        const sim::AccessCounts& after = machine->counts();
        const auto per_call = [&](uint64_t n) {
            return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
        };
        state.counters["vram_per_call"] =
            per_call(after.vram_reads + after.vram_writes - before.vram_reads - before.vram_writes);
        state.counters["ports_per_call"] =
            per_call(after.port_reads + after.port_writes - before.port_reads - before.port_writes);
    }
};

void BM_SpriteDraw40x40(benchmark::State& state) {
    Bench b;
    const uint16_t frame = b.add_sprite(40, 40, 0x41);
    b.run(state, [&] { sprite_draw(frame, 141, 80); });
}
BENCHMARK(BM_SpriteDraw40x40);

void BM_SpriteDrawScaled40x40(benchmark::State& state) {
    Bench b;
    const uint16_t frame = b.add_sprite(40, 40, 0x41);
    const auto scale = static_cast<int16_t>(state.range(0));
    const auto mirrored = static_cast<uint8_t>(state.range(1));
    b.run(state, [&] {
        ScaledDraw d{frame, 141, 60, scale, scale, mirrored};
        sprite_draw_scaled(d);
    });
}
BENCHMARK(BM_SpriteDrawScaled40x40)->ArgNames({"scale", "mirrored"})->Args({128, 0})->Args({256, 0})->Args({384, 0})->Args({256, 1});

// The menu's list: three buttons, four highlights and the pointer on top, the pointer moving every
// frame across the buttons, each frame composed and the pages flipped.
void BM_MenuFrame(benchmark::State& state) {
    Bench b;
    SpriteList list{};
    page_parity = 0;
    sprite_list_set_view(list, 0, 0, 320, 200);
    auto add = [&](uint16_t frame, int16_t x, int16_t y, int16_t depth) {
        SpriteObject o{};
        o.frame = static_cast<int16_t>(frame);
        o.x = x;
        o.y = y;
        o.depth = depth;
        o.scale = SPRITE_UNSCALED;
        return sprite_add(list, o, 1);
    };
    const uint16_t button = b.add_sprite(60, 24, 0x50);
    const uint16_t highlight = b.add_sprite(28, 12, 0x60);
    const uint16_t arrow = b.add_sprite(12, 16, 0x70);
    for (int16_t x : {int16_t{60}, int16_t{145}, int16_t{230}}) add(button, x, 145, 3);
    for (int16_t i = 0; i < 4; ++i) add(highlight, static_cast<int16_t>(20 + 80 * i), 20, 2);
    const int16_t pointer = add(arrow, 0, 0, 0);

    int step = 0;
    b.run(state, [&] {
        // Back and forth along the buttons' row, 3 pixels a frame.
        const int t = step++ % 200;
        const int x = t < 100 ? 20 + 3 * t : 20 + 3 * (200 - t);
        sprite_place(list, pointer, static_cast<int16_t>(x), static_cast<int16_t>(140 + (t % 20)), 0, SPRITE_UNSCALED);
        sprite_list_render(list);
        std::swap(page_set.display_page, page_set.draw_page);
        draw_page_mirror = page_set.draw_page;
        page_parity = (page_parity + 1) & 1;
    });
}
BENCHMARK(BM_MenuFrame);

}  // namespace
