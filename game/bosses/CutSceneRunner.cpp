/*
 * While _run is set, the body's velocity is rewritten every frame: no sideways speed, _speed
 * forward, and the vertical part kept so that falling still works.
 */
#include "game/bosses/CutSceneRunner.h"

#include "engine/physics/Rigidbody.h"
#include "game/level/ManagerAnimation.h"

namespace rs {

void CutSceneRunner::Reflect(TypeBuilder<CutSceneRunner>& t) {
    t.Needs<Rigidbody>()
        .Field("_speed", &CutSceneRunner::_speed)
        .Required("_managerAnimation", &CutSceneRunner::_managerAnimation)
        .Field("_run", &CutSceneRunner::_run);
}

void CutSceneRunner::Update() {
    if (!_run) return;
    _rigidbody->setVelocity({0, _rigidbody->velocity().y, _speed});
    // Requested on every running frame, so an actor must clear _run before showing another
    // animation.
    _managerAnimation->PlayAnimation(AnimationType::Run, ManagerAnimation::LayerType::MainLayer);
}

}  // namespace rs
