#include "game/ui/menu/MenuHeroModel.h"

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/io/Assets.h"
#include "engine/io/JsonDoc.h"

#include <vector>

namespace rs {

RS_REGISTER(MenuHeroModel)

void MenuHeroModel::Awake() {
    if (_prefab.empty() || !Assets::IsSafeRelative(_prefab) || !Assets::Exists(_prefab)) return;
    GameObject* prefab = nullptr;
    try {
        prefab = &Assets::Prefab(_prefab);
    } catch (const AssetError& e) {
        Log::Warn("menu hero: {}; the stand-in stays", e.what());
        return;
    }
    Transform* body = prefab->transform().Find(_bodyPath);
    if (!body) {
        Log::Warn("menu hero: no '{}' in {}; the stand-in stays", _bodyPath, _prefab);
        return;
    }
    // Where the body sits above the hero's feet (the prefab's root is at the capsule's centre).
    glm::vec3 offset = body->localPosition();
    for (Transform* t = body->parent(); t && t != &prefab->transform(); t = t->parent()) offset += t->localPosition();
    float rootHeight = 0.9f;
    offset.y += rootHeight;

    // The stand-in goes at the end of the frame; hidden now, so only the borrowed body shows.
    std::vector<GameObject*> standIn;
    for (Transform* c : transform().children()) standIn.push_back(&c->gameObject());
    for (GameObject* g : standIn) {
        g->SetActive(false);
        Destroy(g);
    }
    for (Transform* part : body->children()) {
        GameObject* copy = Instantiate(part->gameObject(), &transform());
        copy->transform().setLocalPosition(part->localPosition() + offset);
    }
}

void MenuHeroModel::Start() {
    if (_breath <= 0) return;
    Tween::Scale(transform(), transform().localScale() * glm::vec3(1 + _breath * 0.5f, 1 + _breath, 1 + _breath * 0.5f), 1.4f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
}

}  // namespace rs
