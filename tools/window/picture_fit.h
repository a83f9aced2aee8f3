// Where the 320 x 200 picture goes in a window of any size: always at the monitor's 4:3, so each
// pixel is 5 wide to 6 high, centred, with black bars on the sides the picture does not reach.
// The timeline takes a strip under the picture and the inspector's pane the window's right side;
// the picture fits what they leave.
#pragma once

namespace window {

constexpr int PICTURE_WIDTH = 320;
constexpr int PICTURE_HEIGHT = 200;
// The 320 x 200 picture at 4:3 is 320 x 240: its whole multiples are the sizes of whole-number scaling.
constexpr int SHOWN_WIDTH = 320;
constexpr int SHOWN_HEIGHT = 240;

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Rect&) const = default;
};

enum class Fit {
    Whole,  // the largest whole multiple of 320 x 240 that fits (the largest 4:3 when none does)
    Fill,   // the largest 4:3 that fits
};

// The picture's place in a window `width` x `height`; empty for an empty window.
Rect picture_rect(int width, int height, Fit fit);

// The pixel of the picture under a point of the window, the nearest edge pixel outside it.
struct Pixel {
    int x = 0;
    int y = 0;
    bool operator==(const Pixel&) const = default;
};
Pixel picture_pixel(const Rect& picture, int x, int y);

constexpr int TIMELINE_HEIGHT = 24;

struct Layout {
    Rect picture;
    Rect timeline;  // right under the picture, as wide; empty without the timeline
    Rect pane;      // at the top right; empty without the pane
};

// The pane's sheet is `pane_width` x `pane_height` (0 for no pane): it is shown keeping its shape,
// at most at its own size and the window's height, and leaving the picture the width a 4:3 picture
// has at the window's height, or half the window if that is less.
Layout window_layout(int width, int height, Fit fit, bool timeline, int pane_width, int pane_height);

// How much a window `height` tall grows for the timeline and the pane, to keep the picture's room.
struct Growth {
    int w = 0;
    int h = 0;
    bool operator==(const Growth&) const = default;
};
Growth window_growth(int height, bool timeline, int pane_width, int pane_height);

bool contains(const Rect& r, int x, int y);

}  // namespace window
