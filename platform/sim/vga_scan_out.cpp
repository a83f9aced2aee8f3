// What the monitor shows: rows of the planes from the latched start address, through the DAC, and
// the same as the beam draws it, where a DAC write during the display shows from the next row the
// beam begins.
#include "platform/sim/vga.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sim/raster_clock.h"
#include "platform/sim/vga_registers.h"

namespace sim {

using namespace vga;

namespace {
// The monitor sees 6-bit DAC levels; the top bits repeat into the low ones so 63 becomes 255.
uint8_t widen(uint8_t v) { return static_cast<uint8_t>(v << 2 | v >> 4); }

// Mode 13h scans each of its 200 rows twice: row y is lines 2y and 2y + 1 of the 400.
constexpr uint64_t DOTS_PER_ROW = uint64_t{RasterTiming::DOTS_PER_LINE} * (RasterTiming::ACTIVE_LINES / FRAME_HEIGHT);

void widen_into(Palette& out, const std::array<uint8_t, 768>& entries, uint8_t mask) {
    if (mask == 0xFF) {
        for (size_t i = 0; i < out.size(); ++i) out[i] = widen(entries[i]);
        return;
    }
    // The PEL mask folded into the palette, for pixels kept as the planes hold them.
    for (size_t i = 0; i < 256; ++i)
        for (size_t c = 0; c < 3; ++c) out[i * 3 + c] = widen(entries[(i & mask) * 3 + c]);
}
}  // namespace

void Vga::scan_out(Frame& frame) const {
    scan_rows(frame, dac_.pel_mask);
    for (size_t i = 0; i < frame.palette.size(); ++i) frame.palette[i] = widen(dac_.entries[i]);
    frame.bands.clear();
}

void Vga::scan_rows(Frame& frame, uint8_t mask) const {
    // Byte mode, as the unchained host mode leaves it: each byte address holds four pixels, one per
    // plane, and a row is Offset * 2 addresses long. The address counter is 16 bits and wraps.
    // Address by address, so each plane is read in order and each address gives its four pixels.
    const unsigned row_bytes = crtc_.regs[CRTC_OFFSET] * 2u;
    constexpr unsigned ADDRESSES = FRAME_WIDTH / 4;
    static_assert(ADDRESSES % 16 == 0);
    for (int y = 0; y < FRAME_HEIGHT; ++y) {
        const unsigned row = latched_start_ + static_cast<unsigned>(y) * row_bytes;
        uint8_t* out = &frame.pixels[static_cast<size_t>(y) * FRAME_WIDTH];
        const unsigned first = row & 0xFFFFu;
#if defined(__SSE2__)
        if (first + ADDRESSES <= PLANE_SIZE) {  // the row does not wrap: 16 addresses at a time
            // Interleaving bytes of planes 0 and 1, and of 2 and 3, then the pairs, gives the
            // four pixels of each address in order.
            const __m128i m = _mm_set1_epi8(static_cast<char>(mask));
            for (unsigned a = 0; a < ADDRESSES; a += 16) {
                const auto load = [&](int p) {
                    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane_bytes(p) + first + a));
                };
                const __m128i p0 = load(0), p1 = load(1), p2 = load(2), p3 = load(3);
                const __m128i lo01 = _mm_unpacklo_epi8(p0, p1), hi01 = _mm_unpackhi_epi8(p0, p1);
                const __m128i lo23 = _mm_unpacklo_epi8(p2, p3), hi23 = _mm_unpackhi_epi8(p2, p3);
                __m128i* o = reinterpret_cast<__m128i*>(out + 4 * a);
                _mm_storeu_si128(o + 0, _mm_and_si128(_mm_unpacklo_epi16(lo01, lo23), m));
                _mm_storeu_si128(o + 1, _mm_and_si128(_mm_unpackhi_epi16(lo01, lo23), m));
                _mm_storeu_si128(o + 2, _mm_and_si128(_mm_unpacklo_epi16(hi01, hi23), m));
                _mm_storeu_si128(o + 3, _mm_and_si128(_mm_unpackhi_epi16(hi01, hi23), m));
            }
            continue;
        }
#endif
        if constexpr (std::endian::native == std::endian::little) {
            if (first + ADDRESSES <= PLANE_SIZE) {  // the row does not wrap: four pixels a word
                // Gathered in a buffer of our own, which nothing else can alias, so that the
                // compiler interleaves the planes many addresses at a time.
                const uint8_t* p0 = plane_bytes(0) + first;
                const uint8_t* p1 = plane_bytes(1) + first;
                const uint8_t* p2 = plane_bytes(2) + first;
                const uint8_t* p3 = plane_bytes(3) + first;
                const uint32_t mask4 = mask * 0x01010101u;
                std::array<uint32_t, ADDRESSES> line;
                for (unsigned a = 0; a < ADDRESSES; ++a)
                    line[a] = (uint32_t{p0[a]} | uint32_t{p1[a]} << 8 | uint32_t{p2[a]} << 16 | uint32_t{p3[a]} << 24) & mask4;
                std::memcpy(out, line.data(), sizeof line);
                continue;
            }
        }
        for (unsigned a = 0; a < ADDRESSES; ++a) {
            const uint16_t address = static_cast<uint16_t>(row + a);
            out[4 * a + 0] = plane_bytes(0)[address] & mask;
            out[4 * a + 1] = plane_bytes(1)[address] & mask;
            out[4 * a + 2] = plane_bytes(2)[address] & mask;
            out[4 * a + 3] = plane_bytes(3)[address] & mask;
        }
    }
}

void Vga::begin_beam_frame(Frame& frame, uint64_t dot, bool planes_as_scanned) {
    // The planes as they stand at the display's start, unmasked: the PEL mask too may change on
    // the way down, and is applied when the frame is finished. (Pixels kept from a finished
    // frame of one mask have it applied already; applying it again changes nothing.)
    if (!planes_as_scanned) scan_rows(frame, 0xFF);
    beam_.following = true;
    beam_.display_start = dot;
    beam_.bands.assign(1, BeamBand{0, dac_.entries, dac_.pel_mask});
}

// The band a DAC write at port_dot_ belongs to: a row shows the DAC as it stands at the start of
// its first line, writes at that very dot included. Null for a write after the last row began,
// which only later frames show.
Vga::BeamBand* Vga::beam_band_for_write() {
    const uint64_t since = port_dot_ > beam_.display_start ? port_dot_ - beam_.display_start : 0;
    const uint64_t row = (since + DOTS_PER_ROW - 1) / DOTS_PER_ROW;
    if (row >= static_cast<uint64_t>(FRAME_HEIGHT)) return nullptr;
    BeamBand& last = beam_.bands.back();
    if (static_cast<uint64_t>(last.first_row) == row) return &last;
    BeamBand next = last;
    next.first_row = static_cast<int>(row);
    beam_.bands.push_back(next);
    return &beam_.bands.back();
}

void Vga::finish_beam_frame(Frame& frame) {
    if (!beam_.following) return;
    beam_.following = false;
    // A band the same as the one above it is no band: rewriting the DAC with what it holds
    // changes nothing on the screen.
    std::vector<BeamBand>& bands = beam_.bands;
    size_t kept = 1;
    for (size_t i = 1; i < bands.size(); ++i) {
        if (bands[i].entries == bands[kept - 1].entries && bands[i].pel_mask == bands[kept - 1].pel_mask) continue;
        if (kept != i) bands[kept] = bands[i];
        ++kept;
    }
    bands.resize(kept);

    bool one_mask = true;
    for (const BeamBand& b : bands) one_mask &= b.pel_mask == bands[0].pel_mask;
    // With one PEL mask the pixels take it as scan_out gives them; with several, each band's
    // palette looks the unmasked pixels up through its own.
    const uint8_t pixel_mask = one_mask ? bands[0].pel_mask : 0xFF;
    if (pixel_mask != 0xFF)
        for (uint8_t& p : frame.pixels) p &= pixel_mask;
    widen_into(frame.palette, bands[0].entries, one_mask ? 0xFF : bands[0].pel_mask);
    frame.bands.resize(bands.size() - 1);
    for (size_t i = 1; i < bands.size(); ++i) {
        frame.bands[i - 1].first_row = bands[i].first_row;
        widen_into(frame.bands[i - 1].palette, bands[i].entries, one_mask ? 0xFF : bands[i].pel_mask);
    }
    bands.clear();
}

}  // namespace sim
