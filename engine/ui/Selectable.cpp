/*
 * Works out a widget's state from its own flag, the CanvasGroups above it, the press and the
 * current selection, and fades the graphic's tint towards that state's colour. The state is not
 * stored but computed anew in each Update, so a change in any of these shows without a
 * notification. Pointer events only set or clear _pressed and move the selection.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace rs {

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("selectedColor", &Selectable::selectedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("colorMultiplier", &Selectable::colorMultiplier)
        .Field("fadeDuration", &Selectable::fadeDuration);
}

ColorBlock Selectable::colors() const {
    return {normalColor, highlightedColor, pressedColor, selectedColor, disabledColor, colorMultiplier, fadeDuration};
}

// Leaves the shown tint alone: Update fades to the new colours, while ApplyTint jumps to them.
void Selectable::SetColors(const ColorBlock& c) {
    normalColor = c.normalColor;
    highlightedColor = c.highlightedColor;
    pressedColor = c.pressedColor;
    selectedColor = c.selectedColor;
    disabledColor = c.disabledColor;
    colorMultiplier = c.colorMultiplier;
    fadeDuration = c.fadeDuration;
}

// The walk starts at this object, so a CanvasGroup on the widget itself counts too. A disabled
// group is passed over and blocks nothing.
bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

// The order is the priority: a locked widget shows as disabled even while pressed, and a press
// hides the selection.
Selectable::State Selectable::state() const {
    if (!IsInteractable()) return State::Disabled;
    if (_pressed) return State::Pressed;
    if (EventSystem::selected() == &gameObject()) return State::Selected;
    return State::Normal;
}

// May return null when the object has no Graphic, so callers must check.
Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Selectable::Awake() { ApplyTint(); }

static glm::vec4 TintFor(const Selectable& s, Selectable::State st) {
    Color c = st == Selectable::State::Disabled      ? s.disabledColor
              : st == Selectable::State::Pressed     ? s.pressedColor
              : st == Selectable::State::Selected    ? s.selectedColor
              : st == Selectable::State::Highlighted ? s.highlightedColor
                                                     : s.normalColor;
    // The multiplier scales alpha as well: at 2, a disabled alpha of 0.5 becomes fully opaque.
    return glm::clamp(c * s.colorMultiplier, glm::vec4(0), glm::vec4(1));
}

void Selectable::ApplyTint() {
    _shownTint = TintFor(*this, state());
    _tintInitialised = true;
    if (Graphic* g = graphic()) g->_tint = _shownTint;
}

void Selectable::Update() {
    glm::vec4 want = TintFor(*this, state());
    // Menus tint while the game is paused, so the fade runs in real time.
    if (!_tintInitialised || fadeDuration <= 0) {
        _shownTint = want;
    } else {
        // Each frame closes a share of the remaining gap, so the fade slows as it nears the
        // target. With dt 0.02 and fadeDuration 0.1, k is 0.2, and a fade from 1 to 0.78 goes
        // through 0.956 and 0.921. The clamp keeps a long frame from overshooting.
        float k = std::clamp(Time::unscaledDeltaTime / fadeDuration, 0.f, 1.f);
        _shownTint += (want - _shownTint) * k;
        // The steps shrink without quite arriving, so the last thousandth is snapped.
        if (glm::all(glm::lessThan(glm::abs(want - _shownTint), glm::vec4(1e-3f)))) _shownTint = want;
    }
    _tintInitialised = true;
    if (Graphic* g = graphic()) g->_tint = _shownTint;
}

// A widget disabled in mid-press must not come back still showing as pressed.
void Selectable::OnDisable() { _pressed = false; }

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    EventSystem::SetSelected(&gameObject());
}

// Releases without asking IsInteractable, so a widget locked during a press does not stay pressed.
void Selectable::OnPointerUp(PointerEventData&) { _pressed = false; }

}  // namespace rs
