// The files HOST.COM reads and writes in a DOSBox run (their formats are those of
// host/dos/host_options.h and host/dos/host_main.cpp): the settings, the input events, the result.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "host/dos/host_options.h"
#include "host/input_script.h"

struct HostSettings {
    bool no_host = false;
    bool no_music = false;
    std::vector<uint32_t> fail_open;
    uint32_t max_frames = 0;  // 0: none
    bool input = false;       // INPUT.BIN holds the events
    bool trace = false;       // TRACE.TXT
    bool record = false;      // RECORD.BIN: the input the child got
    enum class Dump { None, EveryFrame, MouseRequests } dump = Dump::None;  // into DUMPS
};

// The settings file's text (HOST.CFG), naming the files of the run folder.
std::string host_settings_text(const HostSettings& s);

// The input events in the 12-byte records HOST.COM plays; throws std::invalid_argument when the
// script is longer than the host can hold.
std::vector<uint8_t> host_input_events(const InputScript& script);

// The name of the recording in the run folder.
constexpr const char* HOST_RECORDING = "RECORD.BIN";

struct HostRecording {
    InputScript script;
    bool lost = false;  // the host had no room for some changes: the script does not replay the run
};

// A recording of HOST.COM's (records of the same kind as the input events) as an input script.
// Bytes of a record the host did not finish (a stopped run) are left out; throws
// std::invalid_argument for a record no host writes.
HostRecording host_recorded_events(const std::vector<uint8_t>& bytes);


struct HostResult {
    // Break: Ctrl-Break or Ctrl-C; Critical: a critical error (INT 24h); Resident: the child ended
    // but stayed resident.
    enum class End { Exited, FrameLimit, Fault, Break, Critical, Resident, Error, Missing } end = End::Missing;
    int code = 0;
    uint64_t frame = 0;
    std::string detail;  // fault: address and what; error: the host's message
};

// Reads RESULT.TXT's line; Missing when there is none (the host did not get to the end).
HostResult parse_host_result(const std::string& text);
