#include "tools/archive/archive_rewrite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "archive/archive_builder.h"
#include "tools/files/bad_input.h"
#include "tools/files/input_file.h"
#include "tools/files/output_file.h"
#include "tools/files/sparse_file.h"

namespace brim::archive {

namespace {

bool nothing_at(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace

ArchiveRewrite::ArchiveRewrite(const std::string& path, uint64_t head_length) : path_(path) {
    if (nothing_at(path)) {
        length_ = head_length;
        head_.resize(head_length);
        return;
    }
    try {
        // The check that counts is the one on the descriptor the bytes are read from.
        old_ = std::make_unique<InputFd>(open_input_file(path, InputLinks::Follow));
        struct stat st {};
        if (::fstat(old_->get(), &st) != 0) throw BadInput(path, std::string("cannot be read (") + std::strerror(errno) + ")");
        const uint64_t old_length = static_cast<uint64_t>(st.st_size);
        length_ = old_length;
        head_.resize(head_length);
        for (uint64_t at = 0; at < std::min(old_length, head_length);) {
            const ssize_t n = ::pread(old_->get(), head_.data() + at, head_length - at, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw BadInput(path, std::string("cannot be read (") + std::strerror(errno) + ")");
            if (n == 0) break;  // shorter than fstat said: zeros past its end
            at += static_cast<uint64_t>(n);
        }
    } catch (const BadInput& e) {
        throw ArchiveError(e.what());
    }
}

ArchiveRewrite::~ArchiveRewrite() = default;

void ArchiveRewrite::write() {
    // A temporary file of an unpredictable name beside the archive, synced and renamed over it;
    // removed if anything fails or brim is stopped, so the old archive stays whole.
    try {
        OutputFile out(path_);
        write_sparse_at(out, 0, std::span(head_).first(static_cast<size_t>(std::min<uint64_t>(head_.size(), length_))));
        if (old_) copy_sparse(old_->get(), path_, head_.size(), length_, out);
        set_sparse_size(out, length_);
        out.commit();
    } catch (const std::runtime_error& e) {
        throw ArchiveError(e.what());
    }
}

}  // namespace brim::archive
