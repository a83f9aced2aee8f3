/*
 * Turns a UTF-8 line into a coverage mask with FreeType. lay_out decodes the text, sets the size
 * on a cached face and gives each glyph a pen position; text_width stops there, while render_text
 * loads the glyphs again and merges their bitmaps into one mask. The faces are shared by the whole
 * process and carry the current size, so a layout must be drawn before another one is made on the
 * same face.
 */
#include "art/paint/text_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace brim::art {

namespace {

std::vector<char32_t> decode_utf8(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow, and the mask strips its length bits. For C3
        // A9, one byte follows: 3 shifted left by 6, joined with 0x29, gives 0xE9. The input is
        // expected to be well-formed; a sequence cut short at the end does not read past it.
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < s.size(); ++k) {
            c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

class Library {
public:
    Library() {
        if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType cannot start");
    }
    ~Library() {
        // Faces go first, because FT_Done_FreeType frees any still open and would leave these
        // handles dangling.
        for (auto& [path, face] : faces_) FT_Done_Face(face);
        FT_Done_FreeType(library_);
    }
    // A copy would release the same handles a second time.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    FT_Face face(Font font) {
        const std::string path = font_path(font);
        // Keyed by path, so fonts that name the same file share one face.
        if (auto it = faces_.find(path); it != faces_.end()) return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(library_, path.c_str(), 0, &face) != 0) {
            throw std::runtime_error(path + ": FreeType cannot open this font (install its Debian package)");
        }
        faces_[path] = face;
        return face;
    }

private:
    FT_Library library_ = nullptr;
    std::map<std::string, FT_Face> faces_;
};

Library& library() {
    // Started on first use; if the constructor throws, the next call tries again.
    static Library lib;
    return lib;
}

struct Placed {
    FT_UInt glyph;
    double x;  // pen position in pixels
};

struct Layout {
    FT_Face face;
    std::vector<Placed> glyphs;
    double advance = 0;
    int ascender = 0;
    int descender = 0;
};

FT_Int32 load_flags(const TextStyle& style) {
    return style.hinted ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING;
}

Layout lay_out(const TextStyle& style, std::string_view utf8) {
    Layout l;
    l.face = library().face(style.font);
    // Sizes are in 64ths of a point, and at 72 dpi a point is a pixel: 10.5 becomes 672.
    FT_Set_Char_Size(l.face, 0, static_cast<FT_F26Dot6>(std::lround(style.size * 64)), 72, 72);
    l.ascender = static_cast<int>(std::ceil(static_cast<double>(l.face->size->metrics.ascender) / 64.0));
    // FreeType gives the descender as negative below the baseline; turning the sign makes it a
    // count of rows.
    l.descender = static_cast<int>(std::ceil(-static_cast<double>(l.face->size->metrics.descender) / 64.0));
    FT_UInt previous = 0;
    for (const char32_t c : decode_utf8(utf8)) {
        const FT_UInt g = FT_Get_Char_Index(l.face, c);
        if (g == 0) {
            throw std::runtime_error(std::string(font_path(style.font)) + ": has no letter U+" + std::to_string(c));
        }
        if (previous != 0 && FT_HAS_KERNING(l.face)) {
            FT_Vector k{};
            FT_Get_Kerning(l.face, previous, g, FT_KERNING_UNFITTED, &k);
            l.advance += static_cast<double>(k.x) / 64.0;
        }
        if (FT_Load_Glyph(l.face, g, load_flags(style)) != 0) {
            throw std::runtime_error(std::string(font_path(style.font)) + ": cannot load a letter");
        }
        // Hinted text keeps whole-pixel pens so every letter's stems land alike.
        const double pen = style.hinted ? std::round(l.advance) : l.advance;
        l.glyphs.push_back({g, pen});
        // Moves on from the rounded pen, not the raw sum, so hinted letters are spaced from where
        // they really stand.
        l.advance = pen + static_cast<double>(l.face->glyph->advance.x) / 64.0 + style.tracking;
        previous = g;
    }
    // Tracking was added after the last letter too; three letters should have two gaps.
    l.advance -= l.glyphs.empty() ? 0 : style.tracking;
    return l;
}

}  // namespace

int text_width(const TextStyle& style, std::string_view utf8) {
    // Must stay the same sum as the mask width in render_text, since callers fit text by it.
    return static_cast<int>(std::ceil(lay_out(style, utf8).advance)) + 2;
}

TextMask render_text(const TextStyle& style, std::string_view utf8) {
    const Layout l = lay_out(style, utf8);
    TextMask m;
    m.width = static_cast<int>(std::ceil(l.advance)) + 2;  // a pixel either side for overhangs
    m.height = l.ascender + l.descender;
    m.baseline = l.ascender;
    m.coverage.assign(static_cast<std::size_t>(m.width * m.height), 0);
    for (const Placed& p : l.glyphs) {
        // The face holds one glyph at a time, and lay_out left the last one there, so each is
        // loaded again.
        FT_Load_Glyph(l.face, p.glyph, load_flags(style));
        const double origin = p.x + 1.0;
        const double whole = std::floor(origin);
        // The bitmap can only be placed on whole pixels, so the fraction is moved into the outline
        // before rendering. A pen at 3.4 gives origin 4.4: whole pixel 4 and a shift of 26/64.
        FT_Outline_Translate(&l.face->glyph->outline, static_cast<FT_Pos>(std::lround((origin - whole) * 64)), 0);
        FT_Render_Glyph(l.face->glyph, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& bm = l.face->glyph->bitmap;
        const int left = static_cast<int>(whole) + l.face->glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline, while mask rows count down.
        const int top = m.baseline - l.face->glyph->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row) {
            for (unsigned col = 0; col < bm.width; ++col) {
                const int x = left + static_cast<int>(col);
                const int y = top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= m.width || y >= m.height) continue;
                uint8_t& dst = m.coverage[static_cast<std::size_t>(y * m.width + x)];
                // Keeps the stronger coverage where neighbouring glyph boxes overlap, so a
                // letter's empty margin does not erase the one before.
                dst = std::max(dst, bm.buffer[row * static_cast<unsigned>(bm.pitch) + col]);
            }
        }
    }
    return m;
}

}  // namespace brim::art
