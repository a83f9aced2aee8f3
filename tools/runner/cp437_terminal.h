// The programs write code page 437, as DOS does. Files and pipes get those bytes unchanged; a
// terminal gets the same text in UTF-8, so that a person reads the umlauts.
#pragma once

#include <string>
#include <string_view>

std::string cp437_to_utf8(std::string_view bytes);
