/*
 * Repeats each pixel's bytes side by side, n times as the scale asks: at scale 2 a row of pixels A
 * B becomes A A B B.
 */
#include "tools/capture/still_scale.h"

#include <algorithm>

namespace capture {

void StillScale::widen(std::span<const uint8_t> row, int bytes_per_pixel, std::vector<uint8_t>& out) const {
    const int n = as_is() ? 1 : n_;
    out.resize(row.size() * static_cast<size_t>(n));
    uint8_t* to = out.data();
    for (size_t at = 0; at < row.size(); at += static_cast<size_t>(bytes_per_pixel))
        for (int i = 0; i < n; ++i, to += bytes_per_pixel) std::copy_n(&row[at], bytes_per_pixel, to);
}

}  // namespace capture
