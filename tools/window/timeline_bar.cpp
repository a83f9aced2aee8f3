/*
 * Converts between frame numbers and pixel columns, and paints the strip in layers from the same
 * conversion. Both directions share one track length, so pointer and marker agree. Nothing is kept
 * between calls.
 */
#include "tools/window/timeline_bar.h"

#include <algorithm>

namespace window {

namespace {

// Distance from the track's first column to its last: 303 at width 320, columns 8 to 311. At least
// 1, since timeline_frame_at() divides by it.
int track_span(int width) { return std::max(width - 2 * TIMELINE_INSET - 1, 1); }

void fill(std::span<uint8_t> rgb, int width, int height, int x0, int y0, int x1, int y1, Colour c) {
    // x1 and y1 are exclusive, so an empty range paints nothing.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
}

}  // namespace

uint32_t timeline_frame_at(int x, int width, uint32_t played) {
    const long along = std::clamp(x - TIMELINE_INSET, 0, track_span(width));
    // To the nearest frame, so that the marker's own column picks its frame back.
    return static_cast<uint32_t>((along * static_cast<long long>(played) * 2 + track_span(width)) / (2L * track_span(width)));
}

int timeline_column(uint32_t frame, int width, uint32_t played) {
    // Avoids dividing by zero below.
    if (played == 0) return TIMELINE_INSET;
    const long long at = std::min(frame, played);
    // Rounded to nearest: frame 50 of 100 at width 320 gives 30400 / 200 = 152, column 160.
    return TIMELINE_INSET + static_cast<int>((at * track_span(width) * 2 + played) / (2LL * played));
}

void draw_timeline(std::span<uint8_t> rgb, int width, int height, const TimelineState& state) {
    // fill() clips to width and height, not to the buffer's size.
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) return;
    fill(rgb, width, height, 0, 0, width, height, TIMELINE_BACKGROUND);
    const int mark = timeline_column(state.frame, width, state.played);
    const int top = height / 2 - 3, bottom = height / 2 + 3;
    const int end = TIMELINE_INSET + track_span(width) + 1;
    fill(rgb, width, height, TIMELINE_INSET, top, mark + 1, bottom, state.seekable ? TIMELINE_BEHIND : TIMELINE_GAUGE);
    fill(rgb, width, height, mark + 1, top, end, bottom, state.seekable ? TIMELINE_AHEAD : TIMELINE_GAUGE);
    // Painted over the lit part, so it must follow it.
    if (state.seekable && state.earliest > 0)
        fill(rgb, width, height, TIMELINE_INSET, top, timeline_column(state.earliest, width, state.played), bottom, TIMELINE_GAUGE);
    fill(rgb, width, height, mark - TIMELINE_MARKER / 2, 2, mark + TIMELINE_MARKER / 2 + 1, height - 2, TIMELINE_MARK);
}

}  // namespace window
