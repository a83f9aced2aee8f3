/*
 * Reads the build ID from the notes of the running executable as it lies in memory, and hashes an
 * archive chunk by chunk, the two values a machine state is checked against before a run goes on
 * from it.
 */
#include "tools/runner/build_identity.h"

#include <elf.h>
#include <link.h>

#include <cstring>
#include <vector>

namespace {

int find_build_id(dl_phdr_info* info, size_t, void* out) {
    auto& id = *static_cast<std::string*>(out);
    // The first object is the executable itself.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const auto* at = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
        const uint8_t* end = at + ph.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const uint8_t* name = at + sizeof note;
            // Name and descriptor are each padded to a multiple of 4: a name of 5 bytes takes (5 +
            // 3) & ~3 = 8.
            const uint8_t* desc = name + ((note.n_namesz + 3) & ~3u);
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                static const char HEX[] = "0123456789abcdef";
                for (uint32_t b = 0; b < note.n_descsz; ++b) {
                    id += HEX[desc[b] >> 4];
                    id += HEX[desc[b] & 15];
                }
                return 1;
            }
            at = desc + ((note.n_descsz + 3) & ~3u);
        }
    }
    // Nonzero ends dl_iterate_phdr even with no ID found; going on would take a shared library's
    // ID for the executable's.
    return 1;
}

}  // namespace

std::string build_id() {
    std::string id;
    dl_iterate_phdr(find_build_id, &id);
    return id.empty() ? "unknown" : id;
}

uint64_t archive_hash(const sim::ArchiveSource* archive) {
    if (archive == nullptr) return 0;
    uint64_t h = 0xcbf29ce484222325ull;
    std::vector<uint8_t> chunk(1 << 16);
    for (uint64_t at = 0; at < archive->size();) {
        const size_t n = archive->read(at, chunk);
        // A read that gives nothing before size() is reached would otherwise repeat for ever, as
        // `at` would not move.
        if (n == 0) break;
        // `h` carries over between chunks, so the result does not depend on how the reads divide
        // the archive.
        for (size_t i = 0; i < n; ++i) h = (h ^ chunk[i]) * 0x100000001b3ull;
        at += n;
    }
    return h;
}
