// What the monitor shows: rows of the planes from the latched start address, through the DAC, and
// the same as the beam draws it, where a DAC write during the display shows from the next row the
// beam begins.
#include "platform/sim/vga.h"

#include <cstring>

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
    widen_into(frame.palette, dac_.entries, 0xFF);
    frame.bands.clear();
}

void Vga::scan_rows(Frame& frame, uint8_t mask) const {
    // Byte mode, as the unchained host mode leaves it: each byte address holds four pixels, one per
    // plane, and a row is Offset * 2 addresses long. The address counter is 16 bits and wraps.
    // The planes are interleaved by address, so a row that does not wrap is one run of bytes.
    const unsigned row_bytes = crtc_.regs[CRTC_OFFSET] * 2u;
    constexpr unsigned ADDRESSES = FRAME_WIDTH / 4;
    for (int y = 0; y < FRAME_HEIGHT; ++y) {
        const unsigned row = latched_start_ + static_cast<unsigned>(y) * row_bytes;
        uint8_t* out = &frame.pixels[static_cast<size_t>(y) * FRAME_WIDTH];
        const unsigned first = row & 0xFFFFu;
        if (first + ADDRESSES <= PLANE_SIZE) {
            std::memcpy(out, cells_of(static_cast<uint16_t>(first)), FRAME_WIDTH);
        } else {
            for (unsigned a = 0; a < ADDRESSES; ++a)
                std::memcpy(out + 4 * a, cells_of(static_cast<uint16_t>(row + a)), PLANES);
        }
        if (mask != 0xFF)
            for (int x = 0; x < FRAME_WIDTH; ++x) out[x] &= mask;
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
