#include "game/level/Laser.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/Level.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(Laser)

void Laser::Reflect(TypeBuilder<Laser>& t) {
    t.Required(RS_FIELD(_muzzlePoint))
            .Required(RS_FIELD(_backPoint))
            .Field(RS_FIELD(_distance))
            .Required(RS_FIELD(_hitModel))
            .Required(RS_FIELD(_laserLine))
            .Field(RS_FIELD(_hitGradient))
            .Field(RS_FIELD(_isActive))
            .Field(RS_FIELD(_warmUp));
}


void Laser::Start() {
    if (Level* level = Level::CurrentLevel.get()) _destroyer = level->HeroDestroyer();
    _oldColor[0] = _laserLine->startColor;
    _oldColor[1] = _laserLine->endColor;
    _hitModel->SetActive(_isActive);
}

void Laser::SetIsActive(bool on) {
    if (on && !_isActive) _warmUpLeft = _warmUp;
    _isActive = on;
    _hitModel->SetActive(on);
}

// Only the beam that was on the hero ends its contact: the hero's count is one for every beam,
// and a beam elsewhere saying "not on the hero" each step would make the one that is cost a
// life every step instead of one at once and one every 40 steps.
void Laser::LeaveHero() {
    if (!_onHero) return;
    _onHero = false;
    if (auto* d = _destroyer.get()) d->LaserDamage(false);
}

void Laser::FixedUpdate() {
    if (!_isActive) {
        LeaveHero();
        return;
    }
    glm::vec3 from = _muzzlePoint->transform().position();
    glm::vec3 dir = _backPoint->transform().position() - from;
    if (glm::length(dir) <= 0) return;
    RaycastHit hit;
    // Trigger volumes (pickups, the gate's own zone, the hero's sensors) do not stop a beam.
    if (!Physics::Raycast(from, glm::normalize(dir), hit, _distance, Physics::AllLayers, QueryTriggerInteraction::Ignore)) {
        LeaveHero();
        return;
    }
    // The hero of a continue is a new object: follow the level's current one.
    if (Level* level = Level::CurrentLevel.get()) _destroyer = level->HeroDestroyer();
    LineRenderer& line = *_laserLine;
    bool warming = _warmUpLeft > 0;
    if (warming) _warmUpLeft -= Time::fixedDeltaTime;
    bool onHero = !warming && hit.collider && hit.collider->gameObject().CompareTag(Tag::Player);
    if (onHero) {
        if (_hitGradient.size() >= 2) line.startColor = _hitGradient[0], line.endColor = _hitGradient[1];
        if (auto* d = _destroyer.get()) d->LaserDamage(true);
        _onHero = true;
    } else {
        LeaveHero();
        line.startColor = _oldColor[0], line.endColor = _oldColor[1];
    }
    line.SetPosition(0, from);
    line.SetPosition(1, hit.point);
    _hitModel->transform().setPosition(hit.point);
    _hitModel->SetActive(true);
}

}  // namespace rs
