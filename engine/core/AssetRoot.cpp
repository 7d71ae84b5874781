#include "engine/core/AssetRoot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace rs {
namespace fs = std::filesystem;
namespace {

// A folder counts as an asset root when it holds the build list.
bool HoldsAssets(const fs::path& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_regular_file(dir / "build.json", ec);
}

std::string& RootRef() {
    static std::string root = [] {
        for (const auto& c : AssetRootCandidates())
            if (HoldsAssets(c)) return c;
        return std::string();
    }();
    return root;
}

}  // namespace

std::vector<std::string> AssetRootCandidates() {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) out.push_back((exe.parent_path().parent_path() / "share" / "runstrike").lexically_normal().string());
    if (const char* env = std::getenv("RS_ASSETS"); env && *env) out.emplace_back(env);
    out.emplace_back(RS_ASSET_DIR);
    return out;
}

const std::string& AssetRoot() { return RootRef(); }
void SetAssetRoot(std::string dir) { RootRef() = std::move(dir); }

}  // namespace rs
