#include "engine/io/Assets.h"

#include "engine/core/AssetRoot.h"
#include "engine/core/Engine.h"
#include "engine/io/SceneLoader.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <set>

namespace rs::Assets {
namespace {
std::string& RootRef() {
    static std::string r = AssetRoot();
    return r;
}
struct Cached {
    Ref<GameObject> root;
    const Engine* engine;
};
std::map<std::string, Cached>& Cache() {
    static std::map<std::string, Cached> c;
    return c;
}
std::set<std::string>& Loading() {
    static std::set<std::string> s;
    return s;
}
}  // namespace

const std::string& Root() { return RootRef(); }
void SetRoot(std::string dir) {
    RootRef() = std::move(dir);
    ClearPrefabs();
}
std::string Path(const std::string& rel) { return (std::filesystem::path(Root()) / rel).string(); }
bool Exists(const std::string& rel) { return IsSafeRelative(rel) && std::filesystem::is_regular_file(Path(rel)); }

bool IsSafeRelative(const std::string& rel) {
    std::filesystem::path p(rel);
    if (rel.empty() || p.is_absolute()) return false;
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

GameObject& Prefab(const std::string& rel) {
    Engine& engine = Engine::Get();
    auto& cache = Cache();
    if (auto it = cache.find(rel); it != cache.end() && it->second.engine == &engine)
        if (GameObject* g = it->second.root.get()) return *g;
    if (!IsSafeRelative(rel)) throw AssetError(fmt::format("{}: prefab path must stay inside the asset folder", rel));
    if (Loading().count(rel)) throw AssetError(fmt::format("{}: prefab includes itself", rel));
    Loading().insert(rel);
    try {
        JsonDoc doc = JsonDoc::Load(Path(rel), rel);
        GameObject& go = SceneLoader::BuildPrefab(engine.prefabStore(), doc);
        Loading().erase(rel);
        cache[rel] = {Ref<GameObject>(&go), &engine};
        return go;
    } catch (...) {
        Loading().erase(rel);
        throw;
    }
}

void ClearPrefabs() { Cache().clear(); }

}  // namespace rs::Assets
