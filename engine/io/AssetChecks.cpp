#include "engine/io/AssetChecks.h"

#include "engine/core/Engine.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneLoader.h"
#include "engine/io/SceneManager.h"

#include <filesystem>
#include <algorithm>
#include <map>

namespace rs::AssetChecks {
namespace {
std::map<std::string, Check>& Checks() {
    static std::map<std::string, Check> c;
    return c;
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
    namespace fs = std::filesystem;
    fs::path dir = fs::path(Assets::Root()) / "prefabs";
    if (!fs::exists(dir)) return;
    std::vector<std::string> files;
    for (auto& f : fs::recursive_directory_iterator(dir))
        if (f.is_regular_file() && f.path().extension() == ".json")
            files.push_back(fs::relative(f.path(), Assets::Root()).generic_string());
    std::sort(files.begin(), files.end());
    for (auto& rel : files) {
        try {
            Assets::Prefab(rel);
        } catch (const AssetError& ex) {
            errors.push_back(ex.what());
        }
    }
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
