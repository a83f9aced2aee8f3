/*
 * Gathers text in memory and passes it to DOS when the buffer is full, on flush and on close.
 */
#include "host/dos/file_writer.h"

#include "host/dos/host_process.h"
#include "platform/dos/dos_api.h"

bool FileWriter::create(const char* name) {
    AsHost as_host;
    handle_ = dos::create_private(name);
    open_ = handle_ != dos::NO_HANDLE;
    used_ = 0;
    return open_;
}

void FileWriter::text(const char* s) {
    if (!open_) return;
    for (; *s != 0; ++s) {
        // Tested before each store, so text longer than the buffer goes out in pieces: from empty,
        // 1500 characters write 1024 and leave 476.
        if (used_ == sizeof buffer_) flush();
        buffer_[used_++] = *s;
    }
}

void FileWriter::flush() {
    if (!open_ || used_ == 0) return;
    AsHost as_host;
    dos::write(handle_, FarPtr{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(buffer_))}, used_);
    used_ = 0;
}

void FileWriter::close() {
    if (!open_) return;
    AsHost as_host;  // one switch for both: flush's own guard finds the host current
    flush();
    dos::close(handle_);
    open_ = false;
}
