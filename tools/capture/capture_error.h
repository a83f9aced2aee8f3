// A capture file that could not be written; the message is one line and names the file.
#pragma once

#include <stdexcept>
#include <string>

namespace capture {

class CaptureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace capture
