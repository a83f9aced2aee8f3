// The timeline under a paused picture: a track spanning frames 0 to the furthest played, the part
// up to the frame on screen lit, the branch ahead of it (which stepping forward replays) dimmer,
// the frames before the earliest the run can go back to grey, and a marker at the frame on screen. A press or drag anywhere on the strip picks the frame under
// the pointer, the track's ends standing for everything beyond them.
#pragma once

#include <stdint.h>

#include <span>

namespace window {

struct TimelineState {
    uint32_t frame = 0;   // on screen
    uint32_t played = 0;  // the furthest frame
    bool seekable = true;
    uint32_t earliest = 0;  // the first frame a seek reaches
};

constexpr int TIMELINE_INSET = 8;  // the track's ends from the strip's
constexpr int TIMELINE_MARKER = 3;  // the marker's width

struct Colour {
    uint8_t r, g, b;
    bool operator==(const Colour&) const = default;
};
constexpr Colour TIMELINE_BACKGROUND{28, 28, 36};
constexpr Colour TIMELINE_BEHIND{80, 140, 230};   // frames up to the one on screen
constexpr Colour TIMELINE_AHEAD{50, 72, 110};     // the branch after it
constexpr Colour TIMELINE_GAUGE{96, 96, 96};      // frames out of reach: a run without a past is all gauge
constexpr Colour TIMELINE_MARK{250, 250, 250};

// The frame under column `x` of a strip `width` wide.
uint32_t timeline_frame_at(int x, int width, uint32_t played);
// The column of the marker's middle for `frame`.
int timeline_column(uint32_t frame, int width, uint32_t played);
// Draws the strip into `rgb`, `width` x `height` red, green, blue triples.
void draw_timeline(std::span<uint8_t> rgb, int width, int height, const TimelineState& state);

}  // namespace window
