// The whole road of a picture: from the archive through picture_load, the page copy, the flip and
// the fade onto the monitor, checked in the PNG the recorder writes of the shown frame.
#include <png.h>

#include <map>

#include "display/pacing.h"
#include "display/palette.h"
#include "tests/capture/temp_file.h"
#include "tests/display/picture_host.h"
#include "tools/capture/png_writer.h"

namespace display_test {
namespace {

struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
};

Rgb read_png(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Rgb out;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGB;
    out.bytes.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.bytes.data(), 0, nullptr)) return Rgb{};
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

// The monitor's 8-bit level of an 8-bit palette byte once it has been through the DAC.
uint8_t shown_level(uint8_t palette_byte) {
    const uint8_t v = static_cast<uint8_t>(palette_byte >> 2);
    return static_cast<uint8_t>(v << 2 | v >> 4);
}

TEST_F(PictureHost, ALoadedPictureShowsWithExactlyItsPixelsThroughItsPalette) {
    start_host();
    std::map<uint64_t, sim::Frame> shown;
    m.add_frame_listener([&](RasterClock::Event e, uint64_t f) {
        if (e == RasterClock::Event::ActiveDisplayStart) m.vga.scan_out(shown[f]);
    });
    video_enter();
    picture_buffer = sim::HOST_SHARED_AREA;
    picture_load(PICTURE_OFFSET);
    page_copy_from_draw();
    page_flip_in_display();
    palette_fade_in();
    const uint64_t faded_in = m.frame();
    retrace_wait();
    ASSERT_EQ(shown.count(faded_in), 1u);

    TempFile png(".png");
    capture::write_png(shown[faded_in], png.str());
    const Rgb image = read_png(png.str());
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // Outside the band the pages hold colour 0, the host's cleared memory.
            const int colour = y >= 40 && y < 152 ? picture_pixel(x, y - 40) : 0;
            for (int k = 0; k < 3; ++k) {
                const uint8_t got = image.bytes[(static_cast<size_t>(y) * 320 + x) * 3 + k];
                if (got != shown_level(picture_palette_byte(colour * 3 + k)) && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") component " << k << " is " << int(got);
            }
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace display_test
