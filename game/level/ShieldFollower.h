#pragma once
#include "engine/reflect/Reflect.h"

namespace rs {

// Keeps the bubble's visual on the hero.
class ShieldFollower : public Component {
    RS_COMPONENT(ShieldFollower)
public:
    Ref<GameObject> _followObj;  // the hero
    glm::vec3 _delta{0, -0.5f, 0};

    static void Reflect(TypeBuilder<ShieldFollower>& t);
    void FixedUpdate() override;
};

}  // namespace rs
