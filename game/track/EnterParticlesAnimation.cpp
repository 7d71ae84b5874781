/*
 * Enter and exit both end in PlayAt, with _inMode choosing which of the two counts. PlayAt ignores
 * anything but the player, then moves the one shared particle system and plays it.
 */
#include "game/track/EnterParticlesAnimation.h"

#include "engine/physics/Collider.h"
#include "engine/render/Particles.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(EnterParticlesAnimation)

void EnterParticlesAnimation::Reflect(TypeBuilder<EnterParticlesAnimation>& t) {
    t.Field(RS_FIELD(_particles))
        .Field(RS_FIELD(_zDelta))
        .Field(RS_FIELD(_inMode));
}

void EnterParticlesAnimation::OnTriggerEnter(Collider& other) {
    if (_inMode) PlayAt(other);
}

void EnterParticlesAnimation::OnTriggerExit(Collider& other) {
    if (!_inMode) PlayAt(other);
}

void EnterParticlesAnimation::PlayAt(Collider& other) {
    if (!other.gameObject().CompareTag(Tag::Player)) return;
    ParticleSystem* p = _particles.get();
    if (!p) return;
    glm::vec3 at = other.transform().position();
    // The height stays the particle system's own; a hero at z 10 with _zDelta 5 gives z 15.
    p->transform().setPosition({at.x, p->transform().position().y, at.z + _zDelta});
    p->Play();
}

}  // namespace rs
