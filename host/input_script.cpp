/*
 * Reads input scripts into frame-ordered events and writes single events back as script lines.
 * parse_input_script pulls one line at a time through read_line, cuts the comment, splits the rest
 * into words and has parse_event check them. The words are views into the line's buffer, so they
 * must be used up before the next line is read. Bad input leaves through fail as an
 * InputScriptError, so a caller gets a complete script or none.
 */
#include "host/input_script.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "host/quoted_word.h"

namespace {

[[noreturn]] void fail(const std::string& name, uint64_t line, const std::string& what) {
    throw InputScriptError(name + ":" + std::to_string(line) + ": " + what);
}

// The whole of `s` must be the number: trailing characters, a sign, an empty word or a value past
// 64 bits give false. Only 0x or 0X changes the base, so "010" is ten and "0x1F" is 31; a bare
// "0x" stays decimal and fails at the x.
bool parse_number(std::string_view s, uint64_t& out) {
    int base = 10;
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        begin += 2;
    }
    if (begin == end) return false;
    auto [ptr, ec] = std::from_chars(begin, end, out, base);
    return ec == std::errc{} && ptr == end;
}

}  // namespace

int scan_code_of(const std::string& name) {
    if (name == "esc") return 0x01;
    if (name == "enter") return 0x1C;
    uint64_t v = 0;
    // The prefix test keeps out decimal numbers, which parse_number would take: "0x39" gives 57,
    // "57" gives -1. The upper bound keeps bit 7 clear.
    if (name.size() > 2 && name.compare(0, 2, "0x") == 0 && parse_number(name, v) && v >= 1 && v < 128)
        return static_cast<int>(v);
    return -1;
}

std::string key_name(uint8_t scan_code) {
    if (scan_code == 0x01) return "esc";
    if (scan_code == 0x1C) return "enter";
    char name[8];
    std::snprintf(name, sizeof name, "0x%02x", scan_code);
    return name;
}

std::string event_line(const InputEvent& e) {
    std::string line = std::to_string(e.frame);
    if (e.kind == InputEvent::Kind::Key) return line + " key " + key_name(e.scan_code) + (e.down ? " down" : " up");
    line += " mouse " + std::to_string(e.x) + " " + std::to_string(e.y);
    if (e.buttons & 1) line += " left";
    if (e.buttons & 2) line += " right";
    return line;
}

// Takes the first match, so it relies on the events being in frame order. The test is strict, so a
// found frame is at least 1 and 0 can stand for none.
uint64_t InputScript::next_frame_after(uint64_t frame) const {
    for (const auto& e : events)
        if (e.frame > frame) return e.frame;
    return 0;
}

namespace {

// One line without its newline; false at the end. A line past SCRIPT_LINE_MAX is not read on:
// a file of a gigabyte without a newline is refused at its first line, not held in memory.
bool read_line(std::istream& in, std::string& text, const std::string& name, uint64_t line) {
    text.clear();
    std::streambuf* buf = in.rdbuf();
    if (buf == nullptr) return false;
    for (;;) {
        const int c = buf->sbumpc();
        // A last line without a newline still counts; the call after it finds the end with no text
        // and returns false.
        if (c == std::char_traits<char>::eof()) return !text.empty();
        if (c == '\n') return true;
        if (text.size() == SCRIPT_LINE_MAX)
            fail(name, line, "is longer than " + std::to_string(SCRIPT_LINE_MAX) + " characters");
        text.push_back(static_cast<char>(c));
    }
}

// The words of a line, as a stream's >> would split them; views into `text`.
void split_words(std::string_view text, std::vector<std::string_view>& words) {
    constexpr std::string_view SPACE = " \t\r\v\f";
    words.clear();
    for (size_t at = text.find_first_not_of(SPACE); at != std::string_view::npos; at = text.find_first_not_of(SPACE, at)) {
        // The last word may have no space after it: npos is then cut to the text's size, and the
        // next search from there ends the loop.
        const size_t end = std::min(text.find_first_of(SPACE, at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
}

// The event of one line's words (at least one), or a failure naming the line.
InputEvent parse_event(const std::vector<std::string_view>& w, const std::string& name, uint64_t line) {
    InputEvent e;
    uint64_t frame = 0;
    if (!parse_number(w[0], frame)) fail(name, line, quoted_word(w[0]) + " is not a frame number");
    // Checked while still 64 bits wide; after the cast a huge number could wrap into range.
    if (frame > SCRIPT_FRAME_MAX)
        fail(name, line, "frame " + std::string(w[0]) + " lies past the last frame a script may name (" +
                             std::to_string(SCRIPT_FRAME_MAX) + ")");
    e.frame = static_cast<uint32_t>(frame);
    if (w.size() < 2) fail(name, line, "an event must follow the frame number");
    if (w[1] == "key") {
        if (w.size() != 4 || (w[3] != "down" && w[3] != "up"))
            fail(name, line, "expected 'key NAME down' or 'key NAME up'");
        const int code = scan_code_of(std::string(w[2]));
        if (code < 0) fail(name, line, "unknown key " + quoted_word(w[2]) + " (esc, enter or a scan code 0x01..0x7f)");
        e.kind = InputEvent::Kind::Key;
        e.scan_code = static_cast<uint8_t>(code);
        e.down = w[3] == "down";
    } else if (w[1] == "mouse") {
        if (w.size() < 4 || w.size() > 6) fail(name, line, "expected 'mouse X Y [left] [right]'");
        uint64_t x = 0, y = 0;
        if (!parse_number(w[2], x) || x > 319) fail(name, line, "mouse x must be 0..319");
        if (!parse_number(w[3], y) || y > 199) fail(name, line, "mouse y must be 0..199");
        e.kind = InputEvent::Kind::Mouse;
        e.x = static_cast<uint16_t>(x);
        e.y = static_cast<uint16_t>(y);
        for (size_t i = 4; i < w.size(); ++i) {
            const uint8_t bit = w[i] == "left" ? 1 : w[i] == "right" ? 2 : 0;
            // A button already set is refused too, so "left left" fails.
            if (bit == 0 || (e.buttons & bit)) fail(name, line, quoted_word(w[i]) + " is not a mouse button here (left, right)");
            e.buttons = static_cast<uint8_t>(e.buttons | bit);
        }
    } else {
        fail(name, line, "unknown event " + quoted_word(w[1]) + " (key or mouse)");
    }
    return e;
}

bool by_frame(const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; }

}  // namespace

InputScript parse_input_script(std::istream& in, const std::string& name) {
    InputScript script;
    std::string text;
    std::vector<std::string_view> words;
    uint64_t line = 0;
    // The counter moves only once a line has been read, yet read_line may have to name that line
    // in its failure, hence line + 1.
    while (read_line(in, text, name, line + 1)) {
        ++line;
        std::string_view content(text);
        // Without a '#' find gives npos and substr keeps the whole line. A line of comment alone
        // leaves no words but is still counted.
        content = content.substr(0, content.find('#'));
        split_words(content, words);
        if (!words.empty()) script.events.push_back(parse_event(words, name, line));
    }
    // A script in order (as people and recordings write them) is not sorted, which would take a
    // buffer as large as the events.
    if (!std::is_sorted(script.events.begin(), script.events.end(), by_frame))
        std::stable_sort(script.events.begin(), script.events.end(), by_frame);
    return script;
}
