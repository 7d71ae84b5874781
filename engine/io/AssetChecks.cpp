#include "engine/io/AssetChecks.h"

#include "engine/core/Engine.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneLoader.h"
#include "engine/io/SceneManager.h"

#include <filesystem>
#include <algorithm>
#include <map>
#include <set>

namespace rs::AssetChecks {
namespace {
std::map<std::string, Check>& Checks() {
    static std::map<std::string, Check> c;
    return c;
}

// Every prefab a file names, wherever it names it: an instance ("prefab": "prefabs/X.json"), a
// reference field ("@prefabs/X.json") or a plain path field ("prefabs/X.json").
void CollectPrefabs(const Json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '@') s.erase(0, 1);
        if (s.rfind("prefabs/", 0) == 0 && s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0) out.insert(s);
    } else if (j.is_structured()) {
        for (const Json& v : j) CollectPrefabs(v, out);
    }
}

std::vector<std::string> JsonFilesUnder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    fs::path dir = fs::path(Assets::Root()) / folder;
    if (!fs::exists(dir)) return files;
    for (auto& f : fs::recursive_directory_iterator(dir))
        if (f.is_regular_file() && f.path().extension() == ".json")
            files.push_back(fs::relative(f.path(), Assets::Root()).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// What a designer most often gets wrong besides a broken file: a level written but never listed
// (nothing can reach it), and a prefab left behind that no scene uses.
void CheckReachable(std::vector<std::string>& errors) {
    std::set<std::string> listed, used;
    std::vector<std::string> queue;
    for (auto& e : SceneManager::Build()) {
        listed.insert(e.file);
        queue.push_back(e.file);
    }
    for (auto& rel : JsonFilesUnder("scenes"))
        if (!listed.count(rel)) errors.push_back(rel + ": not in build.json, so nothing can reach it (list it or delete it)");
    std::set<std::string> seen(queue.begin(), queue.end());
    while (!queue.empty()) {
        std::string rel = queue.back();
        queue.pop_back();
        std::set<std::string> found;
        try {
            CollectPrefabs(JsonDoc::Load(Assets::Path(rel), rel).root(), found);
        } catch (const AssetError&) {
            continue;  // already reported by the load itself
        }
        for (auto& p : found)
            if (seen.insert(p).second) {
                used.insert(p);
                queue.push_back(p);
            }
    }
    for (auto& rel : JsonFilesUnder("prefabs"))
        if (!used.count(rel)) errors.push_back(rel + ": no scene uses this prefab (use it or delete it)");
}

// Scenes are built into a scene that is not live, so no component code runs while checking.
void CheckScenesAndPrefabs(std::vector<std::string>& errors) {
    try {
        SceneManager::LoadBuildList();
    } catch (const AssetError& e) {
        errors.push_back(e.what());
        return;
    }
    for (auto& e : SceneManager::Build()) {
        try {
            Scene scratch(e.name, false);
            SceneLoader::LoadInto(scratch, JsonDoc::Load(Assets::Path(e.file), e.file));
        } catch (const AssetError& ex) {
            errors.push_back(ex.what());
        }
    }
    for (auto& rel : JsonFilesUnder("prefabs")) {
        try {
            Assets::Prefab(rel);
        } catch (const AssetError& ex) {
            errors.push_back(ex.what());
        }
    }
    CheckReachable(errors);
}
}  // namespace

void Register(std::string name, Check check) { Checks()[std::move(name)] = std::move(check); }

std::vector<std::string> RunAll() {
    std::vector<std::string> errors;
    CheckScenesAndPrefabs(errors);
    for (auto& [name, check] : Checks()) {
        try {
            check(errors);
        } catch (const std::exception& e) {
            errors.push_back(name + ": " + e.what());
        }
    }
    return errors;
}

}  // namespace rs::AssetChecks
