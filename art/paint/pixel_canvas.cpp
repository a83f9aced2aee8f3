/*
 * Draws shapes on a canvas of one byte per pixel and supplies the dither and noise that shade
 * them. A fill works out which pixels a shape covers, asks the shader for a colour at each canvas
 * position and stores it through set, which drops writes outside the canvas. Thick lines are put
 * together from a polygon and two ellipses. Noise and dither depend on nothing but their
 * arguments, so the same calls give the same picture.
 */
#include "art/paint/pixel_canvas.h"

#include <algorithm>
#include <cmath>

namespace brim::art {

namespace {

// Holds each of 0 to 15 once, so a fraction of n/16 lifts n pixels of every 4x4 tile, spread out
// rather than clumped.
constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

uint32_t mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

}  // namespace

// With 5 entries and a shade of 0.6, v is 2.4: the six tile cells below 0.4 take step 3 and the
// other ten step 2. Shades outside 0 to 1 are clamped first.
uint8_t ramp_colour(Ramp ramp, double shade, int x, int y) {
    const double v = std::clamp(shade, 0.0, 1.0) * (ramp.count - 1);
    int step = static_cast<int>(v);
    const double threshold = (BAYER[y & 3][x & 3] + 0.5) / 16.0;
    if (v - step > threshold) {
        ++step;
    }
    step = std::min(step, ramp.count - 1);
    return static_cast<uint8_t>(ramp.first + step);
}

// The row and seed are hashed before the column joins in, so swapping x and y gives another value.
// Unsigned arithmetic wraps, which lets negative coordinates through. Keeping 24 bits and dividing
// by 2^24 holds the result below 1.
double pixel_noise(int x, int y, uint32_t seed) {
    const uint32_t h = mix(static_cast<uint32_t>(x) * 0x9E3779B1u ^ mix(static_cast<uint32_t>(y) + seed * 0x85EBCA77u));
    return static_cast<double>(h >> 8) / static_cast<double>(1u << 24);
}

double smooth_noise(double x, double y, double cell, uint32_t seed) {
    const double gx = x / cell;
    const double gy = y / cell;
    // floor, not a plain cast, keeps lattice cells the same size across zero: -0.25 belongs to
    // cell -1, not 0.
    const int ix = static_cast<int>(std::floor(gx));
    const int iy = static_cast<int>(std::floor(gy));
    // The easing is flat at 0 and 1, so neighbouring cells meet without a visible crease; 0.25
    // becomes 0.15625.
    const auto ease = [](double t) { return t * t * (3.0 - 2.0 * t); };
    const double fx = ease(gx - ix);
    const double fy = ease(gy - iy);
    const double top = pixel_noise(ix, iy, seed) * (1 - fx) + pixel_noise(ix + 1, iy, seed) * fx;
    const double bottom = pixel_noise(ix, iy + 1, seed) * (1 - fx) + pixel_noise(ix + 1, iy + 1, seed) * fx;
    return top * (1 - fy) + bottom * fy;
}

Shader flat(uint8_t colour) {
    return [colour](int, int) { return colour; };
}

Shader shaded(Ramp ramp, double shade) {
    return [ramp, shade](int x, int y) { return ramp_colour(ramp, shade, x, y); };
}

Canvas::Canvas(int width, int height, uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill) {}

uint8_t Canvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

void Canvas::set(int x, int y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    pixels_[static_cast<std::size_t>(y * width_ + x)] = colour;
}

void Canvas::fill_rect(int x0, int y0, int x1, int y1, const Shader& shader) {
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
            set(x, y, shader(x, y));
        }
    }
}

// Goes row by row: finds where the outline crosses the line through the pixel centres, sorts the
// crossings and fills between each pair. Fewer than three points draw nothing.
void Canvas::fill_polygon(std::span<const Vec2> points, const Shader& shader) {
    if (points.size() < 3) {
        return;
    }
    double top = points[0].y;
    double bottom = points[0].y;
    for (const Vec2& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    std::vector<double> crossings;
    for (int y = std::max(0, static_cast<int>(std::floor(top))); y <= std::min(height_ - 1, static_cast<int>(bottom));
         ++y) {
        const double cy = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vec2& a = points[i];
            const Vec2& b = points[(i + 1) % points.size()];
            // Counting an end on the line as above it makes a vertex shared by two edges count
            // once when the outline passes through. Level edges never qualify, so the division
            // below cannot be by zero.
            if ((a.y <= cy) != (b.y <= cy)) {
                crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixel x is inside when its centre x + 0.5 lies between the two crossings.
            const int from = static_cast<int>(std::ceil(crossings[i] - 0.5));
            // Crossings at 2.3 and 5.5 give 2 and 5, filling pixels 2 to 4. The end is exclusive,
            // so shapes sharing an edge do not both claim a pixel.
            const int to = static_cast<int>(std::ceil(crossings[i + 1] - 0.5));
            for (int x = std::max(from, 0); x < std::min(to, width_); ++x) {
                set(x, y, shader(x, y));
            }
        }
    }
}

// Not clipped to the canvas beforehand: the shader is also asked about pixels outside it, and set
// then drops them.
void Canvas::fill_ellipse(double cx, double cy, double rx, double ry, const Shader& shader) {
    if (rx <= 0 || ry <= 0) {
        return;
    }
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y) {
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) {
                set(x, y, shader(x, y));
            }
        }
    }
}

void Canvas::line(Vec2 a, Vec2 b, double width, const Shader& shader) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    const double r = width / 2.0;
    if (width < 1.5) {
        // A hairline: one pixel per step along the longer axis, so it never breaks up.
        const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy)))));
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::floor(a.x + dx * t));
            const int y = static_cast<int>(std::floor(a.y + dy * t));
            set(x, y, shader(x, y));
        }
        return;
    }
    // The quad reaches half the width to either side of the line. A line of no length has no
    // direction to divide by, so it skips the quad and leaves just the round dot.
    if (length > 0) {
        const double nx = -dy / length * r;
        const double ny = dx / length * r;
        const Vec2 quad[] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
        fill_polygon(quad, shader);
    }
    fill_ellipse(a.x, a.y, r, r, shader);
    fill_ellipse(b.x, b.y, r, r, shader);
}

// Parts of the rectangle outside the canvas come out as 0, because at returns that there; the
// result always has width * height bytes.
std::vector<uint8_t> Canvas::crop(int x, int y, int width, int height) const {
    std::vector<uint8_t> out;
    out.reserve(static_cast<std::size_t>(width * height));
    for (int row = y; row < y + height; ++row) {
        for (int col = x; col < x + width; ++col) {
            out.push_back(at(col, row));
        }
    }
    return out;
}

}  // namespace brim::art
