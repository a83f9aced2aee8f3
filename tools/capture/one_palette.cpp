/*
 * Reduces a frame whose rows use several palettes to a single palette of 256 entries. A first pass
 * gives each new colour the next free index and renumbers the pixels to suit. When a 257th colour
 * turns up, that attempt is dropped and giflib quantises the whole picture instead.
 */
#include "tools/capture/one_palette.h"

#include <gif_lib.h>

#include <array>
#include <new>
#include <unordered_map>
#include <vector>

namespace capture {

namespace {

constexpr int W = sim::FRAME_WIDTH;
constexpr int H = sim::FRAME_HEIGHT;

uint32_t rgb_of(const sim::Palette& p, uint8_t index) {
    return uint32_t{p[index * 3u]} << 16 | uint32_t{p[index * 3u + 1]} << 8 | p[index * 3u + 2];
}

// Every colour the pixels show its own index, or false when there are more than 256.
bool exact(const sim::Frame& in, sim::Frame& out) {
    // Keyed by 0xRRGGBB and kept across rows, so a colour that two palettes hold at different
    // indices gets one output index.
    std::unordered_map<uint32_t, uint8_t> index_of;
    for (int y = 0; y < H; ++y) {
        const sim::Palette& pal = in.palette_of_row(y);
        // Within a row one palette: look each index up once.
        std::array<int, 256> row_map;
        // -1 means not met in this row. The reset matters because the next row's palette may give
        // the same index another colour.
        row_map.fill(-1);
        for (int x = 0; x < W; ++x) {
            const size_t i = static_cast<size_t>(y) * W + static_cast<size_t>(x);
            const uint8_t p = in.pixels[i];
            if (row_map[p] < 0) {
                const uint32_t c = rgb_of(pal, p);
                auto it = index_of.find(c);
                if (it == index_of.end()) {
                    // Tested before inserting, so n is at most 255 and fits its byte; the 257th
                    // colour fails with out partly filled.
                    if (index_of.size() == 256) return false;
                    const auto n = static_cast<uint8_t>(index_of.size());
                    it = index_of.emplace(c, n).first;
                    out.palette[n * 3u] = static_cast<uint8_t>(c >> 16);
                    out.palette[n * 3u + 1] = static_cast<uint8_t>(c >> 8);
                    out.palette[n * 3u + 2] = static_cast<uint8_t>(c);
                }
                row_map[p] = it->second;
            }
            out.pixels[i] = static_cast<uint8_t>(row_map[p]);
        }
    }
    return true;
}

void quantised(const sim::Frame& in, sim::Frame& out) {
    std::vector<GifByteType> r(static_cast<size_t>(W) * H), g(r.size()), b(r.size());
    for (int y = 0; y < H; ++y) {
        const sim::Palette& pal = in.palette_of_row(y);
        for (int x = 0; x < W; ++x) {
            const size_t i = static_cast<size_t>(y) * W + static_cast<size_t>(x);
            r[i] = pal[in.pixels[i] * 3u];
            g[i] = pal[in.pixels[i] * 3u + 1];
            b[i] = pal[in.pixels[i] * 3u + 2];
        }
    }
    std::array<GifColorType, 256> map{};
    // In and out: giflib reads the size wanted and writes back the number of colours it used,
    // which may be fewer; all 256 entries are copied regardless.
    int size = 256;
    if (GifQuantizeBuffer(W, H, &size, r.data(), g.data(), b.data(), out.pixels.data(), map.data()) == GIF_ERROR)
        throw std::bad_alloc();  // its only failure is running out of memory
    for (size_t i = 0; i < map.size(); ++i) {
        out.palette[i * 3] = map[i].Red;
        out.palette[i * 3 + 1] = map[i].Green;
        out.palette[i * 3 + 2] = map[i].Blue;
    }
}

}  // namespace

sim::Frame one_palette(const sim::Frame& frame) {
    if (frame.one_palette()) return frame;
    sim::Frame out;
    out.number = frame.number;
    if (!exact(frame, out)) {
        out.palette = {};
        quantised(frame, out);
    }
    return out;
}

}  // namespace capture
