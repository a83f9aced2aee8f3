// Unpack and pack together: what comes back, where an edit lands, and what is kept.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>

#include "archive/archive_builder.h"
#include "tools/archive/archive_pack.h"
#include "tools/archive/archive_unpack.h"
#include "tools/archive/indexed_png.h"
#include "art/sample_blocks.h"
#include "tools/archive/unpacked_png.h"
#include "unpack_fixture.h"

namespace brim::archive {
namespace {

using testing::block;
using testing::every_block_archive;
using testing::read_file;
using testing::ScratchFolder;
using testing::write_file;

// Unpacks `archive` into folder/u and returns the notes.
std::vector<std::string> unpack_into(const ScratchFolder& s, std::span<const uint8_t> archive) {
    // The folder u is not cleared first, so a second call with the same scratch folder unpacks
    // over the files of the first.
    write_file(s / "in.dat", archive);
    return unpack_archive(s / "in.dat", s / "u");
}

// Packs folder u into an archive that does not exist yet, so a byte can come only from the
// unpacked files or from what pack fills in. Tests that want bytes of an existing archive kept
// call pack_archive on a target of their own. `notes` may be null when the caller has no use for
// them.
std::vector<uint8_t> pack_new(const ScratchFolder& s, std::vector<std::string>* notes = nullptr) {
    // Packing onto an existing file keeps what no listed file defines, so an out.dat from an
    // earlier call would leak into this result. Removing a file that is not there is no error,
    // which covers the first call.
    std::filesystem::remove(s / "out.dat");
    const std::vector<std::string> n = pack_archive(s / "out.dat", s / "u");
    if (notes) *notes = n;
    return read_file(s / "out.dat");
}

// Reads the pixel offset from a sprite directory: 8 bytes an entry, the first two holding the
// offset with the low byte first. Entry 3 starts 24 bytes into the block, and the bytes 34 12 read
// as 0x1234. The result counts from the start of the pixel block, so callers add that block's own
// offset.
uint16_t pixel_offset_of(std::span<const uint8_t> archive, const char* directory, std::size_t entry) {
    const uint8_t* e = archive.data() + block(directory).offset + 8 * entry;
    return static_cast<uint16_t>(e[0] | e[1] << 8);
}

// Byte 5 of a directory entry is the frame's height. Frames are stored column by column, so the
// height is also the step from one column to the next.
uint8_t height_of(std::span<const uint8_t> archive, const char* directory, std::size_t entry) {
    return archive[block(directory).offset + 8 * entry + 5];
}

// Positions where the two archives differ, in rising order, over the length they share. A longer
// tail on either side goes unreported, so a test that cares about the length has to compare the
// sizes as well.
std::vector<std::size_t> differences(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) at.push_back(i);
    }
    return at;
}

// Every block of both programs, the title menu's intro frames, shared menu sprite pixels and
// headed images among them, goes out to its own file and comes back unchanged.
TEST(ArchiveRoundTrip, TheSampleArchiveComesBackByteForByte) {
    ScratchFolder s;
    const std::vector<uint8_t> sample = art::build_sample_archive_image();
    const std::vector<std::string> notes = unpack_into(s, sample);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list. The same pattern is used for the pack notes.
    EXPECT_TRUE(notes.empty()) << notes.front();
    for (const char* file : {"title_picture.png", "menu_palette.png", "info_image_1.png", "info_image_2.png",
                             "button_image_0.png", "button_image_1.png", "button_image_2.png",
                             "menu_sprites/frames.txt", "menu_sprites/frame_00.png", "menu_sprites/frame_19.png",
                             "menu_sprites/frame_25.png", "menu_sprites/frame_36.png", "menu_sprites/frame_38.png"}) {
        EXPECT_TRUE(std::filesystem::exists(s / ("u/" + std::string(file)))) << file;
    }
    std::vector<std::string> pack_notes;
    EXPECT_EQ(pack_new(s, &pack_notes), sample);
    EXPECT_TRUE(pack_notes.empty()) << pack_notes.front();
}

TEST(ArchiveRoundTrip, EveryKindOfBlockComesBackByteForByte) {
    ScratchFolder s;
    const std::vector<std::string> notes = unpack_into(s, every_block_archive());
    EXPECT_TRUE(notes.empty()) << notes.front();
    for (const char* file :
         {"scene_picture.png", "title_picture.png", "menu_palette.png", "info_image_1.png", "button_image_2.png",
          "scene_music.imf", "scene_sprites/frames.txt", "scene_sprites/frame_16.png", "menu_sprites/frames.txt",
          "menu_sprites/frame_00.png", "menu_sprites/frame_38.png"}) {
        EXPECT_TRUE(std::filesystem::exists(s / ("u/" + std::string(file)))) << file;
    }
    // The missing PNG must not cost the entry its directory bytes: the comparison of the whole
    // archive below covers them too.
    EXPECT_FALSE(std::filesystem::exists(s / "u/scene_sprites/frame_07.png")) << "entry 7 has no pixels";
    std::vector<std::string> pack_notes;
    EXPECT_EQ(pack_new(s, &pack_notes), every_block_archive());
    EXPECT_TRUE(pack_notes.empty()) << pack_notes.front();
}

// Reads one PNG twice, once expanded to RGBA by libpng and once as palette numbers, and compares
// them pixel by pixel: number 0 must have alpha 0 and any other number alpha 255.
TEST(ArchiveRoundTrip, SpriteFramesAreTransparentAtColourZero) {
    ScratchFolder s;
    unpack_into(s, every_block_archive());
    // libpng's simplified API needs the struct zeroed and its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = s / "u/scene_sprites/frame_03.png";
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // The format has to be chosen after the header is read, which fills in the file's own format,
    // and before PNG_IMAGE_SIZE, which works out the buffer from it: four bytes a pixel here.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    const PalettePng indices = read_palette_png(path);
    for (std::size_t i = 0; i < indices.pixels.size(); ++i) {
        EXPECT_EQ(rgba[4 * i + 3], indices.pixels[i] == 0 ? 0 : 255) << i;
    }
}

// One pixel to change in an unpacked PNG, and the place in the archive where that change must show
// up.
struct PixelEdit {
    const char* file;
    int x, y;
    // A function rather than a number, because a sprite's place depends on the offset and height
    // in the archive's directory. The lambdas below capture nothing, so they convert to this plain
    // pointer.
    std::size_t (*archive_offset)(std::span<const uint8_t> archive);
};

// The cases cover the different pixel layouts: rows of 320 bytes, rows behind a 4-byte header,
// four planes, and sprite columns. For the scene picture, (5, 3) is byte 3 * 320 + 5 = 965; for
// the title picture, (319, 111) is byte 35839, the last of its 35840 pixels.
const PixelEdit PIXEL_EDITS[] = {
    {"scene_picture.png", 5, 3,
     [](std::span<const uint8_t>) -> std::size_t { return block("scene_picture").offset + 3 * 320 + 5u; }},
    {"title_picture.png", 319, 111,
     [](std::span<const uint8_t>) -> std::size_t { return block("title_picture").offset + 111 * 320 + 319u; }},
    {"info_image_1.png", 0, 0,
     [](std::span<const uint8_t>) -> std::size_t { return block("info_image_1").offset + 4u; }},
    // Column 6 is in plane block 2 (600 bytes each), byte 1 of its 20-byte row.
    {"button_image_0.png", 6, 2,
     [](std::span<const uint8_t>) -> std::size_t {
         // Column 6 gives plane 6 % 4 = 2 and byte 6 / 4 = 1. With the 4 header bytes that makes 4
         // + 1200 + 40 + 1 = 1245 from the start of the block.
         return block("button_image_0").offset + 4 + 2 * 600 + 2 * 20 + 1u;
     }},
    {"scene_sprites/frame_03.png", 2, 1,
     [](std::span<const uint8_t> a) -> std::size_t {
         // Column by column, pixel (x, y) lies at x * height + y from the frame's start, so (2, 1)
         // is two whole columns and one byte further on.
         return block("scene_sprite_pixels").offset + pixel_offset_of(a, "scene_sprite_directory", 3) +
                2u * height_of(a, "scene_sprite_directory", 3) + 1;
     }},
    {"menu_sprites/frame_05.png", 11, 0,
     [](std::span<const uint8_t> a) -> std::size_t {
         // This frame's entry is in the menu sprite directory but its pixels are in a block of
         // their own, and the entry's offset counts from that block. Entry 38 below uses the same
         // directory with the shared pixel block.
         return block("intro_frame_05").offset + pixel_offset_of(a, "menu_sprite_directory", 5) +
                11u * height_of(a, "menu_sprite_directory", 5);
     }},
    {"menu_sprites/frame_38.png", 0, 4,
     [](std::span<const uint8_t> a) -> std::size_t {
         return block("menu_sprite_pixels").offset + pixel_offset_of(a, "menu_sprite_directory", 38) + 4u;
     }},
};

// Each edit gets a fresh folder, so one case's change cannot show up in the next.
TEST(ArchiveRoundTrip, AnEditedPixelLandsOnItsOneByte) {
    for (const PixelEdit& edit : PIXEL_EDITS) {
        SCOPED_TRACE(edit.file);
        ScratchFolder s;
        const std::vector<uint8_t>& original = every_block_archive();
        unpack_into(s, original);
        const std::size_t at = edit.archive_offset(original);
        // XOR with a mask that is not zero changes any value, so the edit is sure to make a
        // difference.
        const uint8_t value = static_cast<uint8_t>(original[at] ^ 0x5A);
        testing::set_png_pixel(s / ("u/" + std::string(edit.file)), edit.x, edit.y, value);
        const std::vector<uint8_t> packed = pack_new(s);
        // Checked first because differences() does not see a change of length, and packed[at]
        // below needs the byte to exist.
        ASSERT_EQ(packed.size(), original.size());
        EXPECT_EQ(differences(original, packed), std::vector<std::size_t>{at});
        EXPECT_EQ(packed[at], value);
    }
}

// Changes one palette byte in the swatch and one in the scene picture, leaving the pixel numbers
// as they were. Exactly two bytes may differ, so the old menu colours still held by other PNGs,
// such as the title picture, must have no say in the palette block.
TEST(ArchiveRoundTrip, APaletteEditInThePngLandsInThePaletteBytes) {
    ScratchFolder s;
    const std::vector<uint8_t>& original = every_block_archive();
    unpack_into(s, original);
    for (const char* file : {"u/menu_palette.png", "u/scene_picture.png"}) {
        PalettePng png = read_palette_png(s / file);
        png.palette[3 * 37 + 1] = 0x44;  // green of entry 37
        write_indexed_png(s / file, png.width, png.height, png.pixels, png.palette);
    }
    const std::vector<uint8_t> packed = pack_new(s);
    const std::size_t menu = block("menu_palette").offset + 3 * 37 + 1;
    // The scene picture's palette follows its 320 x 112 pixels in the same block, so the byte is
    // 35840 + 112 = 35952 from the block's start.
    const std::size_t scene = block("scene_picture").offset + 320 * 112 + 3 * 37 + 1;
    // differences() reports in rising order, so this list relies on the menu palette lying before
    // the scene picture in the archive.
    EXPECT_EQ(differences(original, packed), (std::vector<std::size_t>{menu, scene}));
    EXPECT_EQ(packed[menu], 0x44);
    EXPECT_EQ(packed[scene], 0x44);
}

// The PNG unpack wrote, saved again by an editor in another colour type: its colours through its
// palette, as RGB, RGBA (colour 0 transparent for a frame), or grey where every colour is one.
void save_as(const std::string& path, png_uint_32 format, bool zero_transparent) {
    // The numbers and palette are read into memory first, since the new image is written over the
    // same path.
    const PalettePng indexed = read_palette_png(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(indexed.width);
    image.height = static_cast<png_uint_32>(indexed.height);
    image.format = format;
    const std::size_t channels = PNG_IMAGE_PIXEL_CHANNELS(format);
    std::vector<uint8_t> pixels;
    for (uint8_t i : indexed.pixels) {
        const uint8_t* rgb = indexed.palette.data() + 3 * i;
        // Only the red value is kept, which loses nothing as long as the palette is made of greys.
        if (channels == 1) {
            pixels.push_back(rgb[0]);
            continue;
        }
        pixels.insert(pixels.end(), rgb, rgb + 3);
        // A transparent pixel keeps the colour of entry 0 and loses only its alpha.
        if (channels == 4) pixels.push_back(zero_transparent && i == 0 ? 0 : 255);
    }
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper:
    // the calling test is marked as failed but goes on.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) << image.message;
}

// Pictures and frames saved by an editor as truecolour, or with alpha, pack to the same colour
// numbers when every colour is one of the block's palette (each colour once in it). The scene
// picture's palette is its block's own, so without an indexed PNG it is the archive's.
TEST(ArchiveRoundTrip, APngOfAnyColourTypeInTheBlocksPalettePacksToItsNumbers) {
    ScratchFolder s;
    std::vector<uint8_t> original = every_block_archive();
    // Two palettes are replaced: the menu's own block, and the one behind the scene picture's
    // pixels.
    for (const std::size_t at : {std::size_t{block("menu_palette").offset}, block("scene_picture").offset + std::size_t{320 * 112}}) {
        for (std::size_t i = 0; i < 256; ++i) {
            // Red alone tells the entries apart, so a colour leads back to exactly one number.
            // Entry 37, for example, becomes (37, 218, 112).
            original[at + 3 * i] = static_cast<uint8_t>(i);
            original[at + 3 * i + 1] = static_cast<uint8_t>(255 - i);
            original[at + 3 * i + 2] = static_cast<uint8_t>(i ^ 0x55);
        }
    }
    unpack_into(s, original);
    save_as(s / "u/title_picture.png", PNG_FORMAT_RGB, false);
    save_as(s / "u/info_image_1.png", PNG_FORMAT_RGBA, false);
    save_as(s / "u/scene_sprites/frame_03.png", PNG_FORMAT_RGBA, true);
    save_as(s / "u/menu_sprites/frame_05.png", PNG_FORMAT_RGB, false);
    EXPECT_EQ(differences(pack_new(s), original), std::vector<std::size_t>{});

    // Kept until after the pack into a new file, because an RGB scene picture no longer carries
    // its palette and a new archive has none to offer.
    save_as(s / "u/scene_picture.png", PNG_FORMAT_RGB, false);
    // The target starts as the original archive, so its palette is there for matching the RGB
    // colours.
    write_file(s / "target.dat", original);
    pack_archive(s / "target.dat", s / "u");
    EXPECT_EQ(differences(read_file(s / "target.dat"), original), std::vector<std::size_t>{});
}

// A grey PNG is read by its grey levels: in a palette of greys each level is its entry.
TEST(ArchiveRoundTrip, AGreyPngIsReadThroughTheGreyRamp) {
    ScratchFolder s;
    std::vector<uint8_t> archive = every_block_archive();
    const ArchiveBlock& palette = block("menu_palette");
    std::fill(archive.begin() + palette.offset, archive.begin() + palette.end(), 0);  // shown in greys
    unpack_into(s, archive);
    // In the ramp entry i is (i, i, i), so number 200 is saved as grey level 200 and must be read
    // back as 200.
    save_as(s / "u/button_image_2.png", PNG_FORMAT_GRAY, false);
    EXPECT_EQ(differences(pack_new(s), archive), std::vector<std::size_t>{});
}

// A colour outside the palette is refused at its first pixel, with the entry nearest to it.
TEST(ArchiveRoundTrip, AColourOutsideThePaletteIsRefusedAtItsFirstPixel) {
    ScratchFolder s;
    std::vector<uint8_t> archive = every_block_archive();
    const ArchiveBlock& menu = block("menu_palette");
    for (std::size_t i = 0; i < 768; ++i) archive[menu.offset + i] = static_cast<uint8_t>(i / 3);  // entry i: (i, i, i)
    unpack_into(s, archive);
    const std::string path = s / "u/button_image_0.png";
    const PalettePng indexed = read_palette_png(path);
    std::vector<uint8_t> rgb;
    for (uint8_t i : indexed.pixels) rgb.insert(rgb.end(), {i, i, i});
    // Row 3, column 7 of an image 80 pixels wide: index 247.
    const std::size_t bad = 3 * 80 + 7;
    rgb[3 * bad] = 200;
    rgb[3 * bad + 1] = 201;
    // By the sum of squares 202 wins with 4 + 1 + 9 = 14, against 17 for both 201 and 203. Plain
    // differences would favour 201 (5 against 6), so the expected message also pins the way
    // distance is measured.
    rgb[3 * bad + 2] = 205;  // nearest grey: 202
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 80;
    image.height = 30;
    image.format = PNG_FORMAT_RGB;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr));
    try {
        pack_new(s);
        // Reached only if pack accepts the picture. FAIL returns from the test, and an exception
        // of another type is not caught here and fails the test too.
        FAIL() << "taken";
    } catch (const ArchiveError& e) {
        EXPECT_NE(std::string(e.what()).find("button_image_0.png: pixel (7, 3) is #C8C9CD, which is no colour of the "
                                             "block's palette; the nearest is entry 202 (#CACACA)"),
                  std::string::npos)
            << e.what();
    }
}

// A swatch painted over in a program that saves RGB is read by the colours of its cells.
TEST(ArchiveRoundTrip, AnRgbSwatchIsReadByTheColourOfEachCell) {
    ScratchFolder s;
    const std::vector<uint8_t>& original = every_block_archive();
    unpack_into(s, original);
    const std::string path = s / "u/menu_palette.png";
    RgbPng swatch = read_rgb_png(path);
    // Cells are 8 x 8 pixels, 16 to a row, so entry 37 is in row 2, column 5: y from 16 to 23 and
    // x from 40 to 47.
    for (int y = 16; y < 24; ++y) {  // cell 2 x 16 + 5 = 37
        for (int x = 40; x < 48; ++x) {
            uint8_t* p = &swatch.rgb[3 * static_cast<std::size_t>(y * swatch.width + x)];
            p[0] = 0x10, p[1] = 0x20, p[2] = 0x30;
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(swatch.width);
    image.height = static_cast<png_uint_32>(swatch.height);
    image.format = PNG_FORMAT_RGB;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, swatch.rgb.data(), 0, nullptr));
    const std::vector<uint8_t> packed = pack_new(s);
    const std::size_t entry = block("menu_palette").offset + 3 * 37;
    std::vector<std::size_t> changed = differences(original, packed);
    // A range rather than an exact list, since a byte that already had its new value would not
    // count as changed. The next check pins the three values.
    EXPECT_TRUE(
        std::all_of(changed.begin(), changed.end(), [&](std::size_t i) { return i >= entry && i < entry + 3; }));
    EXPECT_EQ(std::vector<uint8_t>(packed.begin() + entry, packed.begin() + entry + 3),
              (std::vector<uint8_t>{0x10, 0x20, 0x30}));
}

// A frame that grows past its neighbour's pixels moves the block's frames to one after another.
TEST(ArchiveRoundTrip, AGrownFrameLaysItsBlockOutAfresh) {
    ScratchFolder s;
    unpack_into(s, every_block_archive());
    std::vector<uint8_t> big(40 * 40);
    // 40 is no multiple of 7, so the rows are shifted against each other and a frame stored with
    // rows and columns swapped would not read back the same.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i % 7);
    // The palette is all black: an indexed PNG packs by its numbers, so its colours do not matter
    // here.
    write_indexed_png(s / "u/scene_sprites/frame_00.png", 40, 40, big, std::vector<uint8_t>(768));
    // A frame that is not edited, remembered to show that its pixels survive being moved.
    const PalettePng frame5 = read_palette_png(s / "u/scene_sprites/frame_05.png");

    std::vector<std::string> notes;
    const std::vector<uint8_t> packed = pack_new(s, &notes);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("scene_sprite_pixels"), std::string::npos) << notes[0];
    EXPECT_EQ(pixel_offset_of(packed, "scene_sprite_directory", 0), 0);
    // Frame 0 now takes 40 * 40 = 1600 bytes, and the next frame starts right behind it.
    EXPECT_EQ(pixel_offset_of(packed, "scene_sprite_directory", 1), 1600);
    EXPECT_EQ(pixel_offset_of(packed, "scene_sprite_directory", 7), 0x1234)
        << "an entry without pixels keeps its offset";
    EXPECT_EQ(pixel_offset_of(packed, "scene_sprite_directory", 16),
              pixel_offset_of(packed, "scene_sprite_directory", 15) + 25 * 8)
        << "frames that shared pixels now lie one after the other";

    // A second folder, because the first still holds the edited files and would prove nothing
    // about the packed archive.
    ScratchFolder again;
    unpack_into(again, packed);
    EXPECT_EQ(read_palette_png(again / "u/scene_sprites/frame_00.png").pixels, big);
    EXPECT_EQ(read_palette_png(again / "u/scene_sprites/frame_05.png").pixels, frame5.pixels);
    // The new layout must stay within the scene sprites: the menu sprites have their own directory
    // and keep their entries.
    EXPECT_EQ(testing::read_text(again / "u/menu_sprites/frames.txt"),
              testing::read_text(s / "u/menu_sprites/frames.txt"));
}

// Two entries drawn from the same pixels part when only one of them is edited.
TEST(ArchiveRoundTrip, EditingOneOfTwoFramesThatSharePixelsKeepsTheOther) {
    ScratchFolder s;
    unpack_into(s, every_block_archive());
    const PalettePng frame16 = read_palette_png(s / "u/scene_sprites/frame_16.png");
    testing::set_png_pixel(s / "u/scene_sprites/frame_15.png", 0, 0, 0xEE);
    // The check goes by unpacked pixels and not by offsets, since parting the two frames may move
    // them within the block.
    const std::vector<uint8_t> packed = pack_new(s);
    ScratchFolder again;
    unpack_into(again, packed);
    EXPECT_EQ(read_palette_png(again / "u/scene_sprites/frame_15.png").pixels.at(0), 0xEE);
    EXPECT_EQ(read_palette_png(again / "u/scene_sprites/frame_16.png").pixels, frame16.pixels);
}

// Packing into the archive it came from leaves alone what no listed file stands for.
TEST(ArchiveRoundTrip, PackKeepsTheBytesThatNoListedFileDefines) {
    ScratchFolder s;
    unpack_into(s, every_block_archive());
    // Differs from the folder in four ways that pack must leave alone: the bytes behind the
    // title's pixels, a gap between blocks, a palette whose file is not listed, and bytes past the
    // last block.
    std::vector<uint8_t> target = every_block_archive();
    const std::size_t title_tail = block("title_picture").offset + 35840;
    const std::size_t between_intro_frames = block("intro_frame_03").end() + 5;
    target[title_tail + 2] = 0x77;
    target[between_intro_frames] = 0x66;
    // With its first byte flipped the target's palette no longer matches menu_palette.png, so
    // packing that file by mistake would show.
    target[block("menu_palette").offset] ^= 0xFF;
    target.insert(target.end(), {1, 2, 3});  // the archive goes on past the last block
    write_file(s / "target.dat", target);
    // Only the line in blocks.txt goes; the PNG itself stays in the folder.
    testing::replace_line(s / "u/blocks.txt", testing::line_starting(s / "u/blocks.txt", "menu_palette"), "");

    // One real edit shows that pack did write to the target and did not just leave it as it was.
    testing::set_png_pixel(s / "u/title_picture.png", 0, 0, 0x01);
    pack_archive(s / "target.dat", s / "u");
    std::vector<uint8_t> expected = target;
    expected[block("title_picture").offset] = 0x01;
    EXPECT_EQ(differences(read_file(s / "target.dat"), expected), std::vector<std::size_t>{});
    // The three bytes added at the end could be lost without differences() noticing, so the size
    // is compared too.
    EXPECT_EQ(read_file(s / "target.dat").size(), expected.size());
}

TEST(ArchiveUnpack, SkipsBlocksThatAreZeroOrNotWhollyInTheFileWithANote) {
    ScratchFolder s;
    std::vector<uint8_t> archive = every_block_archive();
    const ArchiveBlock& palette = block("menu_palette");
    std::fill(archive.begin() + palette.offset, archive.begin() + palette.end(), 0);
    // Cuts the archive 100 bytes into button_image_0, which leaves that block incomplete and
    // button_image_1 wholly outside.
    archive.resize(block("button_image_0").offset + 100);
    const std::vector<std::string> notes = unpack_into(s, archive);
    EXPECT_EQ(notes, (std::vector<std::string>{"skipped menu_palette: all zero",
                                               "skipped button_image_0: cut short by the end of the archive",
                                               "skipped button_image_1: lies past the end of the archive"}));
    EXPECT_FALSE(std::filesystem::exists(s / "u/menu_palette.png"));
    EXPECT_FALSE(std::filesystem::exists(s / "u/button_image_0.png"));
    EXPECT_NE(testing::read_text(s / "u/blocks.txt").find("# button_image_1"), std::string::npos);

    // Without the menu palette the menu's pictures are shown in a grey ramp.
    const PalettePng title = read_palette_png(s / "u/title_picture.png");
    EXPECT_EQ(title.palette[3 * 200], 200);
    EXPECT_EQ(title.palette[3 * 200 + 2], 200);

    // No file was written for the incomplete block, so its 100 remaining bytes are lost and come
    // back as zeros. The new archive still has its full length, up to the end of button_image_1.
    std::vector<uint8_t> expected = archive;
    std::fill(expected.begin() + block("button_image_0").offset, expected.end(), 0);
    expected.resize(block("button_image_1").end(), 0);
    EXPECT_EQ(pack_new(s), expected);
}

// What cannot be shown in its own form still comes back whole, from a .bin file.
TEST(ArchiveUnpack, WritesBlocksItCannotDecodeAsRawBytesThatPackBack) {
    ScratchFolder s;
    std::vector<uint8_t> archive = every_block_archive();
    archive[block("button_image_0").offset] = 81;                        // header: 81 x 30
    // Byte 1 of an entry is the high byte of its pixel offset.
    archive[block("scene_sprite_directory").offset + 8 * 3 + 1] = 0x94;  // entry 3 at 0x94xx
    archive[block("scene_music").offset] = 3;                            // not whole commands
    const std::vector<std::string> notes = unpack_into(s, archive);
    // Three damaged bytes give four notes, because one bad directory entry sends both the
    // directory and its pixel block out as raw bytes.
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_NE(notes[0].find("scene_music.bin"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("the pixels of entry 3 reach past scene_sprite_pixels"), std::string::npos) << notes[1];
    EXPECT_NE(notes[3].find("its header says 81x30, not 80x30"), std::string::npos) << notes[3];
    EXPECT_TRUE(std::filesystem::exists(s / "u/scene_sprite_directory.bin"));
    EXPECT_TRUE(std::filesystem::exists(s / "u/scene_sprite_pixels.bin"));
    EXPECT_TRUE(std::filesystem::exists(s / "u/button_image_0.bin"));
    EXPECT_EQ(pack_new(s), archive);
}

// blocks.txt, not the folder's contents, says what is packed.
TEST(ArchiveUnpack, FilesOfAnEarlierUnpackIntoTheSameFolderAreNotPacked) {
    ScratchFolder s;
    unpack_into(s, every_block_archive());
    const std::vector<uint8_t> sample = art::build_sample_archive_image();
    // The second unpack writes its own blocks.txt over the first. Had pack gone by the files in
    // the folder, leftovers of the first archive could end up in the result.
    unpack_into(s, sample);
    ASSERT_TRUE(std::filesystem::exists(s / "u/menu_palette.png"));
    EXPECT_EQ(pack_new(s), sample);
}

}  // namespace
}  // namespace brim::archive
