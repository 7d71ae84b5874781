#include "game/bosses/CutSceneRunner.h"

#include "engine/physics/Rigidbody.h"
#include "game/level/ManagerAnimation.h"

namespace rs {

void CutSceneRunner::Reflect(TypeBuilder<CutSceneRunner>& t) {
    t.Field("_speed", &CutSceneRunner::_speed)
        .Required("_managerAnimation", &CutSceneRunner::_managerAnimation)
        .Field("_run", &CutSceneRunner::_run);
}

void CutSceneRunner::Start() { _rigidbody = gameObject().GetComponent<Rigidbody>(); }

void CutSceneRunner::Update() {
    if (!_run) return;
    if (Rigidbody* rb = _rigidbody.get()) rb->setVelocity({0, rb->velocity().y, _speed});
    _managerAnimation->PlayAnimation(AnimationType::Run, ManagerAnimation::LayerType::MainLayer);
}

}  // namespace rs
