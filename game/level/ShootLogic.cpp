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
    t.Field(RS_FIELD(_gun))
            .Field(RS_FIELD(_managerAniamtion))
            .Field(RS_FIELD(_heroDestroyer))
            .Field(RS_FIELD(_shootEvent));
}


void ShootLogic::Start() {
    if (auto* d = _heroDestroyer.get()) d->DieAction += [this] { _isDie = true; };
    if (auto* e = _shootEvent.get())
        _shotToken = e->Action += [this] {
            if (Gun* g = _gun.get()) g->ShootOnce();
        };
    if (Level* level = Level::CurrentLevel.get(); level && level->SoundList)
        if (Gun* g = _gun.get()) g->SetAudioClip(SoundList::Clip(level->SoundList->HeroShoot));
}

void ShootLogic::OnDestroy() {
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
    if (ManagerAnimation* m = _managerAniamtion.get()) {
        bool shoot = !_isDie && _enemyIsInZone && !_isInStopZone;
        m->PlayAnimation(shoot ? AnimationType::Shoot : AnimationType::Stay, ManagerAnimation::LayerType::HandLayer);
    }
    _enemyIsInZone = false;
}

}  // namespace rs
