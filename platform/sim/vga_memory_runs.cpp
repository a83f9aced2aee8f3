// Runs of CPU accesses to video memory in one go, for the machine's bulk paths: each does what
// its accesses one at a time would do on the path the machine found, with plain loads and stores
// into the interleaved planes.
#include <cstring>

#include "platform/sim/vga.h"
#include "platform/sim/vga_registers.h"

namespace sim {

using namespace vga;

bool Vga::map_mask_runs_plain() const {
    if (seq_.index != SEQ_MAP_MASK) return false;
    for (int p = 0; p < PLANES; ++p)
        if (mask_paths_[1u << p].one_plane != static_cast<uint32_t>(p)) return false;
    return true;
}

namespace {
constexpr uint64_t ALL_BYTES = 0x0101010101010101u;
// The non-zero bytes of a word read from memory, as a bit per byte at bit 8k.
uint64_t nonzero_bytes(uint64_t w) {
    w |= w >> 4;
    w |= w >> 2;
    w |= w >> 1;
    return w & ALL_BYTES;
}
}  // namespace

// Eight pixels at a time: a sprite's transparent stretches are skipped a word at a time, and the
// counts come from the word, not from a test per pixel.
Vga::ColumnStores Vga::store_nonzero_column(const uint8_t* src, uint16_t count, uint16_t dest, uint16_t step) {
    const uint32_t plane = path_.one_plane;
    ColumnStores r{0, 0};
    uint32_t i = 0;
    if (uint32_t{dest} + uint32_t{step} * (count - 1u) < PLANE_SIZE) {  // no wrap at 64 KB
        // Indices rather than a pointer stepped along: the step past the last row may lie beyond
        // the planes.
        uint8_t* const cells = planes_.data();
        const size_t stride = size_t{step} * PLANES;
        size_t at = size_t{dest} * PLANES + plane;
        for (; i + 8 <= count; i += 8, at += 8 * stride) {
            uint64_t w;
            std::memcpy(&w, src + i, sizeof w);
            if (w == 0) continue;
            const uint64_t nz = nonzero_bytes(w);
            r.stores += static_cast<uint32_t>((nz * ALL_BYTES) >> 56);
            r.after_last = i + 1 + static_cast<uint32_t>(63 - __builtin_clzll(nz)) / 8;
            if (nz == ALL_BYTES) {  // the inside of a sprite: no test at all
#pragma GCC unroll 8
                for (size_t k = 0; k < 8; ++k) cells[at + k * stride] = static_cast<uint8_t>(w >> 8 * k);
            } else {
#pragma GCC unroll 8
                for (size_t k = 0; k < 8; ++k)
                    if ((w >> 8 * k & 0xFF) != 0) cells[at + k * stride] = static_cast<uint8_t>(w >> 8 * k);
            }
        }
        dest = static_cast<uint16_t>(dest + i * step);
    }
    for (; i < count; ++i, dest = static_cast<uint16_t>(dest + step)) {
        if (src[i] == 0) continue;
        cell(plane, dest) = src[i];
        ++r.stores;
        r.after_last = i + 1;
    }
    return r;
}

void Vga::store_run(const uint8_t* src, uint16_t count, uint16_t dest) {
    const uint32_t plane = path_.one_plane;
    for (uint32_t i = 0; i < count; ++i) cell(plane, static_cast<uint16_t>(dest + i)) = src[i];
}

// Each read loads the latches from its four cells and each write stores them into its own: one
// 32-bit move per address, in order, so that overlapping runs copy as the CPU's would.
void Vga::copy_latch_run(uint16_t from, uint16_t to, uint16_t count) {
    uint32_t l = latches_;
    for (uint32_t i = 0; i < count; ++i) {
        std::memcpy(&l, cells_of(static_cast<uint16_t>(from + i)), sizeof l);
        std::memcpy(cells_of(static_cast<uint16_t>(to + i)), &l, sizeof l);
    }
    latches_ = l;
}

void Vga::copy_latch_run_twice(uint16_t from, uint16_t to, uint16_t also_to, uint16_t count) {
    uint32_t l = latches_;
    for (uint32_t i = 0; i < count; ++i) {
        std::memcpy(&l, cells_of(static_cast<uint16_t>(from + i)), sizeof l);
        std::memcpy(cells_of(static_cast<uint16_t>(to + i)), &l, sizeof l);
        std::memcpy(cells_of(static_cast<uint16_t>(also_to + i)), &l, sizeof l);
    }
    latches_ = l;
}

void Vga::fill_words(uint16_t offset, uint16_t value, uint32_t words) {
    uint8_t pair[2 * PLANES];
    std::memset(pair, value & 0xFF, PLANES);
    std::memset(pair + PLANES, value >> 8, PLANES);
    uint8_t* cells = cells_of(offset);
    for (uint32_t i = 0; i < words; ++i) std::memcpy(cells + i * sizeof pair, pair, sizeof pair);
}

void Vga::store_planar_run(const uint8_t* src, uint16_t count, uint16_t dest, uint8_t plane) {
    for (uint32_t i = 0; i < count; ++i) {
        cell(plane, dest) = src[i];
        if (++plane == PLANES) {
            plane = 0;
            dest = static_cast<uint16_t>(dest + 1);
        }
    }
}

}  // namespace sim
