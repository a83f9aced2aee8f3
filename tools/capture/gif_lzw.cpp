#include "tools/capture/gif_lzw.h"

#include <cstddef>

namespace capture {

GifLzw::GifLzw() : next_(size_t{LAST_CODE + 1} << 8, 0) { used_.reserve(LAST_CODE + 1); }

void GifLzw::begin() {
    clear_dictionary();
    length_ = 0;
    bits_ = 0;
    bit_count_ = 0;
    width_ = 9;
    next_code_ = FIRST_FREE;
    current_ = -1;
    raw_.resize(16);
    put(CLEAR);
}

void GifLzw::clear_dictionary() {
    for (uint32_t slot : used_) next_[slot] = 0;
    used_.clear();
}

void GifLzw::add(std::span<const uint8_t> pixels) {
    // At most a code of 12 bits and a clear code a pixel.
    if (raw_.size() < length_ + 3 * pixels.size() + 16) raw_.resize(length_ + 3 * pixels.size() + 16);
    size_t i = 0;
    if (current_ < 0 && !pixels.empty()) current_ = pixels[i++];
    int current = current_;
    for (; i < pixels.size(); ++i) {
        const uint8_t pixel = pixels[i];
        const uint32_t slot = static_cast<uint32_t>(current) << 8 | pixel;
        if (const uint16_t code = next_[slot]; code != 0) {
            current = code;
            continue;
        }
        put(current);
        current = pixel;
        if (next_code_ >= LAST_CODE) {
            // The dictionary is full: the coder and every decoder start it afresh.
            put(CLEAR);
            next_code_ = FIRST_FREE;
            width_ = 9;
            clear_dictionary();
        } else {
            next_[slot] = static_cast<uint16_t>(next_code_++);
            used_.push_back(slot);
        }
    }
    current_ = current;
}

const std::vector<uint8_t>& GifLzw::end() {
    if (current_ >= 0) put(current_);
    put(END_OF_DATA);
    if (bit_count_ > 0) raw_[length_++] = static_cast<uint8_t>(bits_);
    bit_count_ = 0;
    // Blocks of 255 bytes, the last one shorter, and the empty block.
    out_.clear();
    for (size_t at = 0; at < length_; at += 255) {
        const size_t n = length_ - at < 255 ? length_ - at : 255;
        out_.push_back(static_cast<uint8_t>(n));
        out_.insert(out_.end(), raw_.begin() + static_cast<std::ptrdiff_t>(at),
                    raw_.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    out_.push_back(0);
    return out_;
}

}  // namespace capture
