// Building the JSON lines of the trace without the standard library.
#pragma once

#include <stdint.h>

class TraceLine {
public:
    TraceLine() { text_[0] = 0; }
    TraceLine& raw(const char* s);
    TraceLine& hex16(const char* key, uint16_t v);     // ,"key":"0x0012"
    TraceLine& hex32(const char* key, uint32_t v);     // ,"key":"0x00120034"
    TraceLine& number(const char* key, int32_t v);     // ,"key":123
    TraceLine& string(const char* key, const char* v); // ,"key":"v"
    const char* text() const { return text_; }

private:
    void put(char c);
    char text_[240];
    uint16_t length_ = 0;
};

// The last line of every trace: {"ev":"exit","frame":F,"code":C}.
void trace_exit_line(TraceLine& line, uint32_t frame, int code);
