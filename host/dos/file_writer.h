// A DOS file written through a buffer; a log (the trace) flushes each line so a run that is ended keeps it.
// The file is the host's alone: no child inherits it, and it is written as the host (AsHost)
// whichever program runs. All zero when closed, so a static one costs no bytes in the .COM file.
#pragma once

#include <stdint.h>

class FileWriter {
public:
    bool create(const char* name);
    void text(const char* s);
    void flush();
    void close();
    bool is_open() const { return open_; }

private:
    bool open_ = false;
    int16_t handle_ = 0;
    uint16_t used_ = 0;
    char buffer_[1024]{};
};
