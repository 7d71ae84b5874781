// --check-assets beyond loading: a scene file the build list never names and a prefab no scene
// uses are reported; prefabs reached through other prefabs and through reference fields count.
#include "engine/core/Engine.h"
#include "engine/io/AssetChecks.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneManager.h"

#include <gtest/gtest.h>

#include "TempAssetRoot.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace rs;
namespace fs = std::filesystem;

namespace {
struct ReachAssets : test::TempAssetRoot {
    Engine engine;  // prefabs live in the engine's store
    void SetUp() override {
        TempAssetRoot::SetUp();
        Write("build.json", R"({"scenes": [{"index": 0, "name": "Menu", "file": "scenes/Menu.json"}],
            "named": [{"name": "Extra", "file": "scenes/Extra.json"}]})");
        Write("scenes/Menu.json", R"({"objects": [{"prefab": "prefabs/a/Used.json", "name": "U"}]})");
        Write("scenes/Extra.json", R"({"objects": []})");
        // Used names Inner by a reference field; Inner names Deep as a plain path.
        Write("prefabs/a/Used.json", R"({"name": "Used", "children": [{"prefab": "prefabs/a/Inner.json", "name": "I"}]})");
        Write("prefabs/a/Inner.json", R"({"name": "Inner", "children": [{"prefab": "prefabs/a/Deep.json", "name": "D"}]})");
        Write("prefabs/a/Deep.json", R"({"name": "Deep"})");
    }
    static bool Has(const std::vector<std::string>& errors, const std::string& text) {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(text) != std::string::npos; });
    }
};
}  // namespace

TEST_F(ReachAssets, ReachableFilesPass) {
    auto errors = AssetChecks::RunAll();
    EXPECT_FALSE(Has(errors, "nothing can reach it")) << (errors.empty() ? "" : errors.front());
    EXPECT_FALSE(Has(errors, "no scene uses")) << (errors.empty() ? "" : errors.front());
}

TEST_F(ReachAssets, AnUnlistedSceneAndAnUnusedPrefabAreReported) {
    Write("scenes/Level9.json", R"({"objects": [{"prefab": "prefabs/a/OnlyHere.json", "name": "O"}]})");
    Write("prefabs/a/OnlyHere.json", R"({"name": "OnlyHere"})");
    Write("prefabs/a/Orphan.json", R"({"name": "Orphan"})");
    auto errors = AssetChecks::RunAll();
    EXPECT_TRUE(Has(errors, "scenes/Level9.json: not in build.json, so nothing can reach it"));
    EXPECT_TRUE(Has(errors, "prefabs/a/Orphan.json: no scene uses this prefab"));
    // Named only by a scene nothing reaches: as good as unused.
    EXPECT_TRUE(Has(errors, "prefabs/a/OnlyHere.json: no scene uses this prefab"));
    EXPECT_FALSE(Has(errors, "prefabs/a/Deep.json"));
}

TEST_F(ReachAssets, APrefabNamedOnlyByAReferenceFieldIsUsed) {
    Write("scenes/Extra.json", R"({"objects": [{"name": "Spawner", "components": [{"type": "Nope", "template": "@prefabs/a/Ref.json"}]}]})");
    Write("prefabs/a/Ref.json", R"({"name": "Ref"})");
    auto errors = AssetChecks::RunAll();
    EXPECT_FALSE(Has(errors, "prefabs/a/Ref.json: no scene uses")) << "reached through the reference field";
    EXPECT_TRUE(Has(errors, "unknown component 'Nope'")) << "the load error is still reported";
}
