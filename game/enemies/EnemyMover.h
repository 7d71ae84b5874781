#pragma once
// EnemyMover: a walking enemy steps sideways to stand at its logic's target x. It starts 1 s
// after the enemy first shows its shooting animation and stops for good when the enemy dies.
#include "engine/reflect/Needed.h"
#include "engine/reflect/Reflect.h"

namespace rs {

class EnemyAnimator;
class EnemyDestroyer;
class EnemyMoverLogic;
class Rigidbody;

class EnemyMover : public Component {
    RS_COMPONENT(EnemyMover)
public:
    static constexpr float NoAnimatedDistance = 0.2f;
    static constexpr float START_WALK_DELAY = 1.0f;

    Ref<EnemyMoverLogic> _moverLogic;
    Ref<EnemyAnimator> _animator;
    Ref<EnemyDestroyer> _destroyer;
    float _speed = 1;

    bool CanAnimated = false;
    bool Pause = false;

    static void Reflect(TypeBuilder<EnemyMover>& t);

    bool IsDie() const { return _isDIe; }

    void Start() override;
    void Update() override;

private:
    Routine PlayMoveAnimation();

    Needed<Rigidbody> _rigidbody{this};
    bool _isDIe = false;
};

}  // namespace rs
