/*
 * Turns trigger contacts into three flags and, on each fixed step, into the choice of the hand
 * layer's clip. No shot is fired from that choice directly: the animation listener raises its
 * Action, and the handler added in Start makes the gun shoot once. Stop spots report entry and
 * exit, while enemies and barrels must be seen again after every step.
 */
#include "game/level/ShootLogic.h"

#include "engine/physics/Collider.h"
#include "game/level/AnimationEventListener.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/Level.h"
#include "game/level/ManagerAnimation.h"
#include "game/level/SoundList.h"
#include "game/level/Tag.h"
#include "game/level/Gun.h"

namespace rs {
RS_REGISTER(ShootLogic)

void ShootLogic::Reflect(TypeBuilder<ShootLogic>& t) {
    t.Required(RS_FIELD(_gun))
            .Required(RS_FIELD(_managerAniamtion))
            .Required(RS_FIELD(_heroDestroyer))
            .Required(RS_FIELD(_shootEvent));
}


void ShootLogic::Start() {
    _heroDestroyer->DieAction += [this] { _isDie = true; };
    // The gun sits on the same hero and goes only with it, when no clip plays any more.
    _shotToken = _shootEvent->Action += [this] { _gun->ShootOnce(); };
    // Without a level or its SoundList the gun keeps the clip it already has.
    if (Level* level = Level::CurrentLevel.get(); level && level->SoundList)
        _gun->SetAudioClip(SoundList::Clip(level->SoundList->HeroShoot));
}

void ShootLogic::OnDestroy() {
    // The hero's objects go down together, in no set order.
    if (auto* e = _shootEvent.get()) e->Action -= _shotToken;
}

void ShootLogic::OnTriggerStay(Collider& other) {
    const GameObject& o = other.gameObject();
    if (o.CompareTag(Tag::Enemy) || o.CompareTag(Tag::Barrel)) _enemyIsInZone = true;
}

void ShootLogic::OnTrigger(Collider& inputCollider, int) {
    if (inputCollider.gameObject().CompareTag(Tag::StopSpot)) _isInStopZone = true;
}

void ShootLogic::TriggerExit(Collider& exitCollider, int) {
    if (exitCollider.gameObject().CompareTag(Tag::StopSpot)) _isInStopZone = false;
}

void ShootLogic::FixedUpdate() {
    // Death and a stop spot both override an enemy in the zone.
    bool shoot = !_isDie && _enemyIsInZone && !_isInStopZone;
    _managerAniamtion->PlayAnimation(shoot ? AnimationType::Shoot : AnimationType::Stay, ManagerAnimation::LayerType::HandLayer);
    // Cleared after use, so OnTriggerStay has to set it again before the next step; otherwise the
    // hands would go on shooting after the last enemy left.
    _enemyIsInZone = false;
}

}  // namespace rs
