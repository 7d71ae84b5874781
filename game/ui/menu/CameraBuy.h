#pragma once
// The menu camera: looks at the shown hero from an offset and makes the short moves between the
// start screen (far), the shop (near) and the upgrade screen (turned aside).
#include "engine/reflect/Reflect.h"

#include <glm/glm.hpp>

namespace rs {

class CameraBuy : public Component {
    RS_COMPONENT(CameraBuy)
public:
    static constexpr float MOVE_TIME = 0.5f;

    glm::vec3 _delta{0, 1.6f, -6};
    Ref<GameObject> _target;
    glm::vec3 _rotateAnimationPosition{1.2f, 0.4f, 0};
    glm::vec3 _rotateAnimationAngle{5, 9, 0};

    static void Reflect(TypeBuilder<CameraBuy>& t) {
        t.Field(RS_FIELD(_delta))
            .Required(RS_FIELD(_target))
            .Field(RS_FIELD(_rotateAnimationPosition))
            .Field(RS_FIELD(_rotateAnimationAngle));
    }

    void SetTarget(GameObject* target, bool withAnimation);
    void AnimatePositionNear();
    void AnimatePositionFar();
    void AnimateRotate();
    void AnimateRotateOut();

private:
    glm::vec3 Destination() const;
};

}  // namespace rs
