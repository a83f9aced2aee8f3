// Serves a music block from memory to AdPlug, which opens its pieces by file name.
#pragma once

#include <adplug/fprovide.h>

#include <cstdint>
#include <span>
#include <string>

namespace brim::music {

class BlockFileProvider : public CFileProvider {
public:
    // `name` is the one file this provider knows; its extension tells AdPlug the format.
    BlockFileProvider(std::string name, std::span<const uint8_t> bytes);

    binistream* open(std::string filename) const override;
    void close(binistream* f) const override;

private:
    std::string name_;
    std::span<const uint8_t> bytes_;
};

}  // namespace brim::music
