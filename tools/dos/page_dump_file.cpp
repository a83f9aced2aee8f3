/*
 * Checks a dump's signature and exact size, then turns its header, palette and four consecutive
 * planes into a simulator frame with one byte per pixel.
 */
#include "tools/dos/page_dump_file.h"

#include <stdexcept>

namespace {

constexpr size_t HEADER = 16;
constexpr size_t DAC = 768;

uint32_t le(std::span<const uint8_t> b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

}  // namespace

sim::Frame frame_from_page_dump(std::span<const uint8_t> bytes) {
    if (bytes.size() < HEADER + DAC || bytes[0] != 'B' || bytes[1] != 'P' || bytes[2] != 'G' || bytes[3] != '1')
        throw std::invalid_argument("not a page dump");
    const uint32_t row_bytes = le(bytes, 10, 2);
    // Rows may be wider than the screen; at 80 bytes a row, a plane is 16000 bytes and the file
    // 64784.
    const size_t plane_size = size_t{row_bytes} * sim::FRAME_HEIGHT;
    if (row_bytes < sim::FRAME_WIDTH / 4 || bytes.size() != HEADER + DAC + 4 * plane_size)
        throw std::invalid_argument("page dump of the wrong size");

    sim::Frame frame;
    frame.number = le(bytes, 4, 4);
    for (size_t i = 0; i < DAC; ++i) {
        const uint8_t v = bytes[HEADER + i] & 0x3F;
        // Repeating the top bits fills the range: 63 becomes 255 and 32 becomes 130.
        frame.palette[i] = static_cast<uint8_t>(v << 2 | v >> 4);
    }
    const auto planes = bytes.subspan(HEADER + DAC);
    for (int y = 0; y < sim::FRAME_HEIGHT; ++y)
        for (int x = 0; x < sim::FRAME_WIDTH; ++x)
            frame.pixels[y * sim::FRAME_WIDTH + x] =
                planes[(x & 3) * plane_size + size_t(y) * row_bytes + size_t(x >> 2)];
    return frame;
}
