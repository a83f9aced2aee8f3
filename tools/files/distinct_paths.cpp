/*
 * Compares paths by the file they lead to, not by their spelling, and throws at the first clash.
 * Inputs are only gathered, so two inputs may share a file; an output is checked against the
 * inputs and the outputs before it, then joins the list. Empty paths stand for options not given
 * and are skipped.
 */
#include "tools/files/distinct_paths.h"

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "tools/files/bad_input.h"

namespace fs = std::filesystem;

namespace {

struct Identity {
    bool device = false;  // not a regular file: shared freely
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string resolved;

    bool same(const Identity& o) const {
        if (device || o.device) return false;
        // A file that exists and one that does not are different, whatever their paths say.
        if (exists && o.exists) return dev == o.dev && ino == o.ino;
        return !exists && !o.exists && resolved == o.resolved;
    }
};

Identity identity(const std::string& path) {
    Identity id;
    struct stat st {};
    // stat() follows links, so a link and its target give the same device and inode.
    if (::stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.device = !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
        id.dev = st.st_dev;
        id.ino = st.st_ino;
        return id;
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    const fs::path resolved = fs::weakly_canonical(absolute, ec);
    id.resolved = (ec ? absolute.lexically_normal() : resolved).string();
    return id;
}

}  // namespace

void refuse_shared_paths(std::span<const NamedPath> inputs, std::span<const NamedPath> outputs) {
    std::vector<Identity> seen;
    std::vector<const NamedPath*> named;
    for (const NamedPath& in : inputs) {
        if (in.path.empty()) continue;
        seen.push_back(identity(in.path));
        named.push_back(&in);
    }
    // Entries below this index are inputs. With two inputs, a clash at i = 2 is with an earlier
    // output, so the message leaves out the part about replacing an input.
    const size_t input_count = seen.size();
    for (const NamedPath& out : outputs) {
        if (out.path.empty()) continue;
        const Identity id = identity(out.path);
        for (size_t i = 0; i < seen.size(); ++i) {
            if (!id.same(seen[i])) continue;
            const std::string other = named[i]->path == out.path ? "" : " (as " + named[i]->path + ")";
            throw BadInput(out.path, "given to both " + named[i]->option + " and " + out.option + other +
                                         (i < input_count ? ": an output may not replace an input" : ""));
        }
        seen.push_back(id);
        named.push_back(&out);
    }
}
