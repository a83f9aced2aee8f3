/*
 * Checks the indexed PNG writer by reading its file back with libpng, independently of the
 * project's own reader, and checks that a wrong pixel count is refused.
 */
#include "tools/archive/indexed_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>

namespace brim::archive {
namespace {

TEST(IndexedPng, ReadsBackAsThePixelsAndPaletteWritten) {
    const auto path = (std::filesystem::temp_directory_path() / "brim_indexed_png_test.png").string();
    const std::vector<uint8_t> pixels = {0, 1, 2, 255, 7, 8};
    std::vector<uint8_t> palette(768);
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i * 7);
    // The scale of 2 turns the 3 x 2 pixels into a 6 x 4 image.
    write_indexed_png(path, 3, 2, pixels, palette, 2);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, 6u);
    EXPECT_EQ(image.height, 4u);
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    std::filesystem::remove(path);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Halving the coordinates undoes the scale: (5, 3) maps to pixel 1 * 3 + 2 = 5, whose
            // index is 8. Its red is palette byte 24, which holds 24 * 7 = 168.
            const uint8_t index = pixels[static_cast<std::size_t>((y / 2) * 3 + x / 2)];
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(rgb[static_cast<std::size_t>((y * 6 + x) * 3 + k)],
                          palette[index * 3u + static_cast<unsigned>(k)])
                    << x << "," << y;
            }
        }
    }
}

TEST(IndexedPng, RefusesPixelsThatDoNotMatchTheSize) {
    // 4 x 4 needs 16 pixels, and 15 are given.
    EXPECT_THROW(write_indexed_png("/tmp/never.png", 4, 4, std::vector<uint8_t>(15), std::vector<uint8_t>(768)),
                 std::invalid_argument);
}

}  // namespace
}  // namespace brim::archive
