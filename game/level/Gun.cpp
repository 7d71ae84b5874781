/*
 * Fires bullets in two ways: one at once through ShootOnce, or repeatedly from FixedUpdate while
 * isActive is set. Both use Spawn for the copy and its direction, then set speed and lifetime. The
 * repeating path uses isShoot as a latch, so one cycle runs at a time.
 */
#include "game/level/Gun.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

#include <glm/gtc/quaternion.hpp>

namespace rs {
RS_REGISTER(Gun)

void Gun::Reflect(TypeBuilder<Gun>& t) {
    t.Required(RS_FIELD(_bullet))
        .Field(RS_FIELD(_muzzleFlash))
        .Field(RS_FIELD(_rateFire))
        .Field(RS_FIELD(_bulletVelocity))
        .Field(RS_FIELD(_bulletLifeTime))
        .Required(RS_FIELD(_muzzlePoint))
        .Required(RS_FIELD(_backPoint))
        .Field(RS_FIELD(_audio))
        .Field(RS_FIELD(_ignoreZAxis))
        .Field(RS_FIELD(isActive));
}

void Gun::SetAudioClip(AudioClipPtr clip) {
    if (AudioSource* a = _audio.get()) a->setClip(std::move(clip));
}

// Hands back the unnormalized vector from back point to muzzle in d; callers check its length,
// since normalizing zero would give NaN.
GameObject* Gun::Spawn(glm::vec3& d) {
    glm::vec3 back = _backPoint->transform().position();
    d = _muzzlePoint->transform().position() - back;
    // A copy of a template that sits inactive in the scene or the prefab store must fly.
    GameObject* b = Instantiate(*_bullet, back, transform().rotation());
    if (!b->activeSelf()) b->SetActive(true);
    return b;
}

void Gun::ShootOnce() {
    if (AudioSource* a = _audio.get()) a->Play();
    if (ParticleSystem* f = _muzzleFlash.get()) f->Play();
    glm::vec3 d(0);
    GameObject* b = Spawn(d);
    if (_ignoreZAxis) {
        b->transform().setEulerAngles(d);
        // Flattens the shot: (0, 3, 4) becomes (0, 0, 4), and at speed 40 the velocity is (0, 0,
        // 40).
        d.y = 0;
    }
    if (glm::length(d) > 0)
        if (auto* rb = b->GetComponent<Rigidbody>()) rb->setVelocity(glm::normalize(d) * _bulletVelocity);
    Destroy(b, _bulletLifeTime);
}

void Gun::FixedUpdate() {
    if (isActive && !isShoot) {
        isShoot = true;
        StartRoutine(AutoCycle());
    }
}

Routine Gun::AutoCycle() {
    if (ParticleSystem* f = _muzzleFlash.get()) f->Play();
    glm::vec3 d(0);
    GameObject* b = Spawn(d);
    if (glm::length(d) > 0)
        if (auto* rb = b->GetComponent<Rigidbody>()) rb->setVelocity(glm::normalize(d) * _bulletVelocity);
    Destroy(b, _bulletLifeTime);
    // Clearing isActive during this wait doesn't cancel it; it only keeps FixedUpdate from
    // starting another cycle.
    co_await WaitSeconds{_rateFire};
    isShoot = false;
}

}  // namespace rs
