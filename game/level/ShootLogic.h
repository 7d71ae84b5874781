#pragma once
// ShootLogic: on the hero's firing zone. Each physics step the hands shoot when an enemy or a
// keg stayed in the zone since the last step, unless the hero is dead or at a stop spot.
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"
#include "game/level/Triggerable.h"

namespace rs {

class Gun;
class ManagerAnimation;
class HeroDestroyer;
class AnimationEventListener;

class ShootLogic : public Triggerable {
    RS_COMPONENT(ShootLogic)
public:
    Ref<Gun> _gun;
    Ref<ManagerAnimation> _managerAniamtion;
    Ref<HeroDestroyer> _heroDestroyer;
    Ref<AnimationEventListener> _shootEvent;

    static void Reflect(TypeBuilder<ShootLogic>& t);

    void OnTrigger(Collider& inputCollider, int triggerIndex) override;
    void TriggerExit(Collider& exitCollider, int triggerIndex) override;

    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnTriggerStay(Collider& other) override;

    bool EnemyIsInZone() const { return _enemyIsInZone; }

private:
    bool _enemyIsInZone = false;
    bool _isDie = false;
    bool _isInStopZone = false;
    ActionToken _shotToken = 0;
};

}  // namespace rs
