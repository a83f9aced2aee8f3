// Files with holes: a long run of zeros that takes no disk (a sparse archive of gigabytes holds a
// few megabytes of data). What brim writes keeps them: a whole page of zeros is seeked over, not
// written, a copy reads only where the input has data (SEEK_DATA, SEEK_HOLE), and the length is
// set at the end, so a hole costs neither disk, time nor memory. Where the file system has no
// holes the same calls write the zeros.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class OutputFile;

// Writes `bytes` at `offset` of the new file `out` (whose bytes there are still unwritten, zero),
// leaving each whole page of zeros unwritten. Throws BadInput naming out.path().
void write_sparse_at(OutputFile& out, uint64_t offset, std::span<const uint8_t> bytes);

// Copies bytes [from, to) of the input `in` (named `in_path` in messages) to the same places of
// `out`, a chunk of at most a mebibyte at a time; `before_chunk`, if given, is called before each
// chunk and may throw to stop the copy. Throws BadInput naming the file that failed.
void copy_sparse(int in, const std::string& in_path, uint64_t from, uint64_t to, OutputFile& out,
                 const std::function<void()>& before_chunk = {});

// The file's length, a hole up to it where nothing was written. Throws BadInput naming out.path().
void set_sparse_size(OutputFile& out, uint64_t size);

// Makes `out` a copy-on-write clone of the whole input (FICLONE: no byte is copied) where the file
// system can; false where it cannot, with `out` untouched.
bool clone_file(int in, OutputFile& out);
