/*
 * Reads and parses the settings file afresh on each call and hands one named section to a
 * callback, with parse and callback exceptions ending as log lines.
 */
#include "engine/services/PlatformSettings.h"

#include "engine/core/Log.h"
#include "engine/services/DataDir.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace rs::PlatformSettings {

bool ReadSection(const std::string& section, const std::function<void(const nlohmann::json&)>& read) {
    std::string path;
    try {
        path = DataDir::Get() + "/platform.json";
    } catch (const std::exception& e) {
        Log::Warn("{}: no data dir ({}); default settings", section, e.what());
        return true;
    }
    std::ifstream f(path);
    if (!f) return true;
    std::stringstream ss;
    ss << f.rdbuf();
    std::string text = ss.str();
    try {
        auto j = nlohmann::json::parse(text);
        // A root that is not an object counts as a missing section, so it still returns true.
        if (j.is_object() && j.contains(section)) read(j.at(section));
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        auto line = 1 + std::count(text.begin(), text.begin() + long(std::min(e.byte, text.size())), '\n');
        Log::Error("{}:{}: not valid JSON ({}); default {} settings", path, line, e.what(), section);
    } catch (const std::exception& e) {
        Log::Error("{}: \"{}\": {}; default {} settings", path, section, e.what(), section);
    }
    return false;
}

}  // namespace rs::PlatformSettings
