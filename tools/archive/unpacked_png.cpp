/*
 * Reads PNGs into colour numbers or RGB bytes, and writes indexed PNGs whose colour 0 is
 * transparent. Each reader builds a PngReader, sets the jump target, reads the header with
 * begin_read, chooses its conversions and then calls read_rows; that order matters, as libpng
 * reports errors by jumping back to the target. on_png_error keeps the message, which then becomes
 * part of an exception. Colours are matched to a palette only after libpng has finished, and
 * writing builds the whole file in memory first.
 */
#include "tools/archive/unpacked_png.h"

#include <png.h>

#include "tools/archive/binary_file.h"
#include "tools/archive/png_bytes.h"
#include "tools/files/bad_input.h"
#include "tools/files/input_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <memory>
#include <stdexcept>

#include "archive/archive_builder.h"

namespace brim::archive {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng's own handlers print to standard error; ours keep the message for the one error line.
struct PngMessage {
    char text[200] = "";
};

// libpng requires that an error handler does not return. The text is copied before the jump, since
// the message may live in a stack frame that the jump discards; a long one is cut to fit.
[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
    auto* m = static_cast<PngMessage*>(png_get_error_ptr(png));
    std::snprintf(m->text, sizeof m->text, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are dropped and the reading or writing goes on.
void on_png_warning(png_structp, png_const_charp) {}

// Through the one way in (a regular file, no link, no FIFO), then read from that descriptor.
File open_for_reading(const FolderFile& source) {
    const std::string path = source.shown();
    int fd = -1;
    try {
        fd = open_input_file(source, InputLinks::Refuse);
    } catch (const BadInput& e) {
        // Turned into ArchiveError so that an input that is refused reaches callers as the same
        // type as a bad PNG.
        throw ArchiveError(e.what());
    }
    // On success the FILE owns the descriptor and closes it; on failure fdopen leaves it open, so
    // it is closed by hand.
    File file(::fdopen(fd, "rb"));
    if (!file) {
        ::close(fd);
        throw ArchiveError(path + ": cannot open (" + std::strerror(errno) + ")");
    }
    // These eight bytes are consumed here, and begin_read has to tell libpng so. A file shorter
    // than eight bytes is reported as not a PNG as well.
    uint8_t signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        throw ArchiveError(path + ": is not a PNG file");
    }
    return file;
}

// Owns libpng's read state; everything the jump target needs lives outside the setjmp frame.
class PngReader {
public:
    // The file is opened and its signature checked before any libpng state exists, so those
    // failures are plain exceptions. No jump target is needed yet: the create functions report
    // failure by returning null.
    explicit PngReader(const FolderFile& source) : path_(source.shown()), file_(open_for_reading(source)) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message_, on_png_error, on_png_warning);
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
        if (!info_) {
            throw ArchiveError(path_ + ": out of memory for the PNG reader");
        }
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }
    std::FILE* file() const { return file_.get(); }

    // After the transforms are set: the rows, exactly bytes_per_pixel per pixel. The buffers are
    // members so that a jump out of libpng skips no destructor.
    std::vector<uint8_t>& read_rows(int width, int height, std::size_t bytes_per_pixel) {
        // Has to precede png_read_update_info, like every other transform; it lets interlaced
        // images be read in all their passes.
        png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        const std::size_t row_bytes = static_cast<std::size_t>(width) * bytes_per_pixel;
        // Guards the buffer sized below: libpng writes as many bytes as its own row size says. An
        // RGBA row 10 pixels wide must be 40 bytes. png_error jumps to the caller's target and
        // does not come back.
        if (png_get_rowbytes(png_, info_) != row_bytes) {
            png_error(png_, "unexpected row size after conversion");
        }
        bytes_.resize(row_bytes * static_cast<std::size_t>(height));
        rows_.resize(static_cast<std::size_t>(height));
        for (std::size_t y = 0; y < rows_.size(); ++y) {
            // The row pointers point into bytes_, which must not be resized until the image is
            // read.
            rows_[y] = bytes_.data() + y * row_bytes;
        }
        png_read_image(png_, rows_.data());
        // Reads on to the end of the PNG, so damage or a cut after the pixels is an error too.
        png_read_end(png_, nullptr);
        // A reference to a member, valid only while the reader lives; callers copy the rows out.
        return bytes_;
    }
    ArchiveError failure() const { return ArchiveError(path_ + ": cannot read the PNG (" + message_.text + ")"); }

private:
    std::string path_;
    File file_;
    PngMessage message_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::vector<uint8_t> bytes_;
    std::vector<png_bytep> rows_;
};

// Reads the header through the user limits; returns the colour type.
int begin_read(PngReader& r) {
    png_init_io(r.png(), r.file());
    // Without this libpng would look for the signature again at the ninth byte.
    png_set_sig_bytes(r.png(), 8);
    // Set before png_read_info, so that an oversized picture is refused at its header, before
    // read_rows allocates anything for it.
    png_set_user_limits(r.png(), PNG_SIDE_LIMIT, PNG_SIDE_LIMIT);
    png_read_info(r.png(), r.info());
    return png_get_color_type(r.png(), r.info());
}

// An indexed PNG as it stands: its size, its palette and its colour numbers. Called inside the
// caller's setjmp, to which libpng returns on an error.
void read_indexed(PngReader& r, PalettePng& out) {
    out.width = static_cast<int>(png_get_image_width(r.png(), r.info()));
    out.height = static_cast<int>(png_get_image_height(r.png(), r.info()));
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(r.png(), r.info(), &colours, &count);
    // As long as the PNG's own palette, which may be shorter than 768 bytes: 16 colours give 48.
    // The colours are copied because the pointer refers to libpng's memory.
    out.palette.resize(3 * static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        out.palette[3 * i] = colours[i].red;
        out.palette[3 * i + 1] = colours[i].green;
        out.palette[3 * i + 2] = colours[i].blue;
    }
    png_set_packing(r.png());  // 1, 2 and 4-bit indices to one byte each, values kept
    out.pixels = r.read_rows(out.width, out.height, 1);
}

// The article is part of the text, as the names go straight into an error sentence.
const char* colour_kind(int colour_type) {
    switch (colour_type) {
        case PNG_COLOR_TYPE_GRAY: return "a grey";
        case PNG_COLOR_TYPE_GRAY_ALPHA: return "a grey and alpha";
        case PNG_COLOR_TYPE_RGB: return "an RGB";
        case PNG_COLOR_TYPE_RGB_ALPHA: return "an RGBA";
        default: return "a non-indexed";
    }
}

}  // namespace

PalettePng read_palette_png(const FolderFile& file) {
    const std::string path = file.shown();
    PngReader r(file);
    PalettePng out;
    int colour_type = 0;
    // setjmp returns 0 when first called and 1 when on_png_error jumps here. The reader is built
    // before it, so throwing from here still releases the file and libpng's state.
    if (setjmp(png_jmpbuf(r.png()))) {
        throw r.failure();
    }
    colour_type = begin_read(r);
    if (colour_type == PNG_COLOR_TYPE_PALETTE) read_indexed(r, out);
    // For other colour types only the header has been read by now; there are no colour numbers to
    // take from them.
    if (colour_type != PNG_COLOR_TYPE_PALETTE) {
        throw ArchiveError(path + ": is " + colour_kind(colour_type) +
                           " PNG; it must be a palette (indexed) PNG, the colour numbers are the pixels");
    }
    return out;
}

namespace {

std::string colour_text(const uint8_t* rgb) {
    // Room for '#', six hex digits and the closing zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
    return text;
}

// RGBA pixels as numbers of `palette`, each colour the first entry that has it.
std::vector<uint8_t> map_to_palette(const std::string& path, int width, std::span<const uint8_t> rgba,
                                    std::span<const uint8_t> palette, bool transparent_zero) {
    std::unordered_map<uint32_t, uint8_t> entry_of;
    // Runs from 255 down to 0 so that the lowest number wins among equal colours: if entries 3 and
    // 9 are the same, 9 is stored first and 3 replaces it.
    for (std::size_t i = 256; i-- > 0;) {
        entry_of[uint32_t{palette[3 * i]} << 16 | uint32_t{palette[3 * i + 1]} << 8 | palette[3 * i + 2]] =
            static_cast<uint8_t>(i);
    }
    std::vector<uint8_t> pixels(rgba.size() / 4);
    for (std::size_t p = 0; p < pixels.size(); ++p) {
        const uint8_t* c = rgba.data() + 4 * p;
        const std::string place = "pixel (" + std::to_string(p % static_cast<std::size_t>(width)) + ", " +
                                  std::to_string(p / static_cast<std::size_t>(width)) + ")";
        // The colour beneath full transparency is ignored. Without transparent_zero such a pixel
        // goes on to the next test and is refused.
        if (transparent_zero && c[3] == 0) {
            pixels[p] = 0;
            continue;
        }
        if (c[3] != 255) {
            throw ArchiveError(path + ": " + place + " is not opaque (alpha " + std::to_string(c[3]) + "); " +
                               (transparent_zero ? "a frame's pixels are fully transparent or" : "a picture's pixels are") +
                               " colours of its palette");
        }
        const auto found = entry_of.find(uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2]);
        if (found != entry_of.end()) {
            pixels[p] = found->second;
            continue;
        }
        // Reached only for a colour the palette lacks, and only to help the message; the pixel is
        // never replaced by the nearest colour. Distance is the sum of squared channel
        // differences: (10, 0, 0) and (8, 0, 1) are 4 + 1 = 5 apart. On a tie the lower entry
        // stays.
        std::size_t nearest = 0;
        long best = -1;
        for (std::size_t i = 0; i < 256; ++i) {
            long d = 0;
            for (int k = 0; k < 3; ++k) {
                const long step = long{c[k]} - long{palette[3 * i + static_cast<std::size_t>(k)]};
                d += step * step;
            }
            if (best < 0 || d < best) {
                best = d;
                nearest = i;
            }
        }
        throw ArchiveError(path + ": " + place + " is " + colour_text(c) +
                           ", which is no colour of the block's palette; the nearest is entry " +
                           std::to_string(nearest) + " (" + colour_text(palette.data() + 3 * nearest) + ")");
    }
    return pixels;
}

}  // namespace

PalettePng read_png_in_palette(const FolderFile& file, std::span<const uint8_t> palette, bool transparent_zero) {
    const std::string path = file.shown();
    PngReader r(file);
    PalettePng out;
    std::vector<uint8_t> rgba;
    if (setjmp(png_jmpbuf(r.png()))) {
        throw r.failure();
    }
    const int colour_type = begin_read(r);
    out.width = static_cast<int>(png_get_image_width(r.png(), r.info()));
    out.height = static_cast<int>(png_get_image_height(r.png(), r.info()));
    if (colour_type == PNG_COLOR_TYPE_PALETTE) {
        read_indexed(r, out);
        // The colour numbers are the pixels, whatever colours the PNG's palette gives them: it may
        // be the palette before an edit of the block's palette, which the picture keeps its numbers
        // through.
        return out;
    } else {
        // Together these bring every non-indexed type to four bytes a pixel, as read_rows demands:
        // small greys widen to 8 bits, a transparent colour becomes alpha, 16-bit samples shrink
        // to 8, grey becomes RGB, and pictures without alpha get 255, which map_to_palette takes
        // as opaque.
        png_set_expand(r.png());
        png_set_strip_16(r.png());
        png_set_gray_to_rgb(r.png());
        png_set_add_alpha(r.png(), 0xFF, PNG_FILLER_AFTER);
        rgba = r.read_rows(out.width, out.height, 4);
    }
    out.pixels = map_to_palette(path, out.width, rgba, palette, transparent_zero);
    // Here the result carries the given palette, while an indexed PNG returns with its own.
    out.palette.assign(palette.begin(), palette.end());
    return out;
}

RgbPng read_rgb_png(const FolderFile& file) {
    const std::string path = file.shown();
    PngReader r(file);
    RgbPng out;
    if (setjmp(png_jmpbuf(r.png()))) {
        throw r.failure();
    }
    // The colour type is not needed, since every kind is converted to RGB below.
    begin_read(r);
    out.width = static_cast<int>(png_get_image_width(r.png(), r.info()));
    out.height = static_cast<int>(png_get_image_height(r.png(), r.info()));
    // Turns indexed pixels into their colours as well. Any alpha this makes is stripped again, so
    // a transparent pixel keeps the colour stored under it.
    png_set_expand(r.png());
    png_set_strip_16(r.png());
    png_set_strip_alpha(r.png());
    png_set_gray_to_rgb(r.png());
    out.rgb = r.read_rows(out.width, out.height, 3);
    return out;
}

void write_transparent_png(const FolderFile& file, int width, int height, std::span<const uint8_t> pixels,
                           std::span<const uint8_t> palette) {
    const std::string path = file.shown();
    // A mismatch is the calling code's mistake, hence invalid_argument. The checks also keep the
    // palette loop and the row pointers below inside their spans.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height ||
        palette.size() != 768) {
        throw std::invalid_argument(path + ": picture and palette do not match their sizes");
    }
    std::vector<uint8_t> bytes;  // the whole PNG, then one file written whole
    PngMessage message;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error(path + ": out of memory for the PNG writer");
    }
    png_color colours[256];
    for (std::size_t i = 0; i < 256; ++i) {
        colours[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
    }
    const png_byte alpha[1] = {0};
    // The target for any libpng error from here on; the write state has no owner class, so it is
    // freed by hand before the throw.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error(path + ": cannot write the PNG file (" + message.text + ")");
    }
    png_set_write_fn(png, &bytes, append_png_bytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // All 256 colours are written, used or not, so that the colour numbers in the file are those
    // of the block.
    png_set_PLTE(png, info, colours, 256);
    png_set_tRNS(png, info, alpha, 1, nullptr);  // entries past the first stay opaque
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * width);
    }
    png_write_end(png, info);
    // Freed before the file is written, so an exception from write_binary_file leaks nothing. Up
    // to that point nothing has reached the disk, and a PNG that failed halfway leaves no partial
    // file.
    png_destroy_write_struct(&png, &info);
    write_binary_file(file, bytes);
}

}  // namespace brim::archive
