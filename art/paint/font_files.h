// The font files the sample art sets its texts in: Linux Libertine, from its Debian package (found
// when the build is configured; scripts/install-deps installs it). Its bold keeps its shapes down
// to the buttons' 12 pixels, and its regular reads well at 11 on parchment.
#pragma once

namespace brim::art {

enum class Font {
    Title,     // a bold book serif for the game's name
    Text,      // the same serif for running text
    TextBold,  // and its bold, for headings and labels
};

const char* font_path(Font font);

}  // namespace brim::art
