/*
 * Appends the pieces of a JSON line to a fixed buffer, each call returning the object so calls
 * chain. Keyed values start with a comma, so raw text must first open the object with its first
 * member.
 */
#include "host/trace_line.h"

void TraceLine::put(char c) {
    // One byte stays reserved for the terminator: after 239 characters, further ones are dropped
    // silently.
    if (length_ + 1u < sizeof text_) {
        text_[length_++] = c;
        text_[length_] = 0;
    }
}

TraceLine& TraceLine::raw(const char* s) {
    while (*s) put(*s++);
    return *this;
}

namespace {
const char HEX[] = "0123456789abcdef";
}

TraceLine& TraceLine::hex16(const char* key, uint16_t v) {
    raw(",\"").raw(key).raw("\":\"0x");
    for (int shift = 12; shift >= 0; shift -= 4) put(HEX[(v >> shift) & 15]);
    return raw("\"");
}

TraceLine& TraceLine::hex32(const char* key, uint32_t v) {
    raw(",\"").raw(key).raw("\":\"0x");
    for (int shift = 28; shift >= 0; shift -= 4) put(HEX[(v >> shift) & 15]);
    return raw("\"");
}

TraceLine& TraceLine::number(const char* key, int32_t v) {
    raw(",\"").raw(key).raw("\":");
    char digits[12];
    int n = 0;
    // Negating as unsigned keeps -2147483648 defined, giving 2147483648.
    uint32_t u = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    // Digits come out lowest first; testing at the end gives 0 its one digit.
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) put('-');
    while (n > 0) put(digits[--n]);
    return *this;
}

TraceLine& TraceLine::string(const char* key, const char* v) {
    return raw(",\"").raw(key).raw("\":\"").raw(v).raw("\"");
}

void trace_exit_line(TraceLine& line, uint32_t frame, int code) {
    line.raw("{\"ev\":\"exit\"").number("frame", static_cast<int32_t>(frame)).number("code", code).raw("}");
}
