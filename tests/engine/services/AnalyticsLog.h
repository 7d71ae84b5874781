#pragma once
// What the analytics service wrote to the current data folder's log, read back by tests.
#include "engine/services/Analytics.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace rs::test {

// The log's records in order, one JSON object a line; a line that is not one is passed over.
inline std::vector<nlohmann::json> AnalyticsLog() {
    std::vector<nlohmann::json> out;
    std::ifstream in(Analytics::LogPath());
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object()) out.push_back(std::move(j));
    }
    return out;
}

// The event name of each record.
inline std::vector<std::string> AnalyticsEvents() {
    std::vector<std::string> out;
    for (const nlohmann::json& j : AnalyticsLog()) out.push_back(j.value("event", ""));
    return out;
}

}  // namespace rs::test
