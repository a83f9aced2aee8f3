// Reads the trace's JSON lines into maps of their fields (the trace has flat objects only). Each
// line goes through a JSON parser, so a malformed line fails the test that reads it.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/run_brim.h"

using TraceEvent = std::map<std::string, std::string>;

inline TraceEvent parse_trace_line(const std::string& line) {
    TraceEvent e;
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        ADD_FAILURE() << "not a JSON object: " << line;
        return e;
    }
    for (const auto& [key, value] : j.items()) {
        if (value.is_string()) e[key] = value.get<std::string>();
        else if (value.is_number_integer()) e[key] = std::to_string(value.get<int64_t>());
        else ADD_FAILURE() << "field " << key << " is neither a string nor a whole number: " << line;
    }
    if (e.count("ev") == 0) ADD_FAILURE() << "no \"ev\": " << line;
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
