/*
 * Turns pixels into LZW codes packed in raw_, then cuts those into length-prefixed blocks. begin()
 * must precede each image, as end() resets neither dictionary nor code width. add() may be called
 * repeatedly, row by row, because current_ carries the unfinished string from one call to the
 * next.
 */
#include "tools/capture/gif_lzw.h"

#include <algorithm>
#include <cstddef>

namespace capture {

GifLzw::GifLzw() : slots_(SLOTS, 0) { used_.reserve(LAST_CODE + 1); }

void GifLzw::begin() {
    clear_dictionary();
    packer_ = Packer{};
    next_code_ = FIRST_FREE;
    current_ = -1;
    if (raw_.size() < 16) raw_.resize(16);
    packer_.put(raw_.data(), CLEAR, next_code_);
}

void GifLzw::clear_dictionary() {
    // Under 512 used slots, zeroing them singly touches less memory than filling all 8192.
    if (used_.size() < SLOTS / 16) {
        for (const uint16_t slot : used_) slots_[slot] = 0;
    } else {
        std::fill(slots_.begin(), slots_.end(), 0);
    }
    used_.clear();
}

void GifLzw::add(std::span<const uint8_t> pixels) {
    // At most a code of 12 bits and a clear code a pixel. The buffer only grows, so it is
    // cleared once, not for every image.
    if (raw_.size() < packer_.length + 3 * pixels.size() + 16) raw_.resize(2 * (packer_.length + 3 * pixels.size() + 16));
    size_t i = 0;
    if (current_ < 0 && !pixels.empty()) current_ = pixels[i++];
    uint32_t* const slots = slots_.data();
    uint8_t* const out = raw_.data();
    Packer packer = packer_;
    int next_code = next_code_;
    uint32_t current = static_cast<uint32_t>(current_);
    const uint8_t* const in = pixels.data();
    const size_t n = pixels.size();
    for (; i < n; ++i) {
        const uint8_t pixel = in[i];
        const uint32_t key = key_of(current, pixel);
        uint32_t slot = home_of(key);
        // Probing stops at the key or at a free slot; after a miss, `slot` is where the new string
        // is stored below.
        uint32_t entry;
        while ((entry = slots[slot]) != 0 && entry >> 12 != key) slot = (slot + 1) & (SLOTS - 1);
        if (entry != 0) {
            current = entry & 0xFFF;
            continue;
        }
        // next_code is the code about to be assigned: at 512 this code still goes out in 9 bits,
        // and the next one takes 10.
        packer.put(out, current, next_code);
        current = pixel;
        if (next_code >= LAST_CODE) {
            // The dictionary is full: the coder and every decoder start it afresh.
            packer.put(out, CLEAR, next_code);
            next_code = FIRST_FREE;
            // Narrowed only after the clear code, which still goes out in 12 bits.
            packer.width = 9;
            clear_dictionary();
        } else {
            slots[slot] = key << 12 | static_cast<uint32_t>(next_code++);
            used_.push_back(static_cast<uint16_t>(slot));
        }
    }
    packer_ = packer;
    next_code_ = next_code;
    current_ = static_cast<int>(current);
}

const std::vector<uint8_t>& GifLzw::end() {
    if (raw_.size() < packer_.length + 16) raw_.resize(packer_.length + 16);
    // Without pixels current_ is still -1, so only the clear and end codes are written.
    if (current_ >= 0) packer_.put(raw_.data(), static_cast<uint32_t>(current_), next_code_);
    packer_.put(raw_.data(), END_OF_DATA, next_code_);
    if (packer_.bit_count > 0) raw_[packer_.length++] = static_cast<uint8_t>(packer_.bits);
    packer_.bit_count = 0;
    const size_t length = packer_.length;
    // Blocks of 255 bytes, the last one shorter, and the empty block.
    out_.clear();
    // For example, 600 bytes become blocks of 255, 255 and 90.
    for (size_t at = 0; at < length; at += 255) {
        const size_t n = length - at < 255 ? length - at : 255;
        out_.push_back(static_cast<uint8_t>(n));
        out_.insert(out_.end(), raw_.begin() + static_cast<std::ptrdiff_t>(at),
                    raw_.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    out_.push_back(0);
    return out_;
}

}  // namespace capture
