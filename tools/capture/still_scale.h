// The size of still pictures (--png, --gif, the window's F12): the screen's own 320 x 200 pixels
// as they are, or N times the 4:3 monitor's 320 x 240, as a video at scale N is shown. Then each
// pixel is N wide and 1.2 N high, its rows of the picture as many as nearest neighbour gives them
// (6 and 6 of every 5 rows at N = 5, where every pixel is a 5 x 6 block).
#pragma once

#include <stdint.h>

#include <span>
#include <vector>

#include "platform/sim/frame.h"

namespace capture {

class StillScale {
public:
    static constexpr int MAX = 6;

    StillScale() = default;  // the screen's own pixels
    explicit StillScale(int n) : n_(n) {}

    bool as_is() const { return n_ == 0; }
    int width() const { return as_is() ? sim::FRAME_WIDTH : sim::FRAME_WIDTH * n_; }
    int height() const { return as_is() ? sim::FRAME_HEIGHT : 240 * n_; }
    // The screen's row shown in row `y` of the picture, and the first row of the picture that
    // shows screen row `row` (height() for the row past the last).
    int source_row(int y) const { return as_is() ? y : y * sim::FRAME_HEIGHT / height(); }
    int first_row(int row) const {
        return as_is() ? row : (row * height() + sim::FRAME_HEIGHT - 1) / sim::FRAME_HEIGHT;
    }
    // A screen row of `bytes_per_pixel` bytes a pixel, each pixel its width in the picture, into `out`.
    void widen(std::span<const uint8_t> row, int bytes_per_pixel, std::vector<uint8_t>& out) const;

private:
    int n_ = 0;
};

}  // namespace capture
