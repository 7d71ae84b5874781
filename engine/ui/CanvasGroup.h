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
        t.Field(RS_FIELD(alpha)).Field(RS_FIELD(interactable)).Field(RS_FIELD(blocksRaycasts));
    }
};

}  // namespace rs
