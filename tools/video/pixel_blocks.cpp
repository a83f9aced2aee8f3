#include "tools/video/pixel_blocks.h"

#include <cstring>
#include <vector>

namespace video {

namespace {

// BT.709 from full-range RGB to limited-range Y'CbCr, in 16.16 fixed point: luma spans 16 to 235
// and colour 16 to 240 around 128.
constexpr double KR = 0.2126, KB = 0.0722, KG = 1 - KR - KB;
constexpr double LUMA = 219.0 / 255, CHROMA = 224.0 / 255;
constexpr int fixed(double v) { return static_cast<int>(v * 65536 + (v < 0 ? -0.5 : 0.5)); }
constexpr int Y_R = fixed(LUMA * KR), Y_G = fixed(LUMA * KG), Y_B = fixed(LUMA * KB);
constexpr int U_R = fixed(-CHROMA * KR / (2 * (1 - KB))), U_G = fixed(-CHROMA * KG / (2 * (1 - KB))), U_B = fixed(CHROMA / 2);
constexpr int V_R = fixed(CHROMA / 2), V_G = fixed(-CHROMA * KG / (2 * (1 - KR))), V_B = fixed(-CHROMA * KB / (2 * (1 - KR)));
constexpr int HALF = 1 << 15;

uint8_t luma(const uint8_t* p) { return static_cast<uint8_t>((Y_R * p[0] + Y_G * p[1] + Y_B * p[2] + (16 << 16) + HALF) >> 16); }

// Each of `count` values of `in` repeated `scale` times into `out`.
void repeat(const uint8_t* in, int count, int scale, uint8_t* out) {
    for (int x = 0; x < count; ++x, out += scale) std::memset(out, in[x], static_cast<size_t>(scale));
}

// Rows of a plane: each row of the enlarged picture from its source row, built once per source
// row and copied to the rows of its block.
template <class MakeRow>
void plane_rows(uint8_t* plane, int stride, int rows, int scale, int row_bytes, MakeRow make) {
    for (int y = 0; y < rows; ++y) {
        uint8_t* row = plane + static_cast<ptrdiff_t>(y) * stride;
        if (y % scale == 0) {
            make(y / scale, row);
        } else {
            std::memcpy(row, row - stride, static_cast<size_t>(row_bytes));
        }
    }
}

}  // namespace

void blocks_to_bgr0(const uint8_t* rgb, int width, int height, int scale, const Planes& out) {
    plane_rows(out.data[0], out.stride[0], height * scale, scale, width * scale * 4, [&](int y, uint8_t* row) {
        const uint8_t* in = rgb + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, in += 3)
            for (int i = 0; i < scale; ++i, row += 4) {
                row[0] = in[2];
                row[1] = in[1];
                row[2] = in[0];
                row[3] = 0;
            }
    });
}

void blocks_to_yuv420(const uint8_t* rgb, int width, int height, int scale, const Planes& out) {
    std::vector<uint8_t> y_row(static_cast<size_t>(width));
    plane_rows(out.data[0], out.stride[0], height * scale, scale, width * scale, [&](int y, uint8_t* row) {
        const uint8_t* in = rgb + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) y_row[x] = luma(in + x * 3);
        repeat(y_row.data(), width, scale, row);
    });
    // Colour at full precision for each source pixel, then summed over the four enlarged pixels a
    // colour sample covers.
    std::vector<int> u(static_cast<size_t>(width) * height), v(u.size());
    for (size_t i = 0; i < u.size(); ++i) {
        const uint8_t* p = rgb + i * 3;
        u[i] = U_R * p[0] + U_G * p[1] + U_B * p[2];
        v[i] = V_R * p[0] + V_G * p[1] + V_B * p[2];
    }
    const int chroma_width = width * scale / 2, chroma_height = height * scale / 2;
    for (int cy = 0; cy < chroma_height; ++cy) {
        const int y0 = 2 * cy / scale, y1 = (2 * cy + 1) / scale;
        uint8_t* u_out = out.data[1] + static_cast<ptrdiff_t>(cy) * out.stride[1];
        uint8_t* v_out = out.data[2] + static_cast<ptrdiff_t>(cy) * out.stride[2];
        if (scale % 2 == 0 && cy > 0 && y0 == 2 * (cy - 1) / scale) {  // the row above's colour again
            std::memcpy(u_out, u_out - out.stride[1], static_cast<size_t>(chroma_width));
            std::memcpy(v_out, v_out - out.stride[2], static_cast<size_t>(chroma_width));
            continue;
        }
        for (int cx = 0; cx < chroma_width; ++cx) {
            const int x0 = 2 * cx / scale, x1 = (2 * cx + 1) / scale;
            const size_t a = static_cast<size_t>(y0) * width, b = static_cast<size_t>(y1) * width;
            const int su = u[a + x0] + u[a + x1] + u[b + x0] + u[b + x1];
            const int sv = v[a + x0] + v[a + x1] + v[b + x0] + v[b + x1];
            u_out[cx] = static_cast<uint8_t>((su + (128 << 18) + (1 << 17)) >> 18);
            v_out[cx] = static_cast<uint8_t>((sv + (128 << 18) + (1 << 17)) >> 18);
        }
    }
}

}  // namespace video
