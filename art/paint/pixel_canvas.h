// A small indexed-colour canvas with the few drawing operations the sample artwork is made of:
// shaded fills of rectangles, polygons and ellipses, and thick lines. Every fill asks a Shader
// for each pixel's colour, so gradients, dithering and textures come from the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace brim::art {

// A run of palette entries from dark to light.
struct Ramp {
    uint8_t first;
    uint8_t count;
};

// The entry of `ramp` for a shade of 0 (darkest) to 1 (lightest). Shades between two entries are
// mixed with a 4x4 ordered dither by pixel position, which reads as a smooth gradient in 256 colours.
uint8_t ramp_colour(Ramp ramp, double shade, int x, int y);

// Deterministic value noise in [0, 1) for a pixel and a seed: the same on every run and machine.
double pixel_noise(int x, int y, uint32_t seed);
// Smooth noise in [0, 1): pixel_noise on a lattice of `cell`-sized squares, blended between them.
double smooth_noise(double x, double y, double cell, uint32_t seed);

using Shader = std::function<uint8_t(int x, int y)>;

Shader flat(uint8_t colour);
Shader shaded(Ramp ramp, double shade);

struct Vec2 {
    double x;
    double y;
};

class Canvas {
public:
    Canvas(int width, int height, uint8_t fill);

    int width() const { return width_; }
    int height() const { return height_; }
    std::span<const uint8_t> pixels() const { return pixels_; }

    uint8_t at(int x, int y) const;
    // Writes outside the canvas are dropped.
    void set(int x, int y, uint8_t colour);

    // Pixels with x0 <= x < x1 and y0 <= y < y1.
    void fill_rect(int x0, int y0, int x1, int y1, const Shader& shader);
    // Pixels whose centres lie inside the polygon (even-odd rule).
    void fill_polygon(std::span<const Vec2> points, const Shader& shader);
    void fill_ellipse(double cx, double cy, double rx, double ry, const Shader& shader);
    // A stroke of the given width with round ends.
    void line(Vec2 a, Vec2 b, double width, const Shader& shader);

    // The rectangle's pixels, row by row.
    std::vector<uint8_t> crop(int x, int y, int width, int height) const;

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

}  // namespace brim::art
