/*
 * Flattens the separate spans of the statics into one buffer and spreads such a buffer over them
 * again; no lengths are stored, so both directions must walk the same parts in the same order.
 */
#include "tools/runner/program_statics.h"

#include <cstring>
#include <stdexcept>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Byte by byte through a volatile pointer, so that no checked memcpy stands in for the loop.
__attribute__((no_sanitize_address, noinline)) void copy_bytes(uint8_t* to, const uint8_t* from, size_t n) {
    const volatile uint8_t* f = from;
    volatile uint8_t* t = to;
    for (size_t i = 0; i < n; ++i) t[i] = f[i];
}
#else
void copy_bytes(uint8_t* to, const uint8_t* from, size_t n) { std::memcpy(to, from, n); }
#endif

}  // namespace

std::vector<uint8_t> statics_bytes(const ProgramStatics& statics) {
    std::vector<uint8_t> bytes(statics.size());
    size_t at = 0;
    for (const auto part : statics.parts) {
        copy_bytes(bytes.data() + at, part.data(), part.size());
        at += part.size();
    }
    return bytes;
}

void put_statics_back(const ProgramStatics& statics, const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    for (const auto part : statics.parts) {
        // Checked part by part, so earlier parts are already overwritten when this throws: with
        // parts of 16 and 8 bytes and 20 bytes given, the first is copied, then 24 > 20.
        if (at + part.size() > bytes.size()) throw std::logic_error("statics put back from too few bytes");
        copy_bytes(part.data(), bytes.data() + at, part.size());
        at += part.size();
    }
}
