// brim's own art: brim-art.so, loaded when an archive is made.
#include <stdexcept>
#include <string>

#include "tools/archive/sample_art.h"
#include "tools/files/brim_module.h"
#include "tools/files/module_error.h"

namespace {
constexpr const char* MODULE = "brim-art.so";
}

std::vector<uint8_t> sample_art_image() {
    // The type comes from the header's declaration, so this call and the module's definition share
    // one signature.
    const auto entry = reinterpret_cast<decltype(&brim_sample_art)>(module_symbol(MODULE, "brim_sample_art"));
    std::vector<uint8_t> image;
    char error[512] = "";
    // Copies the bytes during the call, because the module's own vector is gone once entry
    // returns. It captures nothing, so it converts to the plain function pointer.
    const auto take = [](void* to, const uint8_t* bytes, size_t size) {
        static_cast<std::vector<uint8_t>*>(to)->assign(bytes, bytes + size);
    };
    if (entry(take, &image, error, sizeof error) == 0) throw_module_error(error);
    return image;
}

std::filesystem::path sample_art_file() {
    std::string tried;
    return find_module(MODULE, tried);
}
