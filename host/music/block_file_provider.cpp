/*
 * Hands out a block of memory as a file stream under one fixed name. The bytes are only
 * referenced, so they must outlive the provider and its streams.
 */
#include "host/music/block_file_provider.h"

#include <binstr.h>

#include <utility>

namespace brim::music {

BlockFileProvider::BlockFileProvider(std::string name, std::span<const uint8_t> bytes)
    : name_(std::move(name)), bytes_(bytes) {}

binistream* BlockFileProvider::open(std::string filename) const {
    if (filename != name_) {
        return nullptr;
    }
    // binisstream only reads, whatever its constructor's pointer type says.
    auto* stream = new binisstream(const_cast<uint8_t*>(bytes_.data()), bytes_.size());
    // Multi-byte values are read low byte first.
    stream->setFlag(binio::BigEndian, false);
    stream->setFlag(binio::FloatIEEE);
    return stream;
}

// Frees the stream that open() allocated.
void BlockFileProvider::close(binistream* f) const { delete f; }

}  // namespace brim::music
