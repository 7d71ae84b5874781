#pragma once
// MoverLogic: the full-screen drag surface. Turns the finger's horizontal travel since the drag
// began into RelativeXPosition, in screen pixels (0 while no drag is in progress).
#include "engine/reflect/Reflect.h"
#include "engine/ui/EventSystem.h"

namespace rs {

class MoverLogic : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    RS_COMPONENT(MoverLogic)
public:
    Ref<GameObject> _handAnimation;  // the "drag to steer" hint, shown until the first drag

    static void Reflect(TypeBuilder<MoverLogic>& t) { t.Field(RS_FIELD(_handAnimation)); }

    float RelativeXPosition() const { return _relativeXPosition; }
    // The player found another way to steer (keys, a gamepad): the hint has done its job.
    void HideHint() {
        if (GameObject* hint = _handAnimation.get(); hint && hint->activeSelf()) hint->SetActive(false);
    }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnDisable() override { _relativeXPosition = 0; }

private:
    float _startXPosition = 0;
    float _relativeXPosition = 0;
};

}  // namespace rs
