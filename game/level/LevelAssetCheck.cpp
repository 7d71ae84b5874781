// `--check-assets` for what a level cannot run without: the references of its level controller
// and of every gun and enemy shooter. A load accepts an empty reference, so without this check the
// first sign of a missing one is a level that does nothing when played.
#include "engine/io/AssetChecks.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneLoader.h"
#include "engine/io/SceneManager.h"
#include "game/enemies/EnemyShooter.h"
#include "game/level/AudioSourses.h"
#include "game/level/CameraController.h"
#include "game/level/Level.h"
#include "game/level/LevelUI.h"
#include "game/level/MoverLogic.h"
#include "game/level/SoundList.h"
#include "game/level/Gun.h"

#include <fmt/format.h>

namespace rs {
namespace {

std::string PathOf(const GameObject& go) {
    std::string p = go.name();
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
}

void CheckScene(const std::string& file, const Scene& scene, std::vector<std::string>& errors) {
    auto need = [&](const GameObject& go, bool present, const char* field) {
        if (!present) errors.push_back(fmt::format("{}: {}: {} is required (empty reference)", file, PathOf(go), field));
    };
    for (const auto& owned : scene.objects()) {
        const GameObject& go = *owned;
        for (Level* l : go.GetComponents<Level>()) {
            need(go, bool(l->_ui), "Level._ui");
            need(go, bool(l->_moverLogic), "Level._moverLogic");
            need(go, bool(l->_startHero), "Level._startHero");
            need(go, bool(l->_camera), "Level._camera");
            need(go, bool(l->SoundList), "Level.SoundList");
            need(go, bool(l->AudioSourses), "Level.AudioSourses");
            bool heroes = !l->_heroes.empty();
            for (auto& h : l->_heroes) heroes = heroes && bool(h);
            need(go, heroes, "Level._heroes");
        }
        for (Gun* g : go.GetComponents<Gun>()) {
            need(go, bool(g->_bullet), "Gun._bullet");
            need(go, bool(g->_muzzlePoint), "Gun._muzzlePoint");
        }
        for (EnemyShooter* s : go.GetComponents<EnemyShooter>()) need(go, bool(s->_gun), "EnemyShooter._gun");
    }
}

void CheckLevels(std::vector<std::string>& errors) {
    SceneManager::LoadBuildList();
    for (auto& e : SceneManager::Build()) {
        try {
            Scene scratch(e.name, false);
            SceneLoader::LoadInto(scratch, JsonDoc::Load(Assets::Path(e.file), e.file));
            CheckScene(e.file, scratch, errors);
        } catch (const AssetError&) {
            // The scene check reports a file that does not load.
        }
    }
}

[[maybe_unused]] const bool registered = (AssetChecks::Register("level references", CheckLevels), true);

}  // namespace
}  // namespace rs
