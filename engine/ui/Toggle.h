#pragma once
// Toggle: an on/off switch; a tap flips it, shows or hides its checkmark and reports the new state.
#include "engine/core/Action.h"
#include "engine/ui/Selectable.h"

namespace rs {

class Toggle : public Selectable, public IPointerClickHandler {
    RS_COMPONENT(Toggle)
public:
    bool isOn = true;
    Ref<GameObject> checkmark;  // shown while on
    Action<bool> onValueChanged;

    static void Reflect(TypeBuilder<Toggle>& t) {
        t.Base<Selectable>().Field(RS_FIELD(isOn)).Field(RS_FIELD(checkmark));
    }
    void Start() override { Refresh(); }
    void Update() override;
    void OnPointerClick(PointerEventData& e) override;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

private:
    void Refresh();
};

}  // namespace rs
