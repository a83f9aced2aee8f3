// A word from outside input, fit to stand in a one-line message: in quotes, control bytes and
// bytes above 0x7E written as \xNN, cut after 60 characters, so a binary or a multi-megabyte line
// given by mistake cannot flood or garble the terminal.
#pragma once

#include <string>
#include <string_view>

std::string quoted_word(std::string_view word);
