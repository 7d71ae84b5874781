#include "game/bosses/BossCatController.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/ManagerAnimation.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(BossCatController)

void BossCatController::Reflect(TypeBuilder<BossCatController>& t) {
    t.Field(RS_FIELD(_speed))
        .Required(RS_FIELD(_managerAnimation))
        .Field(RS_FIELD(_run));
}

void BossCatController::Start() { _rigidbody = gameObject().GetComponent<Rigidbody>(); }

void BossCatController::Update() {
    if (!_run) return;
    if (Rigidbody* rb = _rigidbody.get()) rb->setVelocity({0, rb->velocity().y, _speed});
    _managerAnimation->PlayAnimation(AnimationType::Run, ManagerAnimation::LayerType::MainLayer);
}

void BossCatController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Tag::Jump)) return;
    _run = false;
    _managerAnimation->PlayAnimation(AnimationType::Jump, ManagerAnimation::LayerType::MainLayer);
    if (Rigidbody* rb = _rigidbody.get()) rb->AddForce(JUMP_IMPULSE, ForceMode::Impulse);
}

}  // namespace rs
