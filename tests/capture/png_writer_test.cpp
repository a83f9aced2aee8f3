// PNG output read back with libpng.
#include "tools/capture/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "tests/capture/temp_file.h"
#include "tools/capture/capture_error.h"

namespace {

// Column XOR three times the row, cut to a byte, so index 44 also comes from column 300 of row 0.
// In the palette the three channels of an entry differ: entry 1 is 112, 149, 186, so swapped
// channels or a wrong entry show up in the comparison.
sim::Frame test_frame() {
    sim::Frame f;
    for (size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = static_cast<uint8_t>((i % 320) ^ (i / 320 * 3));
    for (size_t i = 0; i < f.palette.size(); ++i) f.palette[i] = static_cast<uint8_t>(i * 37 + i / 3);
    return f;
}

// The file read back as 8-bit RGB, after checking its form.
std::vector<uint8_t> read_back(const sim::Frame& f) {
    // Removed when this function returns, so the pixels must be read out completely before that.
    TempFile file(".png");
    capture::write_png(f, file.str());

    // libpng's simplified API wants the struct zeroed and the version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_NE(png_image_begin_read_from_file(&image, file.str().c_str()), 0) << image.message;
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    // After the begin call the format describes the file itself. These checks must come before the
    // assignment below, which replaces it with the layout wanted for the output.
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_COLORMAP, 0u);  // stored as RGB, not indexed
    EXPECT_EQ(PNG_IMAGE_SAMPLE_CHANNELS(image.format), 3u);
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    image.format = PNG_FORMAT_RGB;
    // The size macro depends on the format just set: 320 * 200 * 3 = 192000 bytes.
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    EXPECT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0) << image.message;
    return rgb;
}

TEST(capture_png, ReadsBackAs320x200RgbThroughThePalette) {
    const sim::Frame f = test_frame();
    const std::vector<uint8_t> rgb = read_back(f);
    for (size_t i = 0; i < f.pixels.size(); ++i)
        for (size_t c = 0; c < 3; ++c)
            ASSERT_EQ(rgb[i * 3 + c], f.palette[f.pixels[i] * 3u + c]) << "pixel " << i << " channel " << c;
}

TEST(capture_png, RowsOfAPaletteBandReadBackThroughTheirOwnPalette) {
    sim::Frame f = test_frame();
    sim::PaletteBand band;
    band.first_row = 77;
    // Entry 0 becomes 255, 254, 253, far from the frame palette's 0, 37, 74.
    for (size_t i = 0; i < band.palette.size(); ++i) band.palette[i] = static_cast<uint8_t>(255 - i % 256);
    f.bands.push_back(band);
    const std::vector<uint8_t> rgb = read_back(f);
    for (size_t i = 0; i < f.pixels.size(); ++i) {
        // The band includes its first row: pixel 24639 ends row 76 in the frame palette, pixel
        // 24640 starts row 77 in the band's.
        const sim::Palette& p = i / 320 < 77 ? f.palette : band.palette;
        for (size_t c = 0; c < 3; ++c)
            ASSERT_EQ(rgb[i * 3 + c], p[f.pixels[i] * 3u + c]) << "pixel " << i << " channel " << c;
    }
}

TEST(capture_png, UnwritablePathGivesOneLineNamingTheFile) {
    const std::string path = "/nonexistent-folder/frame.png";
    try {
        capture::write_png(test_frame(), path);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(path), std::string::npos) << what;
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
}

}  // namespace
