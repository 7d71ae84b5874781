#pragma once
// Settings of the local platform stand-ins (adverts, analytics, review): one JSON file,
// <data dir>/platform.json, with a section per service, e.g.
//   {"adverts": {"fill": 1, "latency": 0.5}, "analytics": {...}, "review": {"request": "ok"}}
// A missing data dir, file or section leaves the caller's defaults as they are.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace rs::PlatformSettings {

// Hands `section` of the file to `read`. Returns false, after one log line naming the file (and
// line, for a syntax error), when the file is not valid JSON or `read` throws; the caller then
// keeps its defaults.
bool ReadSection(const std::string& section, const std::function<void(const nlohmann::json&)>& read);

}  // namespace rs::PlatformSettings
