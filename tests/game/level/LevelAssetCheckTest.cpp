// --check-assets names a level controller, gun or enemy shooter whose needed references are empty.
#include "LevelFixture.h"

#include "engine/io/AssetChecks.h"

#include <algorithm>
#include <fstream>

namespace rs::test {
namespace {

// Writes a throwaway asset tree with a build list and two scenes, points the global asset root at
// it, runs the asset checks and searches the returned messages for the expected texts. The old
// root is put back and the tree deleted before the first expectation, so a failed expectation
// leaves neither behind.
TEST(LevelAssetCheck, EmptyNeededReferencesAreNamedWithTheirSceneAndObject) {
    namespace fs = std::filesystem;
    const char* base = std::getenv("RS_TEST_TMP");
    fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) / "level-refs";
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    std::string oldRoot = Assets::Root();
    Assets::SetRoot(dir.string());
    std::ofstream(dir / "build.json") << R"({"scenes": [{"index": 0, "name": "Menu", "file": "scenes/Menu.json"},
        {"index": 1, "name": "Level 1", "file": "scenes/L1.json"}]})";
    std::ofstream(dir / "scenes/Menu.json") << R"({"objects": []})";
    std::ofstream(dir / "scenes/L1.json") << R"({"objects": [{"name": "Start"},
        {"name": "Finish", "components": [{"type": "Level", "_startHero": "Start"}]},
        {"name": "Turret", "children": [{"name": "GunMount", "components": [{"type": "Gun"}]}]}]})";
    auto errors = AssetChecks::RunAll();
    Assets::SetRoot(oldRoot);
    SceneManager::Reset();
    fs::remove_all(dir);
    auto has = [&](const std::string& t) {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(t) != std::string::npos; });
    };
    // Finish sets only _startHero, so the other references must each be reported, in the form
    // scene file, object, field.
    for (const char* field : {"Level._ui", "Level._moverLogic", "Level._camera", "Level.SoundList", "Level.AudioSourses",
                              "Level._heroes"})
        EXPECT_TRUE(has(std::string("scenes/L1.json: Finish: ") + field + " is required")) << field;
    EXPECT_FALSE(has("Level._startHero")) << "set, so not reported";
    // The gun sits on a child object, so the message gives the path from the root object down,
    // Turret/GunMount.
    EXPECT_TRUE(has("scenes/L1.json: Turret/GunMount: Gun._bullet is required"));
}

}  // namespace
}  // namespace rs::test
