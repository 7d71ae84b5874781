#pragma once
// Joystick: the fixed on-screen stick. Its rectangle is the base; while a finger holds it the
// direction points from the centre to the finger, each component in −1..1, reaching length 1 at
// handleRange × the base radius. Released, it reads zero, or the keyboard/gamepad stick when
// one is held (desktop play).
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectLayout.h"

namespace rs {

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
    RS_COMPONENT(Joystick)
public:
    float handleRange = 1;
    float deadZone = 0;
    Ref<RectLayout> handle;  // moved with the finger

    static void Reflect(TypeBuilder<Joystick>& t) {
        t.Field(RS_FIELD(handleRange)).Field(RS_FIELD(deadZone)).Field(RS_FIELD(handle));
    }

    glm::vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    bool held() const { return _held; }

    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    void Track(glm::vec2 screen);
    glm::vec2 _input{0};
    bool _held = false;
};

}  // namespace rs
