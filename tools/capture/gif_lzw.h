// The LZW coder of GIF image data, giving the very bytes giflib's own coder gives for the same
// pixels (so recordings stay byte for byte what they were), several times faster: its dictionary
// is one small open-addressed table of 32 KB that stays in the cache, with each entry's key and
// code in one word.
//
// Codes of 8-bit pixels start at 9 bits after a clear code; a code that no longer fits widens
// the codes after it, up to 12 bits; when the dictionary is full (code 4095) a clear code starts
// it afresh. The output is the data sub-blocks as the file holds them (a length byte, then up to
// 255 bytes), ending with the empty block; the code size byte before them is not part of it.
#pragma once

#include <stdint.h>

#include <span>
#include <vector>

namespace capture {

class GifLzw {
public:
    GifLzw();

    void begin();
    void add(std::span<const uint8_t> pixels);
    // The whole image's sub-blocks; valid until the next begin().
    const std::vector<uint8_t>& end();
    // What end() gave last.
    const std::vector<uint8_t>& data() const { return out_; }

private:
    static constexpr int CLEAR = 256;
    static constexpr int END_OF_DATA = 257;
    static constexpr int FIRST_FREE = 258;
    static constexpr int LAST_CODE = 4095;

    // The code stream as it is packed, low bits first. Copied into locals for the pixel loop:
    // the bytes it writes could alias any member.
    struct Packer {
        uint64_t bits = 0;
        int bit_count = 0;
        int width = 9;
        size_t length = 0;
        void put(uint8_t* out, uint32_t code, int next_code) {
            bits |= static_cast<uint64_t>(code) << bit_count;
            bit_count += width;
            while (bit_count >= 8) {
                out[length++] = static_cast<uint8_t>(bits);
                bits >>= 8;
                bit_count -= 8;
            }
            // Once the next free code no longer fits, the codes after this one are a bit wider;
            // decoders widen at the same point.
            if (next_code >= 1 << width && width < 12) ++width;
        }
    };
    void clear_dictionary();

    // The dictionary: the string "prefix code, then pixel" has its code in the slot its key
    // hashes to, or in one of the slots after it. A slot holds key << 12 | code, with the key
    // prefix << 8 | pixel; 0 is free (no string has a code below FIRST_FREE). At most 3838
    // strings in 8192 slots keep the probes short.
    static constexpr uint32_t SLOTS = 8192;
    static uint32_t key_of(uint32_t prefix, uint8_t pixel) { return prefix << 8 | pixel; }
    static uint32_t home_of(uint32_t key) { return (key * 2654435761u) >> 19; }
    std::vector<uint32_t> slots_;
    std::vector<uint16_t> used_;      // the slots set since the last clear: most images are small
    std::vector<uint8_t> raw_;        // the code stream, not yet in blocks
    Packer packer_;
    std::vector<uint8_t> out_;
    int next_code_ = FIRST_FREE;
    int current_ = -1;                // the code of the string read so far; -1 before the first pixel
};

}  // namespace capture
