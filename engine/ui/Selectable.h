#pragma once
// Selectable: the base of interactive widgets. Tints its target graphic by state (normal,
// highlighted, pressed, selected, disabled) and knows whether it may be used: `interactable`
// and every CanvasGroup above it must allow it.
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace rs {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    bool operator==(const ColorBlock&) const = default;
};

inline constexpr ColorBlock kDefaultColors{};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the graphic on this object
    // The colour set, kept as plain fields so scene files can set each tint; ColorBlock holds the
    // defaults.
    Color normalColor = kDefaultColors.normalColor;
    Color highlightedColor = kDefaultColors.highlightedColor;
    Color pressedColor = kDefaultColors.pressedColor;
    Color selectedColor = kDefaultColors.selectedColor;
    Color disabledColor = kDefaultColors.disabledColor;
    float colorMultiplier = kDefaultColors.colorMultiplier;
    float fadeDuration = kDefaultColors.fadeDuration;

    ColorBlock colors() const;
    void SetColors(const ColorBlock& c);

    static void Reflect(TypeBuilder<Selectable>& t);

    bool IsInteractable() const;
    State state() const;
    Graphic* graphic() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    // Applies the state's tint at once (tests, and after a colour block is replaced).
    void ApplyTint();

    bool pressed() const { return _pressed; }

protected:
    bool _pressed = false;
    glm::vec4 _shownTint{1};
    bool _tintInitialised = false;
};

}  // namespace rs
