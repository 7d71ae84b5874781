#pragma once
// PlaneCamera: the flight camera. It chases the aircraft from behind and above at _offset, eases
// sideways and up and down after it (so a turn reads as a turn) and never rolls with its bank.
#include "engine/reflect/Reflect.h"

namespace rs {

class PlaneCamera : public Component {
    RS_COMPONENT(PlaneCamera)
public:
    Ref<GameObject> _target;
    glm::vec3 _offset{0, 3.4f, -8.5f};
    float _smoothTime = 0.25f;

    static void Reflect(TypeBuilder<PlaneCamera>& t) {
        t.Required(RS_FIELD(_target)).Field(RS_FIELD(_offset)).Field(RS_FIELD(_smoothTime));
    }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Snap();
    glm::vec2 _speed{0};
};

}  // namespace rs
