// A harness without libFuzzer: every file of the folders given, in name order, through the
// harness's LLVMFuzzerTestOneInput once. So the kept regressions run as plain tests in the native
// and sanitizer trees, built by the same compiler as brim. A folder that is missing or holds no
// input fails: regressions that are never read protect nothing.
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        std::vector<fs::path> inputs;
        for (auto it = fs::recursive_directory_iterator(argv[i], ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file()) inputs.push_back(it->path());
        if (ec || inputs.empty()) {
            std::fprintf(stderr, "%s: no inputs to replay%s%s\n", argv[i], ec ? ": " : "", ec ? ec.message().c_str() : "");
            return 1;
        }
        std::sort(inputs.begin(), inputs.end());
        for (const fs::path& p : inputs) {
            std::ifstream in(p, std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::printf("%s (%zu bytes)\n", p.c_str(), bytes.size());
            std::fflush(stdout);  // the last name printed is the input that crashed
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        }
    }
    return 0;
}
