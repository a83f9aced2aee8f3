#include "host/quoted_word.h"

namespace {
constexpr size_t SHOWN_CHARACTERS = 60;
}

std::string quoted_word(std::string_view word) {
    static const char HEX[] = "0123456789abcdef";
    std::string out = "'";
    const size_t shown = word.size() > SHOWN_CHARACTERS ? SHOWN_CHARACTERS : word.size();
    for (size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (c < 0x20 || c > 0x7E || c == '\\' || c == '\'') {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += "'";
    if (shown < word.size()) out += "... (" + std::to_string(word.size()) + " characters)";
    return out;
}
