// The LZW coder of GIF image data, giving the very bytes giflib's own coder gives for the same
// pixels (so recordings stay byte for byte what they were), several times faster: its dictionary
// is a direct table rather than a hash.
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

    // [pixel << 12 | prefix]: the code of that string, 0 for none. By pixel first, so that the
    // strings of one colour, which a run of it makes one after the other, lie together.
    std::vector<uint16_t> next_;
    std::vector<uint32_t> used_;      // the slots of next_ set since the last clear
    std::vector<uint8_t> raw_;        // the code stream, not yet in blocks
    Packer packer_;
    std::vector<uint8_t> out_;
    int next_code_ = FIRST_FREE;
    int current_ = -1;                // the code of the string read so far; -1 before the first pixel
};

}  // namespace capture
