// No output may be an input or another output: `--trace c.dat --archive c.dat` would replace the
// archive with the trace, `--trace x --stats-file x` one output with the other. Two paths are one
// file when they name the same device and inode (links, `./`, hard links), or, for a file that
// does not exist yet, the same resolved path. Devices (/dev/null) may take several outputs.
#pragma once

#include <span>
#include <string>

struct NamedPath {
    std::string option;  // "--trace", "--png"
    std::string path;
};

// Throws BadInput naming the path and both options.
void refuse_shared_paths(std::span<const NamedPath> inputs, std::span<const NamedPath> outputs);
