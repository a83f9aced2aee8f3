// What one run of HOST.COM does. The command line is `HOST [@SETTINGS] CHILD`: the child program
// to start, and optionally a settings file of `key value` lines (the DOSBox runner writes one):
//
//   archive FILE        the archive to serve (default ARCHIVE.DAT)
//   input FILE          keyboard and mouse from this event file instead of INT 9 and INT 33h
//   trace FILE          write the trace (JSON Lines)
//   result FILE         how the run ended (default RESULT.TXT)
//   no-host             INT 3 points at a plain IRET: the child runs as if started alone
//   no-music            service 0xB9 gives no music
//   fail-open OFFSET    refuse to open the block at OFFSET (decimal; up to 16 of them)
//   max-frames N        end the child when retrace N+1 begins
//   dump-frames DIR     write the shown page of every frame to DIR
//   dump-mouse DIR      write the shown page at every mouse request (0x72) to DIR
//   record FILE         write the input the child got to FILE, as events of the input file's kind
//
// Every event of the input file is 12 bytes, little-endian: frame (4), kind (1: 0 key, 1 mouse),
// scan code (1), down (1), buttons (1: bit 0 left, bit 1 right), x (2), y (2); in frame order.
// A recording is the same records; a last one of kind HOST_RECORD_LOST says changes were lost.
#pragma once

#include <stdint.h>

constexpr uint16_t HOST_NAME_SIZE = 80;
constexpr uint8_t HOST_FAIL_OPEN_MAX = 16;
constexpr uint16_t HOST_INPUT_EVENT_BYTES = 12;
constexpr uint16_t HOST_INPUT_EVENTS_MAX = 0xFFF0 / HOST_INPUT_EVENT_BYTES;  // what one segment holds

constexpr uint8_t HOST_RECORD_LOST = 0xFF;

enum class DumpMode : uint8_t { None, EveryFrame, MouseRequests };

struct HostOptions {
    char child[HOST_NAME_SIZE];
    char archive[HOST_NAME_SIZE];
    char input[HOST_NAME_SIZE];
    char trace[HOST_NAME_SIZE];
    char result[HOST_NAME_SIZE];
    char dump_dir[HOST_NAME_SIZE];
    char record[HOST_NAME_SIZE];
    bool no_host;
    bool no_music;
    DumpMode dump;
    uint32_t max_frames;  // 0: no limit
    uint8_t fail_open_count;
    uint32_t fail_open[HOST_FAIL_OPEN_MAX];
};

// The defaults, then the words of the command tail. The settings file's name, if any, goes to
// `settings`. A null result is success; otherwise it says what is wrong.
const char* parse_command_tail(const char* text, uint16_t length, HostOptions& o, char* settings);
// Applies the lines of a settings file. On an error, `line` is the line number.
const char* parse_settings(const char* text, uint16_t length, HostOptions& o, uint16_t& line);
