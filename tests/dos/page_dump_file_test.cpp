// Reading HOST.COM's page dumps back as frames.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tools/dos/page_dump_file.h"

namespace {

// A dump of 82-byte rows whose byte at (plane, offset) is distinct enough to find it again.
std::vector<uint8_t> make_dump(uint16_t row_bytes) {
    // The 16-byte header: the magic, the frame number 0x3039 (12345) in little-endian order, and
    // the row width in byte 10. Its high byte is fixed at 0, so row_bytes must stay below 256.
    std::vector<uint8_t> d{'B', 'P', 'G', '1', 0x39, 0x30, 0, 0, 0x10, 0x40, static_cast<uint8_t>(row_bytes), 0, 0, 0, 0, 0};
    for (int i = 0; i < 768; ++i) d.push_back(static_cast<uint8_t>(i % 64));
    const size_t plane = size_t{row_bytes} * 200;
    for (int p = 0; p < 4; ++p)
        for (size_t i = 0; i < plane; ++i) d.push_back(static_cast<uint8_t>(p * 64 + i % 61));
    return d;
}

TEST(PageDumpFile, PixelsComeFromTheirPlanesAndRows) {
    const auto dump = make_dump(82);
    const sim::Frame f = frame_from_page_dump(dump);
    EXPECT_EQ(f.number, 12345u);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {6, 0}, {319, 0}, {0, 1}, {317, 199}}) {
        // Four pixels share an offset, one per plane. For (317, 199) the offset is 199 * 82 + 79 =
        // 16397 in plane 1, so the pixel is 64 + 16397 % 61 = 113.
        const size_t offset = size_t(y) * 82 + size_t(x >> 2);
        EXPECT_EQ(f.pixels[size_t(y) * 320 + size_t(x)], (x & 3) * 64 + offset % 61) << x << "," << y;
    }
}

// The top two of the six bits are repeated at the bottom, so 63 becomes 252 | 3 = 255 and full
// brightness is kept.
TEST(PageDumpFile, DacValuesWidenToEightBits) {
    const sim::Frame f = frame_from_page_dump(make_dump(80));
    EXPECT_EQ(f.palette[0], 0);
    EXPECT_EQ(f.palette[1], 4 | 0);
    EXPECT_EQ(f.palette[63], 255);
    EXPECT_EQ(f.palette[32], 32 << 2 | 2);
}

TEST(PageDumpFile, RefusesWhatIsNotADump) {
    auto dump = make_dump(82);
    auto bad_magic = dump;
    bad_magic[3] = '2';
    EXPECT_THROW(frame_from_page_dump(bad_magic), std::invalid_argument);
    auto short_dump = dump;
    short_dump.pop_back();
    EXPECT_THROW(frame_from_page_dump(short_dump), std::invalid_argument);
    // The length agrees with the header here, so it is the width that must be refused.
    auto narrow = make_dump(40);  // rows too short for 320 pixels
    EXPECT_THROW(frame_from_page_dump(narrow), std::invalid_argument);
}

}  // namespace
