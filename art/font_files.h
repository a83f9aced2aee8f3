// The font files the sample art sets its texts in, all from Debian packages (found when the
// build is configured; scripts/install-deps installs them).
#pragma once

namespace brim::art {

enum class Font {
    Title,     // a bold book serif for the game's name
    Text,      // the same serif for running text
    TextBold,  // and its bold, for headings and labels
    Sans,      // a plain sans for the smallest sizes, where a serif breaks up
    SansBold,
};

const char* font_path(Font font);

}  // namespace brim::art
