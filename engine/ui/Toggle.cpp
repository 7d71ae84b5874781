/*
 * Keeps the checkmark's visibility in step with isOn, refreshing on each Update so direct writes
 * to the field show too; only SetIsOn notifies, and only on a change.
 */
#include "engine/ui/Toggle.h"

namespace rs {

void Toggle::Update() {
    Selectable::Update();
    Refresh();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    Refresh();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    Refresh();
}

void Toggle::Refresh() {
    if (GameObject* c = checkmark.get(); c && c->activeSelf() != isOn) c->SetActive(isOn);
}


}  // namespace rs
