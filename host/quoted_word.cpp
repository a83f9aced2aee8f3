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

namespace {

// The length of the UTF-8 sequence at `at` that encodes one character (no overlong form, no
// surrogate, nothing past U+10FFFF), or 0 for a byte that begins none.
size_t utf8_length(std::string_view s, size_t at) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(at);
    size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
    if (n == 0 || at + n > s.size() || b(at + 1) < low || b(at + 1) > high) return 0;
    for (size_t i = 2; i < n; ++i)
        if (b(at + i) < 0x80 || b(at + i) > 0xBF) return 0;
    return n;
}

}  // namespace

std::string terminal_safe(std::string_view line, size_t limit) {
    std::string out;
    const size_t shown = line.size() > limit ? limit : line.size();
    for (size_t i = 0; i < shown;) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) put_escaped(out, c);
            else out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Decided on the character, not the byte: U+0080..U+009F (C1 controls, CSI among them)
        // and bytes that begin no character are escaped; other UTF-8 is kept.
        const size_t n = utf8_length(line, i);
        const bool whole = n != 0 && i + n <= shown;
        const bool c1 = whole && n == 2 && c == 0xC2 && static_cast<unsigned char>(line[i + 1]) <= 0x9F;
        if (whole && !c1) {
            out.append(line.substr(i, n));
            i += n;
            continue;
        }
        for (const size_t end = i + (c1 ? 2 : 1); i < end; ++i) put_escaped(out, static_cast<unsigned char>(line[i]));
    }
    if (shown < line.size()) out += "... (" + std::to_string(line.size()) + " bytes)";
    return out;
}
