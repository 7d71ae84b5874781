#pragma once
// Fades a subtree of an interface and can stop it taking input.
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace rs {

class CanvasGroup : public Component {
    RS_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    static void Reflect(TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha).Field("interactable", &CanvasGroup::interactable).Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }
};

}  // namespace rs
