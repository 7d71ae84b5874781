#include "game/track/TramplinAnimator.h"

#include "engine/render/MeshRenderer.h"

namespace rs {
RS_REGISTER(TramplinAnimator)

void TramplinAnimator::Start() {
    if (!_arrowObjects.empty()) StartRoutine(Animate());
}

void TramplinAnimator::SetMaterial(GameObject* arrow, const std::string& material) {
    if (!arrow) return;
    // An arrow may be built of several pieces.
    for (MeshRenderer* r : arrow->GetComponentsInChildren<MeshRenderer>()) r->material = material;
}

Routine TramplinAnimator::Animate() {
    while (true) {
        GameObject* current = _arrowObjects[std::size_t(_index)].get();
        SetMaterial(current, _animMaterial);
        // With one arrow the previous one is the current one: it stays lit.
        if (GameObject* prev = _previousObj.get(); prev && prev != current) SetMaterial(prev, _defMaterial);
        _previousObj = current;
        co_await WaitSeconds{_deltaTime};
        _index = (_index + 1) % int(_arrowObjects.size());
    }
}

}  // namespace rs
