#pragma once
// BossBehavior_1: the jumping boss's jump trigger. Each time the hero enters one of the boss's
// trigger zones the boss crouches into its jump and, 0.2 s later, throws itself with a fixed
// impulse; every entry is a jump of its own, even one that comes while the boss is in the air.
// Touching down on untagged ground stands it up again.
#include "engine/reflect/Needed.h"
#include "engine/reflect/Reflect.h"
#include "game/level/Triggerable.h"

namespace rs {

class EnemyAnimator;
class Rigidbody;

class BossBehavior_1 : public Triggerable {
    RS_COMPONENT(BossBehavior_1)
public:
    static constexpr float JUMP_DELAY = 0.2f;

    Ref<EnemyAnimator> _enamyAnimator;
    glm::vec3 _jumpForce{0, 8, 6};

    static void Reflect(TypeBuilder<BossBehavior_1>& t);

    int Jumps() const { return _jumps; }

    void OnTrigger(Collider& inputCollider, int triggerIndex) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Routine Jump();

    Needed<Rigidbody> _rigidbody{this};
    int _jumps = 0;
};

}  // namespace rs
