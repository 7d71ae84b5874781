#include "game/ui/level/GuideFinger.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectLayout.h"
#include "game/ui/level/DoubleClickController.h"
#include "game/ui/level/GuideUI.h"

namespace rs {

GuideUI* GuideFinger::Waiting(Scene& scene) {
    // The steps are in the scene from its start; look them up once.
    if (!_scanned) {
        _scanned = true;
        for (auto& go : scene.objects())
            for (GuideUI* g : go->GetComponents<GuideUI>()) _guides.emplace_back(g);
    }
    for (const Ref<GuideUI>& r : _guides)
        if (GuideUI* g = r.get(); g && g->IsWaiting()) return g;
    return nullptr;
}

bool GuideFinger::Update(Scene& scene, float unscaledDeltaTime) {
    GuideUI* guide = Waiting(scene);
    if (guide != _current.get()) {
        _current = guide;
        _looked = 0;
        _tapsLeft = -1;
    }
    if (!guide) {
        if (_down) {
            _down = false;
            Input::QueuePointer(PointerPhase::Up, _finger, {0, 0});
        }
        return false;
    }
    Button* button = guide->GuideButton();
    auto* rect = button ? button->gameObject().GetComponent<RectLayout>() : nullptr;
    if (!rect || !button->gameObject().activeInHierarchy()) return true;
    glm::vec2 at = rect->screenRect().center();
    if (_tapsLeft < 0) {
        _looked += unscaledDeltaTime;
        if (_looked < LOOK_SECONDS) return true;
        GameObject* hit = EventSystem::RaycastUi(at);
        bool twice = false;
        for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
            if (t->gameObject().GetComponent<DoubleClickController>()) twice = true;
        _tapsLeft = twice ? 2 : 1;
    }
    // One frame down, the next up: a tap the event system sees as a click.
    if (!_down) {
        if (_tapsLeft == 0) {
            // Still waiting after the taps (something was in the way): look again, then retry.
            _tapsLeft = -1;
            _looked = 0;
            return true;
        }
        Input::QueuePointer(PointerPhase::Down, _finger, at);
        _down = true;
    } else {
        Input::QueuePointer(PointerPhase::Up, _finger, at);
        _down = false;
        --_tapsLeft;
    }
    return true;
}

}  // namespace rs
