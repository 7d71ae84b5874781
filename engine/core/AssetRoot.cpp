/*
 * Finds the folder holding build.json. The first AssetRoot or SetAssetRoot call makes RootRef try
 * the candidates in order and keep the first match, or an empty string; later calls share that one
 * string, and SetAssetRoot replaces it.
 */
#include "engine/core/AssetRoot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace rs {
namespace fs = std::filesystem;
namespace {

// A folder counts as an asset root when it holds the build list.
bool HoldsAssets(const fs::path& dir) {
    // With an error code, a missing or unreadable path reads as false instead of throwing.
    std::error_code ec;
    return !dir.empty() && fs::is_regular_file(dir / "build.json", ec);
}

fs::path Executable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

// True when `path` lies inside `dir` (both absolute).
[[maybe_unused]] bool Inside(const fs::path& path, const fs::path& dir) {
    // Compares whole path parts, so /a/bc is not taken to be inside /a/b.
    auto rel = path.lexically_normal().lexically_relative(dir.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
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
    const fs::path exe = Executable();
    // An executable in /opt/game/bin leads to a folder under /opt/game/share, which is tried
    // before RS_ASSETS.
    if (!exe.empty()) out.push_back((exe.parent_path().parent_path() / "share" / "runstrike").lexically_normal().string());
    if (const char* env = std::getenv("RS_ASSETS"); env && *env) out.emplace_back(env);
#if defined(RS_ASSET_DIR) && defined(RS_BUILD_DIR)
    // Keeps an executable copied out of the build tree from using the asset folder fixed at build
    // time.
    if (!exe.empty() && Inside(exe, RS_BUILD_DIR)) out.emplace_back(RS_ASSET_DIR);
#endif
    return out;
}

std::string AssetRootProblem() {
    std::string msg = "no asset folder found (a folder holding build.json); tried:";
    for (const auto& c : AssetRootCandidates()) msg += "\n  " + c;
    msg += "\nSet RS_ASSETS to the folder that holds build.json, or reinstall the game.";
    return msg;
}

const std::string& AssetRoot() { return RootRef(); }
void SetAssetRoot(std::string dir) { RootRef() = std::move(dir); }

}  // namespace rs
