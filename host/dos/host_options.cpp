/*
 * Turns the command tail and the settings text into HostOptions. Both parsers cut the text into
 * words that point into the caller's buffer and carry no terminator, so each word travels with its
 * length until copy_name stores it. The command tail has to be parsed first, because it resets the
 * options that the settings then override. Parsing stops at the first error, and what was stored
 * before it stays.
 */
#include "host/dos/host_options.h"

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// True only when both end together: neither "inp" nor "inputs" matches "input".
bool same(const char* a, uint16_t a_length, const char* b) {
    uint16_t i = 0;
    for (; i < a_length; ++i)
        if (b[i] == 0 || a[i] != b[i]) return false;
    return b[i] == 0;
}

bool copy_name(const char* from, uint16_t length, char* to) {
    // At most 79 characters fit beside the terminator. Refusing length 0 is also what catches a
    // setting given without its value.
    if (length == 0 || length >= HOST_NAME_SIZE) return false;
    for (uint16_t i = 0; i < length; ++i) to[i] = from[i];
    to[length] = 0;
    return true;
}

void set_name(char* to, const char* from) {
    uint16_t i = 0;
    for (; from[i] != 0 && i + 1 < HOST_NAME_SIZE; ++i) to[i] = from[i];
    to[i] = 0;
}

bool parse_decimal(const char* text, uint16_t length, uint32_t& value) {
    if (length == 0 || length > 10) return false;
    uint32_t v = 0;
    for (uint16_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        const uint32_t digit = static_cast<uint32_t>(text[i] - '0');
        // Tests before multiplying, so v never wraps: after 429496729 a digit 5 still fits
        // (4294967295), a 6 is refused.
        if (v > (0xFFFFFFFFu - digit) / 10) return false;
        v = v * 10 + digit;
    }
    value = v;
    return true;
}

// One word of `text` from `pos` on: its start and length; pos moves past it.
uint16_t next_word(const char* text, uint16_t length, uint16_t& pos, const char*& word) {
    while (pos < length && is_space(text[pos])) ++pos;
    word = text + pos;
    const uint16_t start = pos;
    while (pos < length && !is_space(text[pos])) ++pos;
    // Zero means that no word was left.
    return static_cast<uint16_t>(pos - start);
}

}  // namespace

const char* parse_command_tail(const char* text, uint16_t length, HostOptions& o, char* settings) {
    o = HostOptions{};
    set_name(o.archive, "ARCHIVE.DAT");
    set_name(o.result, "RESULT.TXT");
    settings[0] = 0;
    uint16_t pos = 0;
    for (;;) {
        const char* word;
        const uint16_t n = next_word(text, length, pos, word);
        if (n == 0) break;
        if (word[0] == '@') {
            // A lone "@" gives length 0 and is refused; of several settings names the last one
            // stays.
            if (!copy_name(word + 1, static_cast<uint16_t>(n - 1), settings)) return "bad settings file name";
        } else if (o.child[0] != 0) {
            return "more than one child program named";
        } else if (!copy_name(word, n, o.child)) {
            return "bad child program name";
        }
    }
    if (o.child[0] == 0) return "usage: HOST [@SETTINGS] CHILD.COM";
    return nullptr;
}

const char* parse_settings(const char* text, uint16_t length, HostOptions& o, uint16_t& line) {
    uint16_t pos = 0;
    line = 0;
    while (pos < length) {
        ++line;
        uint16_t end = pos;
        while (end < length && text[end] != '\n') ++end;
        // The words are searched only up to `end`, so a missing value is not taken from the next
        // line. A carriage return before the line feed counts as space.
        uint16_t p = pos;
        const char* key;
        const char* value;
        const uint16_t key_length = next_word(text, end, p, key);
        const uint16_t value_length = next_word(text, end, p, value);
        const char* extra;
        const bool has_extra = next_word(text, end, p, extra) != 0;
        // Steps over the line feed; after a last line without one, pos lands beyond length and the
        // loop ends.
        pos = static_cast<uint16_t>(end + 1);
        // Blank lines are skipped but still counted, which keeps `line` right for error messages.
        if (key_length == 0) continue;
        if (has_extra) return "one value per line";

        uint32_t number = 0;
        // A flag followed by a value matches neither flag branch and ends as an unknown setting.
        const bool flag = value_length == 0;
        if (same(key, key_length, "no-host") && flag) {
            o.no_host = true;
        } else if (same(key, key_length, "no-music") && flag) {
            o.no_music = true;
        } else if (same(key, key_length, "archive")) {
            if (!copy_name(value, value_length, o.archive)) return "bad archive name";
        } else if (same(key, key_length, "input")) {
            if (!copy_name(value, value_length, o.input)) return "bad input name";
        } else if (same(key, key_length, "trace")) {
            if (!copy_name(value, value_length, o.trace)) return "bad trace name";
        } else if (same(key, key_length, "record")) {
            if (!copy_name(value, value_length, o.record)) return "bad record name";
        } else if (same(key, key_length, "result")) {
            if (!copy_name(value, value_length, o.result)) return "bad result name";
        } else if (same(key, key_length, "dump-frames") || same(key, key_length, "dump-mouse")) {
            if (!copy_name(value, value_length, o.dump_dir)) return "bad dump folder name";
            // Character 5 is the first after "dump-", 'f' or 'm'. Both keys share one folder and
            // one mode, so the later line wins.
            o.dump = key[5] == 'f' ? DumpMode::EveryFrame : DumpMode::MouseRequests;
        } else if (same(key, key_length, "max-frames")) {
            if (!parse_decimal(value, value_length, o.max_frames)) return "max-frames needs a number";
        } else if (same(key, key_length, "fail-open")) {
            if (!parse_decimal(value, value_length, number)) return "fail-open needs a decimal offset";
            // Checked before storing, so a 17th offset is refused instead of written past the
            // array.
            if (o.fail_open_count == HOST_FAIL_OPEN_MAX) return "too many fail-open offsets";
            o.fail_open[o.fail_open_count++] = number;
        } else {
            return "unknown setting";
        }
    }
    return nullptr;
}
