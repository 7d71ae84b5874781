// --check-assets and scene loading name every empty reference a level controller, gun or enemy
// shooter cannot work without, with the file, line and column of the component or the field.
#include "LevelFixture.h"

#include "engine/io/AssetChecks.h"

#include <algorithm>
#include <fstream>

namespace rs::test {
namespace {

TEST(LevelRequired, EmptyRequiredReferencesAreNamedWithTheirFileLineAndField) {
    namespace fs = std::filesystem;
    const char* base = std::getenv("RS_TEST_TMP");
    fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) / "level-refs";
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    std::string oldRoot = Assets::Root();
    Assets::SetRoot(dir.string());
    Engine engine;  // the checks read the build list and prefabs into it
    std::ofstream(dir / "build.json") << R"({"scenes": [{"index": 0, "name": "Menu", "file": "scenes/Menu.json"},
        {"index": 1, "name": "Level 1", "file": "scenes/L1.json"}, {"index": 2, "name": "Level 2", "file": "scenes/L2.json"}]})";
    std::ofstream(dir / "scenes/Menu.json") << R"({"objects": []})";
    std::ofstream(dir / "scenes/L1.json") << R"({"objects": [{"name": "Start"},
{"name": "Finish", "components": [{"type": "Level", "_startHero": "Start", "_ui": null}]}]})";
    std::ofstream(dir / "scenes/L2.json") << R"({"objects": [
{"name": "Turret", "children": [{"name": "GunMount", "components": [{"type": "Gun"}]}]}]})";
    auto errors = AssetChecks::RunAll();
    Assets::SetRoot(oldRoot);
    fs::remove_all(dir);
    std::string all;
    for (auto& e : errors) all += e + "\n";
    auto has = [&](const std::string& t) { return all.find(t) != std::string::npos; };
    // A field the file names is shown at its key; one it leaves out, at its component.
    EXPECT_TRUE(has("scenes/L1.json:2:76: Level._ui is required\n")) << all;
    for (const char* field : {"Level._moverLogic", "Level._camera", "Level.SoundList", "Level.AudioSourses",
                              "Level._heroes"})
        EXPECT_TRUE(has(std::string("scenes/L1.json:2:35: ") + field + " is required\n")) << field << "\n" << all;
    EXPECT_FALSE(has("Level._startHero")) << "set, so not reported";
    EXPECT_TRUE(has("scenes/L2.json:2:69: Gun._bullet is required\n")) << all;
    EXPECT_TRUE(has("scenes/L2.json:2:69: Gun._muzzlePoint is required\n")) << all;
}

}  // namespace
}  // namespace rs::test
