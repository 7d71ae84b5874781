#pragma once
// Button: runs onClick when tapped (press and release over it) while interactable.
#include "engine/core/Action.h"
#include "engine/ui/Selectable.h"

namespace rs {

class Button : public Selectable, public IPointerClickHandler {
    RS_COMPONENT(Button)
public:
    Action<> onClick;

    static void Reflect(TypeBuilder<Button>& t) { t.Base<Selectable>(); }
    void OnPointerClick(PointerEventData& e) override;
    // As a tap would: nothing when not interactable or not active.
    void Press();
};

}  // namespace rs
