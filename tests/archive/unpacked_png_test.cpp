/*
 * Tests reading palette PNGs back as indices, not colours, and how reading errors are worded. One
 * test writes its files with libpng directly, to get depths and interlacing of its own choice;
 * another pairs the transparent writer with the reader. Each works in its own scratch folder.
 */
#include "tools/archive/unpacked_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>

#include "archive/archive_builder.h"
#include "unpack_fixture.h"

namespace brim::archive {
namespace {

// Editors save pictures of few colours with 1, 2 or 4 bits an index; the indices must survive.
void write_low_depth_png(const std::string& path, int depth, int width, int height,
                         const std::vector<uint8_t>& indices) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette has 2, 4 or 16 entries of one and the same colour, so a reader that went by
    // colour could not tell the indices apart.
    std::vector<png_color> colours(std::size_t{1} << depth, png_color{9, 8, 7});
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    // Lets rows be passed with one index per byte; libpng packs them to the file's depth.
    png_set_packing(png);
    // Adam7 needs seven passes, and libpng expects the full set of rows in each, picking out the
    // pixels it needs.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            std::vector<uint8_t> row(indices.begin() + y * width, indices.begin() + (y + 1) * width);
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

TEST(UnpackedPng, ReadsTheIndicesOfInterlacedLowDepthPalettePngs) {
    testing::ScratchFolder s;
    struct Case {
        int depth;
        std::vector<uint8_t> indices;  // 5 x 2
    };
    // Each case includes the highest index of its depth: 1, 3 and 15. Five pixels a row leave the
    // last byte partly filled at these depths.
    const Case cases[] = {
        {1, {0, 1, 1, 0, 1, 1, 0, 0, 1, 0}},
        {2, {0, 1, 2, 3, 2, 1, 0, 3, 3, 1}},
        {4, {15, 0, 7, 8, 1, 2, 14, 3, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        write_low_depth_png(s / "low.png", c.depth, 5, 2, c.indices);
        const PalettePng png = read_palette_png(s / "low.png");
        EXPECT_EQ(png.width, 5);
        EXPECT_EQ(png.height, 2);
        EXPECT_EQ(png.pixels, c.indices);
        // Three bytes for each of 2^depth colours: 6, 12 and 48.
        EXPECT_EQ(png.palette.size(), 3u << c.depth);
    }
}

TEST(UnpackedPng, TransparentPngsReadBackAsTheirIndices) {
    testing::ScratchFolder s;
    const std::vector<uint8_t> pixels = {0, 5, 255, 0, 1, 2};
    std::vector<uint8_t> palette(768);
    // Bytes wrap at 256, yet the 256 colours stay distinct: entry 0 is 0, 1, 2 and entry 85 is
    // 255, 0, 1.
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i);
    write_transparent_png(s / "t.png", 3, 2, pixels, palette);
    const PalettePng png = read_palette_png(s / "t.png");
    EXPECT_EQ(png.pixels, pixels);
    EXPECT_EQ(png.palette, palette);
}

TEST(UnpackedPng, ReadingErrorsNameTheFileOnOneLine) {
    testing::ScratchFolder s;
    testing::write_text(s / "empty.png", "");
    // Two different failures: a file that opens but holds no PNG, and one that does not exist.
    for (const std::string& path : {s / "empty.png", s / "absent.png"}) {
        try {
            read_palette_png(path);
            // Reached only if nothing was thrown; an exception of another type escapes the catch
            // and fails the test as well.
            ADD_FAILURE() << path;
        } catch (const ArchiveError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind(path + ": ", 0), 0u) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace brim::archive
