#pragma once
// EnemyShooter: fires the enemy's gun in step with its animation once the hero enters the
// enemy's zone — one shot per clip event, or first a volley of _queueLength + 2 shots under the
// "queue" animation and then one per event. Death silences it.
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"
#include "game/level/Triggerable.h"

#include <vector>

namespace rs {

class AnimationEventListener;
class EnemyAnimator;
class EnemyDestroyer;
class Gun;

class EnemyShooter : public Triggerable {
    RS_COMPONENT(EnemyShooter)
public:
    Ref<Gun> _gun;
    Ref<EnemyDestroyer> _enemyDestroyer;
    Ref<EnemyAnimator> _animator;
    Ref<AnimationEventListener> _shootEvent;
    int _queueLength = 0;

    static void Reflect(TypeBuilder<EnemyShooter>& t);

    bool IsShoot() const { return _isShoot; }
    bool IsDie() const { return _isDie; }
    int QueueLength() const { return _queueLength; }

    // A separate zone reports the hero: the enemy stands (its firing stays armed).
    void OnTrigger(Collider& inputCollider, int triggerIndex) override;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnDestroy() override;

private:
    void SingleShot();
    void ShootOfQueue();
    ActionToken Subscribe(void (EnemyShooter::*handler)());

    bool _isShoot = false;
    bool _isDie = false;
    ActionToken _queueToken = 0;
    std::vector<ActionToken> _tokens;
};

}  // namespace rs
