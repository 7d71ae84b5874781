/*
 * Keeps two process-wide strings, the directory set explicitly and the resolved one. Get works out
 * the second on the first call after a Set or Reset, creates and checks the directory, then caches
 * it, so changes to the environment go unseen until the cache is cleared.
 */
#include "engine/services/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace rs::DataDir {
namespace {
std::string explicitDir;
std::string resolved;

std::string Resolve() {
    if (!explicitDir.empty()) return explicitDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/runstrike";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/runstrike";
    throw std::runtime_error("no data directory: neither --data-dir, XDG_DATA_HOME nor HOME is set");
}
}  // namespace

void Set(const std::string& dir) {
    explicitDir = dir;
    resolved.clear();
}

const std::string& Get() {
    if (resolved.empty()) {
        std::string dir = Resolve();
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec || !std::filesystem::is_directory(dir))
            throw std::runtime_error("cannot create data directory '" + dir + "': " + ec.message());
        // Save paths are the directory followed directly by a name that begins with '/'.
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        // Stored only once the directory exists, so a Get that throws leaves the cache empty and
        // the next call tries again.
        resolved = dir;
    }
    return resolved;
}

void Reset() {
    explicitDir.clear();
    resolved.clear();
}

std::string UseTempDir() {
    std::string base = "/tmp";
    if (const char* t = std::getenv("RS_TEST_TMP"); t && *t) base = t;
    std::filesystem::create_directories(base);
    std::string templ = base + "/rsdata-XXXXXX";
    // mkdtemp overwrites the X characters in place, so it gets a writable buffer with its own
    // terminating zero.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed under " + base);
    Set(buf.data());
    return Get();
}

}  // namespace rs::DataDir
