/*
 * FixedUpdate arms the effect from the current fall speed, and OnCollisionEnter spends it on a
 * burst, a sound and a camera shake. The two share _canAnimated, so the speed that counts is the
 * one sampled in the physics step, not one read at the contact.
 */
#include "game/track/FallBoom.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/Level.h"
#include "game/level/SoundList.h"
#include "game/level/Tag.h"
#include "game/track/CameraShake.h"

namespace rs {
RS_REGISTER(FallBoom)

void FallBoom::Reflect(TypeBuilder<FallBoom>& t) {
    t.Needs<Rigidbody>()
        .Required(RS_FIELD(_fallParticlesEffect))
        .Required(RS_FIELD(_audio))
        .Field(RS_FIELD(_delta));
}

void FallBoom::FixedUpdate() {
    // Down is negative: -7 arms it, -6.9 does not.
    _canAnimated = _rigidbody->velocity().y <= -MIN_FALL_SPEED;
}

void FallBoom::OnCollisionEnter(const Collision& collision) {
    if (!_canAnimated || !collision.collider || collision.collider->isTrigger()) return;
    // Hitting a tagged object leaves the fall armed for the ground below.
    if (!collision.collider->gameObject().CompareTag(Tag::Untagged)) return;
    // Cleared at once, so a second contact before the next FixedUpdate stays silent.
    _canAnimated = false;
    ++_bursts;
    glm::vec3 at = transform().position() + _delta;
    GameObject* fx = Instantiate(*_fallParticlesEffect, at, glm::quat(1, 0, 0, 0));
    if (!fx->activeSelf()) fx->SetActive(true);
    for (ParticleSystem* p : fx->GetComponentsInChildren<ParticleSystem>()) p->Play();
    rs::Destroy(fx, EFFECT_LIFETIME);
    Level* level = Level::CurrentLevel.get();
    _audio->PlayOneShot(SoundList::Clip(level && level->SoundList ? level->SoundList->HeroFall : "HeroFall"));
    CameraShake::Shake(at, 0.6f);
}

}  // namespace rs
