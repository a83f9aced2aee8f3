#include "tools/window/picture_fit.h"

#include <algorithm>

namespace window {

Rect picture_rect(int width, int height, Fit fit) {
    if (width <= 0 || height <= 0) return {};
    int w = 0, h = 0;
    if (const int k = std::min(width / SHOWN_WIDTH, height / SHOWN_HEIGHT); fit == Fit::Whole && k >= 1) {
        w = SHOWN_WIDTH * k;
        h = SHOWN_HEIGHT * k;
    } else if (width * 3 <= height * 4) {  // narrower than 4:3: bars above and below
        w = width;
        h = std::max(width * 3 / 4, 1);
    } else {
        h = height;
        w = std::max(height * 4 / 3, 1);
    }
    return {(width - w) / 2, (height - h) / 2, w, h};
}

Pixel picture_pixel(const Rect& picture, int x, int y) {
    if (picture.w <= 0 || picture.h <= 0) return {};
    const long px = static_cast<long>(x - picture.x) * PICTURE_WIDTH / picture.w;
    const long py = static_cast<long>(y - picture.y) * PICTURE_HEIGHT / picture.h;
    // Left of or above the picture the division rounds toward zero; the clamp makes it the edge.
    return {static_cast<int>(std::clamp(x < picture.x ? -1L : px, 0L, long{PICTURE_WIDTH - 1})),
            static_cast<int>(std::clamp(y < picture.y ? -1L : py, 0L, long{PICTURE_HEIGHT - 1}))};
}

namespace {

// The pane at most at its own size and the window's height, leaving the picture the width it has
// at its height, or half the window if that is less.
Rect pane_rect(int width, int height, int picture_height, int pane_width, int pane_height) {
    if (pane_width <= 0 || pane_height <= 0 || width <= 0 || height <= 0) return {};
    const int picture_room = std::min(width / 2, std::max(picture_height, 0) * 4 / 3);
    const double scale = std::min({1.0, static_cast<double>(height) / pane_height,
                                   static_cast<double>(width - picture_room) / pane_width});
    const int w = static_cast<int>(pane_width * scale);
    const int h = static_cast<int>(pane_height * scale);
    return {width - w, 0, w, h};
}

}  // namespace

Layout window_layout(int width, int height, Fit fit, bool timeline, int pane_width, int pane_height) {
    Layout out;
    const int strip = timeline ? TIMELINE_HEIGHT : 0;
    out.pane = pane_rect(width, height, height - strip, pane_width, pane_height);
    out.picture = picture_rect(width - out.pane.w, height - strip, fit);
    if (timeline && out.picture.w > 0) out.timeline = {out.picture.x, out.picture.y + out.picture.h, out.picture.w, strip};
    return out;
}

Growth window_growth(int height, bool timeline, int pane_width, int pane_height) {
    Growth g;
    if (timeline) g.h = TIMELINE_HEIGHT;
    if (pane_width > 0 && pane_height > 0)
        g.w = static_cast<int>(pane_width * std::min(1.0, static_cast<double>(height + g.h) / pane_height));
    return g;
}

bool contains(const Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

}  // namespace window
