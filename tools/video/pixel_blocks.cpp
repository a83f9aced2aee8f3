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

// Each of `count` values of `in` repeated `scale` times into `out`; four at a time in one word
// for the lossy formats' default scale.
void repeat(const uint8_t* in, int count, int scale, uint8_t* out) {
    if (scale == 4) {
        for (int x = 0; x < count; ++x, out += 4) {
            const uint32_t word = in[x] * 0x01010101u;
            std::memcpy(out, &word, 4);
        }
        return;
    }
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
    // Colour at full precision for the source rows a colour row covers (two at most), summed over
    // the four enlarged pixels each colour sample covers.
    const int chroma_width = width * scale / 2, chroma_height = height * scale / 2;
    std::vector<int> u[2], v[2];
    for (int i = 0; i < 2; ++i) {
        u[i].resize(static_cast<size_t>(width));
        v[i].resize(static_cast<size_t>(width));
    }
    int made[2] = {-1, -1};  // the source row each of u[i], v[i] holds
    const auto colour_of_row = [&](int y) -> int {
        const int i = y & 1;
        if (made[i] == y) return i;
        const uint8_t* p = rgb + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, p += 3) {
            u[i][x] = U_R * p[0] + U_G * p[1] + U_B * p[2];
            v[i][x] = V_R * p[0] + V_G * p[1] + V_B * p[2];
        }
        made[i] = y;
        return i;
    };
    const auto sample = [](int sum) { return static_cast<uint8_t>((sum + (128 << 18) + (1 << 17)) >> 18); };
    for (int cy = 0; cy < chroma_height; ++cy) {
        const int y0 = 2 * cy / scale, y1 = (2 * cy + 1) / scale;
        uint8_t* u_out = out.data[1] + static_cast<ptrdiff_t>(cy) * out.stride[1];
        uint8_t* v_out = out.data[2] + static_cast<ptrdiff_t>(cy) * out.stride[2];
        if (cy > 0 && y0 == 2 * (cy - 1) / scale && y1 == (2 * cy - 1) / scale) {  // the row above's colour again
            std::memcpy(u_out, u_out - out.stride[1], static_cast<size_t>(chroma_width));
            std::memcpy(v_out, v_out - out.stride[2], static_cast<size_t>(chroma_width));
            continue;
        }
        const int a = colour_of_row(y0), b = colour_of_row(y1);
        if (scale % 2 == 0) {  // each source pixel's own colour, scale / 2 samples wide
            const size_t across = static_cast<size_t>(scale / 2);
            for (int x = 0; x < width; ++x) {
                std::memset(u_out + x * scale / 2, sample(4 * u[a][x]), across);
                std::memset(v_out + x * scale / 2, sample(4 * v[a][x]), across);
            }
            continue;
        }
        for (int cx = 0; cx < chroma_width; ++cx) {
            const int x0 = 2 * cx / scale, x1 = (2 * cx + 1) / scale;
            u_out[cx] = sample(u[a][x0] + u[a][x1] + u[b][x0] + u[b][x1]);
            v_out[cx] = sample(v[a][x0] + v[a][x1] + v[b][x0] + v[b][x1]);
        }
    }
}

}  // namespace video
