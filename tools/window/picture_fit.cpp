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

}  // namespace window
