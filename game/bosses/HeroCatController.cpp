#include "game/bosses/HeroCatController.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/ManagerAnimation.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(HeroCatController)

void HeroCatController::Reflect(TypeBuilder<HeroCatController>& t) {
    t.Field(RS_FIELD(_speed))
        .Required(RS_FIELD(_managerAnimation))
        .Field(RS_FIELD(_run))
        .Required(RS_FIELD(_runEffect));
}

void HeroCatController::Start() { _rigidbody = gameObject().GetComponent<Rigidbody>(); }

void HeroCatController::Update() {
    if (!_run) return;
    if (Rigidbody* rb = _rigidbody.get()) rb->setVelocity({0, rb->velocity().y, _speed});
    _managerAnimation->PlayAnimation(AnimationType::Run, ManagerAnimation::LayerType::MainLayer);
}

void HeroCatController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Tag::EnemyBullet)) return;
    _run = false;
    _runEffect->Stop();
}

}  // namespace rs
