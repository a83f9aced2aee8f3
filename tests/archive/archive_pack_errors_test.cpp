// Files that pack must refuse: one line naming the file and what is wrong, status 2, and the
// archive as it was.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <functional>

#include "tools/archive/archive_unpack.h"
#include "tools/archive/indexed_png.h"
#include "tools/archive/unpacked_png.h"
#include "unpack_fixture.h"

namespace brim::archive {
namespace {

using testing::every_block_archive;
using testing::line_starting;
using testing::replace_line;
using testing::ScratchFolder;

// Each pixel is the index fill, and the 768 zero bytes are a full table of 256 black colours. The
// picture is well formed, so what pack objects to is its size.
void write_palette_png(const std::string& path, int width, int height, uint8_t fill = 1) {
    write_indexed_png(path, width, height, std::vector<uint8_t>(static_cast<std::size_t>(width * height), fill),
                      std::vector<uint8_t>(768));
}

// Through libpng's simple writer, which trims or widens colour tables as asked.
void write_simple_png(const std::string& path, int width, int height, png_uint_32 format, int colours = 0) {
    // Zeroed first, because libpng's simplified interface wants the unused fields of the control
    // structure cleared before version is set.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    // Stays 0 for the RGB and grey formats, which carry no colour table; the trimmed palette case
    // passes 16.
    image.colormap_entries = static_cast<png_uint_32>(colours);
    // The size follows the format: 320 x 112 takes 107520 bytes as RGB but 35840 as indices. With
    // each byte 1, an RGB or grey pixel reads back as #010101, the colour the expected messages
    // name, and an indexed pixel is entry 1.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image), 1);
    std::vector<uint8_t> colourmap(PNG_IMAGE_COLORMAP_SIZE(image) + 3, 0);
    // The first 0 asks for no conversion to 8 bits and the second for the default row stride.
    // ASSERT_TRUE needs a function returning void, and its failure leaves this helper but not the
    // calling test.
    ASSERT_TRUE(
        png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, colours ? colourmap.data() : nullptr));
}

// The start has to single out one line, so frame numbers are given with the space after them: "1"
// alone would fit 1 as well as 10 to 16. An empty text drops the entry, after which pack counts 16
// frames instead of 17.
void replace_list_line(const std::string& list, const std::string& start, const std::string& text) {
    replace_line(list, line_starting(list, start), text);
}

struct BadInput {
    // Shown by SCOPED_TRACE when the row fails.
    const char* what;
    // Gets the unpacked folder's path and damages one thing in it; it runs after unpacking and
    // before pack.
    std::function<void(const std::string& dir)> spoil;
    // Not necessarily the file that was damaged: an oversized frame_04.png is reported against
    // frames.txt, since the sheet as a whole no longer fits.
    const char* file;    // the file the error line names
    // Searched for as a part of the message, so it may stop before wording that is free to vary.
    const char* phrase;  // what it says is wrong
};

// Each row is run on a freshly unpacked folder, so rows do not build on one another and their
// order is free. The sizes are chosen to break one rule at a time: a button 84 wide is still a
// multiple of 4 but not the block's 80, and a frame of 120 x 120 keeps both sides within 255 while
// its 14400 bytes exceed the 14336 of its block. One frame of 255 x 150 takes 38250 bytes, more
// than the 37967 of the scene's pixel block by itself.
const BadInput BAD_INPUTS[] = {
    {"a picture of the wrong size", [](auto d) { write_palette_png(d + "/scene_picture.png", 321, 112); },
     "scene_picture.png", "is 321x112; scene_picture must be 320x112"},
    {"a button of the wrong size", [](auto d) { write_palette_png(d + "/button_image_1.png", 84, 30); },
     "button_image_1.png", "must be 80x30"},
    {"a scene picture whose palette was trimmed",
     [](auto d) { write_simple_png(d + "/scene_picture.png", 320, 112, PNG_FORMAT_RGB_COLORMAP, 16); },
     "scene_picture.png", "palette of 16 colours"},
    {"an RGB picture", [](auto d) { write_simple_png(d + "/title_picture.png", 320, 112, PNG_FORMAT_RGB); },
     "title_picture.png", "pixel (0, 0) is #010101, which is no colour of the block's palette; the nearest is entry"},
    {"a grey sprite frame", [](auto d) { write_simple_png(d + "/menu_sprites/frame_02.png", 12, 11, PNG_FORMAT_GRAY); },
     "menu_sprites/frame_02.png", "pixel (0, 0) is #010101, which is no colour of the block's palette"},
    {"a file that is not a PNG", [](auto d) { testing::write_text(d + "/info_image_2.png", "GIF89a and so on"); },
     "info_image_2.png", "is not a PNG file"},
    {"a PNG cut short",
     [](auto d) {
         std::vector<uint8_t> png = testing::read_file(d + "/title_picture.png");
         // Half the file still begins with the PNG signature, so it is recognised as a PNG and
         // fails only while being read, unlike the GIF text above.
         png.resize(png.size() / 2);
         testing::write_file(d + "/title_picture.png", png);
     },
     "title_picture.png", "cannot read the PNG"},
    {"a PNG larger than any picture", [](auto d) { write_palette_png(d + "/title_picture.png", 5000, 1); },
     "title_picture.png", "cannot read the PNG"},
    {"a sprite sheet that no longer fits its pixel block",
     [](auto d) { write_palette_png(d + "/scene_sprites/frame_04.png", 255, 150); }, "scene_sprites/frames.txt",
     "the frames of scene_sprite_pixels need"},
    {"an intro frame that no longer fits its own block",
     [](auto d) { write_palette_png(d + "/menu_sprites/frame_09.png", 120, 120); }, "menu_sprites/frames.txt",
     "the frames of intro_frame_09 need 14400 bytes of pixels; the block holds 14336"},
    {"a sprite frame wider than an entry can say",
     [](auto d) { write_palette_png(d + "/scene_sprites/frame_01.png", 256, 2); }, "scene_sprites/frame_01.png",
     "at most 255x255"},
    {"an offset that does not fit its byte",
     [](auto d) { replace_list_line(d + "/scene_sprites/frames.txt", "3 ", "3 frame_03.png 300 0 0 0 0"); },
     "scene_sprites/frames.txt:", "offset_x '300' is not a number from 0 to 255"},
    {"a frame missing from the list", [](auto d) { replace_list_line(d + "/scene_sprites/frames.txt", "16 ", ""); },
     "scene_sprites/frames.txt", "lists 16 frames; scene_sprite_directory holds 17"},
    {"frames out of order", [](auto d) { replace_list_line(d + "/scene_sprites/frames.txt", "2 ", "5 - 0 0 0 0 0"); },
     "scene_sprites/frames.txt:", "frame 5 where frame 2 comes next"},
    {"a block at another offset",
     [](auto d) {
         // One byte past the block's real offset, with name and length right, so the offset is
         // what gets refused.
         replace_list_line(d + "/blocks.txt", "title_picture", "title_picture 0x275901 35844 title_picture.png");
     },
     "blocks.txt:", "title_picture lies at 0x275900 and is 35844 bytes long"},
    {"a block that does not exist",
     [](auto d) {
         // Offset and length are those of title_picture, so the unknown name is the one thing
         // wrong.
         replace_list_line(d + "/blocks.txt", "title_picture", "title_pic 0x275900 35844 title_picture.png");
     },
     "blocks.txt:", "no block is called 'title_pic'"},
    {"a block listed twice",
     [](auto d) {
         // Overwrites the next button's line with a valid line for button_image_0, which then
         // appears twice; the repetition is reported rather than the absence of button_image_1.
         replace_list_line(d + "/blocks.txt", "button_image_1", "button_image_0 0x61C670 2404 button_image_0.png");
     },
     "blocks.txt:", "button_image_0 is listed already"},
    {"a file outside the folder",
     [](auto d) { replace_list_line(d + "/blocks.txt", "title_picture", "title_picture 0x275900 35844 ../x.png"); },
     "blocks.txt:", "must lie inside the unpacked folder"},
    {"a listed file that is missing", [](auto d) { std::filesystem::remove(d + "/info_image_1.png"); },
     "info_image_1.png", "cannot be read (No such file"},
    {"a swatch cell of two colours", [](auto d) { testing::set_png_pixel(d + "/menu_palette.png", 13, 9, 0); },
     "menu_palette.png", "cell 17 (row 1, column 1) is not one colour at pixel 13,9"},
    {"a swatch of the wrong size", [](auto d) { write_palette_png(d + "/menu_palette.png", 100, 100); },
     "menu_palette.png", "is 100x100; a palette swatch is 16 x 16 cells"},
    {"a music piece cut inside a command",
     [](auto d) {
         std::vector<uint8_t> imf = testing::read_file(d + "/scene_music.imf");
         // Commands are 4 bytes long, so dropping 2 leaves half a command at the end.
         imf.resize(imf.size() - 2);
         testing::write_file(d + "/scene_music.imf", imf);
     },
     "scene_music.imf", "is not a piece the host can play"},
    {"a music piece longer than its block",
     [](auto d) { testing::write_file(d + "/scene_music.imf", std::vector<uint8_t>(3590, 4)); }, "scene_music.imf",
     "is longer than the 3589 bytes of scene_music"},
    {"raw bytes of the wrong length",
     [](auto d) {
         // Both steps are needed: the list decides which file is read, so without the changed line
         // pack would go on using menu_palette.png and miss the short file.
         testing::write_file(d + "/menu_palette.bin", std::vector<uint8_t>(700, 4));
         replace_list_line(d + "/blocks.txt", "menu_palette", "menu_palette 0x268AB0 768 menu_palette.bin");
     },
     "menu_palette.bin", "holds 700 bytes; menu_palette is 768"},
    {"a file of a form the block cannot take",
     [](auto d) { replace_list_line(d + "/blocks.txt", "menu_palette", "menu_palette 0x268AB0 768 scene_music.imf"); },
     "scene_music.imf", "menu_palette (a palette) cannot be read from a '.imf' file"},
    {"a rest file shorter than the bytes it stands for",
     [](auto d) {
         // The picture gives 320 x 112 = 35840 of the block's 35844 bytes, and the fifth word
         // names the file for the other 4. Three bytes is one too few.
         testing::write_file(d + "/title_picture.rest.bin", std::vector<uint8_t>(3, 4));
         replace_list_line(d + "/blocks.txt", "title_picture",
                           "title_picture 0x275900 35844 title_picture.png title_picture.rest.bin");
     },
     "title_picture.rest.bin", "holds 3 bytes; the rest of title_picture is 4"},
    {"a rest file longer than the bytes it stands for",
     [](auto d) {
         // One byte more than the 4 left over; an overlong file is refused, not cut to fit.
         testing::write_file(d + "/title_picture.rest.bin", std::vector<uint8_t>(5, 4));
         replace_list_line(d + "/blocks.txt", "title_picture",
                           "title_picture 0x275900 35844 title_picture.png title_picture.rest.bin");
     },
     "title_picture.rest.bin", "holds more than 4 bytes; the rest of title_picture is 4"},
    {"a rest file for a block whose file holds it all",
     [](auto d) {
         // The palette picture accounts for all 768 bytes, so a fifth word is wrong here whatever
         // the length of the file it names.
         testing::write_file(d + "/menu_palette.rest.bin", std::vector<uint8_t>(4, 4));
         replace_list_line(d + "/blocks.txt", "menu_palette",
                           "menu_palette 0x268AB0 768 menu_palette.png menu_palette.rest.bin");
     },
     "menu_palette.rest.bin", "menu_palette has no bytes that its own file does not hold"},
    {"a row of six words",
     [](auto d) {
         // Neither a.bin nor b.bin is created: the words are counted before the files are looked
         // at.
         replace_list_line(d + "/blocks.txt", "menu_palette", "menu_palette 0x268AB0 768 menu_palette.png a.bin b.bin");
     },
     "blocks.txt:", "wants 4 or 5 words (block, offset, length, file and the file of its other bytes), not 6"},
    {"a sheet's block given a file of its own besides the sheet",
     [](auto d) {
         // The file has exactly the block's 14336 bytes, so its length cannot be the reason for
         // the refusal; the frames list already supplies this block.
         testing::write_file(d + "/intro_frame_04.bin", std::vector<uint8_t>(14336, 4));
         replace_list_line(d + "/blocks.txt", "intro_frame_04", "intro_frame_04 0x2954B4 14336 intro_frame_04.bin");
     },
     "blocks.txt:", "intro_frame_04 is part of the sheet packed from its frames list"},
};

TEST(ArchivePack, RefusesBadFilesWithOneLineAndLeavesTheArchiveAlone) {
    for (const BadInput& bad : BAD_INPUTS) {
        // All rows share one test, so a failure would not otherwise say which row it came from.
        SCOPED_TRACE(bad.what);
        // Made inside the loop, so one row's damage and files are gone before the next begins.
        ScratchFolder s;
        testing::write_file(s / "in.dat", every_block_archive());
        unpack_archive(s / "in.dat", s / "u");
        // The target is a separate file from the archive that was unpacked, and the changed byte
        // makes the two differ.
        std::vector<uint8_t> target = every_block_archive();
        target[7] = 0x42;  // not a block: pack would rewrite the file, not this byte
        testing::write_file(s / "target.dat", target);
        bad.spoil(s / "u");

        ::testing::internal::CaptureStderr();
        const int status = testing::run_archive_command({"archive", "pack", s / "target.dat", s / "u"});
        // GoogleTest allows one stderr capture at a time, so it has to be ended here before the
        // next row starts its own.
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2);
        // One newline means one line: a second message, or a usage text after the error, would
        // fail here.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(bad.file), std::string::npos) << err;
        EXPECT_NE(err.find(bad.phrase), std::string::npos) << err;
        // Compares every byte, so a partly written archive is noticed even if its length is right.
        EXPECT_EQ(testing::read_file(s / "target.dat"), target);
        // Counts the top level of the scratch folder without descending into u. A temporary file
        // left behind by pack would make the count 4.
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(s.path())) ++files;
        EXPECT_EQ(files, 3u) << "in.dat, target.dat and u only";
    }
}

// The same refusal with a target that does not exist yet: the 10 x 10 picture must stop pack
// before a file is left under the new name.
TEST(ArchivePack, AFailedPackCreatesNoArchive) {
    ScratchFolder s;
    testing::write_file(s / "in.dat", every_block_archive());
    unpack_archive(s / "in.dat", s / "u");
    write_palette_png(s / "u/scene_picture.png", 10, 10);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(testing::run_archive_command({"archive", "pack", s / "new.dat", s / "u"}), 2);
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(s / "new.dat"));
}

TEST(ArchivePack, AFolderWithoutBlocksListIsRefused) {
    ScratchFolder s;
    ::testing::internal::CaptureStderr();
    // The empty scratch folder itself serves as the unpacked folder, so blocks.txt, which pack
    // needs first, is missing.
    EXPECT_EQ(testing::run_archive_command({"archive", "pack", s / "new.dat", s.path().string()}), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Stops inside the system's own error text, so only its beginning has to match.
    EXPECT_NE(err.find("blocks.txt: cannot be read (No such file"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(s / "new.dat"));
}

TEST(ArchiveUnpack, AMissingArchiveGivesOneLineNamingItAndStatus2) {
    ScratchFolder s;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(testing::run_archive_command({"archive", "unpack", s / "none.dat", s / "u"}), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(s / "none.dat"), std::string::npos) << err;
    // The output folder must not be left behind when there was no archive to fill it from.
    EXPECT_FALSE(std::filesystem::exists(s / "u"));
}

TEST(ArchiveUnpack, WithoutAFolderIsAUsageError) {
    ::testing::internal::CaptureStderr();
    // The folder argument is left out, so some.dat need not exist. Only a nonzero status is asked
    // for, not the 2 of the file errors.
    const int status = testing::run_archive_command({"archive", "unpack", "some.dat"});
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(status, 0);
}

}  // namespace
}  // namespace brim::archive
