/*
 * Makes outside text printable for messages by copying it byte by byte, with put_escaped writing
 * the bytes that must not appear raw. Both functions apply their limit to input bytes, so escapes
 * can make the output up to four times as long.
 */
#include "host/quoted_word.h"

namespace {
constexpr size_t SHOWN_CHARACTERS = 60;
}

namespace {
void put_escaped(std::string& out, unsigned char c) {
    static const char HEX[] = "0123456789abcdef";
    out += "\\x";
    out += HEX[c >> 4];
    out += HEX[c & 15];
}
}  // namespace

std::string quoted_word(std::string_view word) {
    std::string out = "'";
    const size_t shown = word.size() > SHOWN_CHARACTERS ? SHOWN_CHARACTERS : word.size();
    for (size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        // The backslash and the quote are escaped too, so a literal \x41 in the input cannot be
        // mistaken for an escaped byte.
        if (c < 0x20 || c > 0x7E || c == '\\' || c == '\'') {
            put_escaped(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    out += "'";
    if (shown < word.size()) out += "... (" + std::to_string(word.size()) + " characters)";
    return out;
}

std::string terminal_safe(std::string_view line, size_t limit) {
    std::string out;
    const size_t shown = line.size() > limit ? limit : line.size();
    for (size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 || c == 0x7F) put_escaped(out, c);
        else out += static_cast<char>(c);
    }
    if (shown < line.size()) out += "... (" + std::to_string(line.size()) + " bytes)";
    return out;
}
