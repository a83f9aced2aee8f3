// A machine state as a file: the whole simulated PC at the end of one frame, with what a run
// needs to arrive there again.
//
// The file: "BRIMSTAT", the format's version (u32), the body's length before and after zlib
// (u64 each), the CRC-32 of the compressed body (u32), then the body. The body names the
// program, the build of brim that ran it and the archive's hash, the host options the run had,
// the frame, every input the host applied up to that frame, and the parts' own fields (the
// machine, the host, the programs' statics) as visit_state writes them. Numbers are this
// machine's, little-endian.
#pragma once

#include <stdint.h>

#include <span>
#include <string>
#include <vector>

#include "host/input_script.h"

constexpr uint32_t MACHINE_STATE_VERSION = 1;

struct MachineStateFile {
    std::string program;
    std::string build;          // build_id() of the brim that saved it
    uint64_t archive_hash = 0;  // archive_hash() of its archive; 0 with none
    uint64_t archive_size = 0;
    // The host options that shaped the run, which a run from the state takes over.
    bool no_host = false;
    bool no_music = false;
    std::vector<uint32_t> fail_open;
    uint32_t vram_cost = 0;
    uint32_t port_cost = 0;
    uint64_t frame = 0;               // the state stands at the end of this frame
    std::vector<AppliedInput> input;  // every key and mouse change applied up to it, in order
    std::vector<uint8_t> machine;     // sim::Machine::visit_state
    std::vector<uint8_t> host;        // sim::SimHost::visit_state
    std::vector<uint8_t> statics;     // the program's statics (program_statics.h)
};

std::vector<uint8_t> encode_machine_state(const MachineStateFile& state);

// Throws BadInput naming `name` with what is wrong: not a state, another version, truncated,
// damaged (the checksum, or a body that does not read back).
MachineStateFile decode_machine_state(std::span<const uint8_t> bytes, const std::string& name);

// A run of `program` on this build with this archive may go on from the state; throws BadInput
// naming `name` and saying which of them differs.
void check_machine_state_fits(const MachineStateFile& state, const std::string& name, const std::string& program,
                              const std::string& build, uint64_t archive_hash);
