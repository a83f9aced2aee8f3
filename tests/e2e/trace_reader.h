// Reads the trace's JSON lines into maps of their fields (the trace has flat objects only).
#pragma once

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/run_brim.h"

using TraceEvent = std::map<std::string, std::string>;

inline TraceEvent parse_trace_line(const std::string& line) {
    static const std::regex field("\"([a-z]+)\":(\"([^\"]*)\"|(-?[0-9]+))");
    TraceEvent e;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), field); it != std::sregex_iterator(); ++it)
        e[(*it)[1]] = (*it)[3].matched ? (*it)[3].str() : (*it)[4].str();
    return e;
}

inline std::vector<TraceEvent> read_trace(const std::filesystem::path& p) {
    std::vector<TraceEvent> events;
    for (const auto& line : read_lines(p)) events.push_back(parse_trace_line(line));
    return events;
}

// The service codes of the requests, in order, as "0x0063" etc.; callbacks as their names.
inline std::vector<std::string> trace_outline(const std::vector<TraceEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        if (e.at("ev") == "request") out.push_back(e.at("ax"));
        else if (e.at("ev") == "callback") out.push_back(e.at("name"));
        else out.push_back(e.at("ev"));
    }
    return out;
}
