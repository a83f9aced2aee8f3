// A word from outside input, fit to stand in a one-line message: in quotes, control bytes and
// bytes above 0x7E written as \xNN, cut after 60 characters, so a binary or a multi-megabyte line
// given by mistake cannot flood or garble the terminal.
#pragma once

#include <string>
#include <string_view>

std::string quoted_word(std::string_view word);

// A whole message line made safe for a terminal the same way: control characters (escape
// sequences, BEL, NUL, and the C1 controls U+0080..U+009F) and bytes that are not UTF-8 written as
// \xNN, printable text and other UTF-8 kept, cut after `limit` bytes.
std::string terminal_safe(std::string_view line, size_t limit = 1000);
