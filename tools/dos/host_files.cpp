/*
 * Converts between the runner's structures and the files exchanged with HOST.COM. Settings become
 * CRLF text lines, and input events become fixed-size little-endian records; on the way back,
 * recorded events become a script again and the result line becomes an end state with its numbers.
 * The event writer and the recording reader share one byte layout, so a change to either must be
 * made in both. The functions keep no state between calls and touch no files themselves.
 */
#include "tools/dos/host_files.h"

#include <sstream>
#include <stdexcept>

std::string host_settings_text(const HostSettings& s) {
    std::ostringstream out;
    out << "archive ARCHIVE.DAT\r\nresult RESULT.TXT\r\n";
    if (s.no_host) out << "no-host\r\n";
    if (s.no_music) out << "no-music\r\n";
    // One line per entry, in list order; an empty list writes none.
    for (uint32_t offset : s.fail_open) out << "fail-open " << offset << "\r\n";
    if (s.max_frames != 0) out << "max-frames " << s.max_frames << "\r\n";
    if (s.input) out << "input INPUT.BIN\r\n";
    if (s.trace) out << "trace TRACE.TXT\r\n";
    if (s.record) out << "record " << HOST_RECORDING << "\r\n";
    if (s.dump == HostSettings::Dump::EveryFrame) out << "dump-frames DUMPS\r\n";
    if (s.dump == HostSettings::Dump::MouseRequests) out << "dump-mouse DUMPS\r\n";
    return out.str();
}

std::vector<uint8_t> host_input_events(const InputScript& script) {
    if (script.events.size() > HOST_INPUT_EVENTS_MAX)
        throw std::invalid_argument("the input script has " + std::to_string(script.events.size()) +
                                    " events; HOST.COM holds at most " + std::to_string(HOST_INPUT_EVENTS_MAX));
    std::vector<uint8_t> bytes;
    auto put16 = [&bytes](uint32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    // A record is frame (4 bytes), kind, scan code, down flag, buttons, x and y (2 each). Frame
    // 70000 is 0x11170, so it goes out as 70 11 01 00. Fields that the other kind uses are written
    // as zero.
    for (const InputEvent& e : script.events) {
        const uint32_t frame = e.frame;
        put16(frame & 0xFFFF);
        put16(frame >> 16);
        const bool key = e.kind == InputEvent::Kind::Key;
        bytes.push_back(key ? 0 : 1);
        bytes.push_back(key ? e.scan_code : 0);
        bytes.push_back(key && e.down ? 1 : 0);
        bytes.push_back(key ? 0 : static_cast<uint8_t>(e.buttons & 3));
        put16(key ? 0 : e.x);
        put16(key ? 0 : e.y);
    }
    return bytes;
}

HostRecording host_recorded_events(const std::vector<uint8_t>& bytes) {
    HostRecording r;
    auto get16 = [&bytes](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
    // A record is read only when all its bytes are there: 30 bytes give two records and the last 6
    // are dropped.
    for (size_t at = 0; at + HOST_INPUT_EVENT_BYTES <= bytes.size(); at += HOST_INPUT_EVENT_BYTES) {
        InputEvent e;
        const uint64_t frame = get16(at) | uint64_t{get16(at + 2)} << 16;
        const uint8_t kind = bytes[at + 4];
        // Tested before the frame and order checks, so this marker never fails them and never
        // becomes an event.
        if (kind == HOST_RECORD_LOST) {
            r.lost = true;
            continue;
        }
        // Frames may repeat, as several events can fall in one frame, but may not go back.
        if (kind > 1 || frame > SCRIPT_FRAME_MAX || (!r.script.events.empty() && frame < r.script.events.back().frame))
            throw std::invalid_argument("record " + std::to_string(at / HOST_INPUT_EVENT_BYTES) + " is not one HOST.COM writes");
        e.frame = static_cast<uint32_t>(frame);
        if (kind == 0) {
            e.kind = InputEvent::Kind::Key;
            e.scan_code = bytes[at + 5] & 0x7F;
            e.down = bytes[at + 6] != 0;
        } else {
            e.kind = InputEvent::Kind::Mouse;
            e.buttons = bytes[at + 7] & 3;
            e.x = get16(at + 8);
            e.y = get16(at + 10);
        }
        r.script.events.push_back(e);
    }
    return r;
}

HostResult parse_host_result(const std::string& text) {
    HostResult r;
    std::istringstream in(text);
    std::string word;
    if (!(in >> word)) return r;
    // The numbers are part of each test: "exit 3 120" gives code 3 and frame 120, while "exit"
    // without both numbers falls through to the unreadable case.
    if (word == "exit" && in >> r.code >> r.frame) {
        r.end = HostResult::End::Exited;
    } else if (word == "limit" && in >> r.frame) {
        r.end = HostResult::End::FrameLimit;
    } else if (word == "break" && in >> r.frame) {
        r.end = HostResult::End::Break;
    } else if (word == "critical" && in >> r.frame) {
        r.end = HostResult::End::Critical;
    } else if (word == "resident" && in >> r.code >> r.frame) {
        r.end = HostResult::End::Resident;
    } else if (word == "fault" && in >> r.frame) {
        r.end = HostResult::End::Fault;
        std::getline(in >> std::ws, r.detail);
    } else if (word == "error") {
        r.end = HostResult::End::Error;
        std::getline(in >> std::ws, r.detail);
    } else {
        r.end = HostResult::End::Error;
        r.detail = "unreadable result: " + text;
    }
    while (!r.detail.empty() && (r.detail.back() == '\r' || r.detail.back() == '\n')) r.detail.pop_back();
    return r;
}
