/*
 * Maps each Font to a font file path that macros fix when the program is compiled.
 */
#include "art/paint/font_files.h"

namespace brim::art {

const char* font_path(Font font) {
    switch (font) {
        case Font::Title: return BRIM_FONT_TITLE;
        case Font::Text: return BRIM_FONT_TEXT;
        case Font::TextBold: return BRIM_FONT_TEXT_BOLD;
    }
    return BRIM_FONT_TEXT;
}

}  // namespace brim::art
