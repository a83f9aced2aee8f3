// The service core's machine on DOS: memory through far pointers, the archive file, the input,
// the music on the OPL2, far calls into the child, the trace file, and the one refusal a run
// keeps (the first).
#pragma once

#include <stdint.h>

#include "host/dos/file_writer.h"
#include "host/host_core.h"

class DosMachine final : public HostMachine {
public:
    uint8_t read8(FarPtr p) override;
    void write8(FarPtr p, uint8_t value) override;
    // The child may be given what lies above the host's own memory and below the video window,
    // except DOS's memory control blocks, the child's PSP and the input events: its own block and
    // the SharedArea lie there, DOS and the host below.
    bool may_write(FarPtr dest, uint16_t size) override;
    uint32_t frame() override;
    uint32_t archive_size() override { return archive_bytes; }
    uint16_t archive_copy(uint32_t offset, FarPtr dest, uint16_t count) override;
    MouseInput mouse() override;
    bool music_load(uint32_t offset, uint32_t length) override;
    void music_play() override;
    void music_stop() override;
    // With interrupts off, as the seam promises the programs' far procedures, and back as they were.
    uint32_t far_call(FarPtr proc, uint16_t ds) override;
    void trace(const char* line) override;
    void refuse(const char* what, FarPtr where) override;

    int16_t archive = -1;
    uint32_t archive_bytes = 0;
    uint32_t own_end = 0;       // linear end of the host's 64 KB
    uint16_t first_mcb = 0;     // the head of DOS's chain of memory control blocks
    uint32_t events_start = 0, events_end = 0;
    FileWriter trace_file;
    bool refused = false;
    const char* refusal = nullptr;
    FarPtr refused_at{0, 0};
};

// The segment of DOS's first memory control block (INT 21h function 52h).
uint16_t dos_first_mcb();
