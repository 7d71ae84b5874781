#pragma once
// BossCatController: the boss as an actor of a cut-scene. While it runs it keeps its forward
// speed and the run animation; at a marked jump place it stops running and leaps up.
#include "engine/reflect/Reflect.h"

namespace rs {

class ManagerAnimation;
class Rigidbody;

class BossCatController : public Component {
    RS_COMPONENT(BossCatController)
public:
    static constexpr glm::vec3 JUMP_IMPULSE{0, 3, 0};

    float _speed = 10;
    Ref<ManagerAnimation> _managerAnimation;
    bool _run = false;

    static void Reflect(TypeBuilder<BossCatController>& t);

    bool Running() const { return _run; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<Rigidbody> _rigidbody;
};

}  // namespace rs
