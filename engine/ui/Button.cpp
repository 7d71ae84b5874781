/*
 * Sends pointer clicks and direct Press calls through one check before onClick.
 */
#include "engine/ui/Button.h"

namespace rs {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}


}  // namespace rs
