/*
 * Turns animation requests into values of the animator's integer parameter and runs the death
 * sequence. PlayAnimation is the entry point: a flinch starts a timed return to the shooting
 * layer, while a death releases or pushes the body at once and leaves the explosion to LateDie.
 * _isDie ties these together, since it blocks further requests and tells a pending flinch not to
 * overwrite the death pose. Start has to run before a ragdoll death, because RagdollDie undoes
 * what Start did to the bones.
 */
#include "game/enemies/EnemyAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/Level.h"
#include "game/level/SoundList.h"
#include "game/track/CameraShake.h"

namespace rs {
RS_REGISTER(EnemyAnimator)

namespace {
constexpr float DESTROY_BODY_DELAY = 0.1f;
constexpr float SOUND_LIFETIME = 5.0f;
constexpr float PARTICLES_LIFETIME = 3.0f;
constexpr float PARTS_LIFETIME = 7.0f;
}  // namespace

void EnemyAnimator::Reflect(TypeBuilder<EnemyAnimator>& t) {
    t.Field(RS_FIELD(_animator))
        .Field(RS_FIELD(_pushForce))
        .Required(RS_FIELD(_boomParticles))
        .Required(RS_FIELD(_destroyObj))
        .Required(RS_FIELD(_sourseExplouseion))
        .Field(RS_FIELD(_isRagdoll))
        .Field(RS_FIELD(_bones))
        .Field(RS_FIELD(_withParts))
        .Field(RS_FIELD(_parts))
        .Field(RS_FIELD(_material));
}

Rigidbody* EnemyAnimator::Body() const { return _rigidbody.get(); }
Rigidbody* EnemyAnimator::PushBody() { return _rigidbody.get(); }

void EnemyAnimator::Start() {
    _rigidbody = gameObject().GetComponent<Rigidbody>();
    if (!_isRagdoll) return;
    // Bones ride the animation until the death lets them go; their joints are made only then, so
    // a living enemy costs the solver nothing.
    for (auto& r : _bones) {
        GameObject* bone = r.get();
        if (!bone) continue;
        if (auto* box = bone->GetComponent<BoxCollider>()) box->setEnabled(false);
        if (auto* rb = bone->GetComponent<Rigidbody>()) rb->setIsKinematic(true);
        for (Joint* j : bone->GetComponents<Joint>()) j->setEnabled(false);
    }
}

// The animator is optional: without one, layer and speed changes are dropped, but the death
// sequence still runs.
void EnemyAnimator::SetMainLayer(int value) {
    if (Animator* a = _animator.get()) a->SetInteger(MAIN_LAYER_NAME, value);
}

void EnemyAnimator::SetSpeed(float speed) {
    if (Animator* a = _animator.get()) a->SetFloat(SPEED_NAME, speed);
}

void EnemyAnimator::PlayAnimation(AnimationType animation) {
    // A second death request stops here, so the body is not pushed again and no second LateDie
    // starts.
    if (_isDie) return;
    CurrentAnimation = animation;
    if (animation == AnimationType::GetDamage) {
        SetMainLayer(int(AnimationType::GetDamage));
        StartRoutine(StopGetDamage());
        return;
    }
    if (animation != AnimationType::Die) {
        SetMainLayer(int(animation));
        return;
    }
    if (_isRagdoll) RagdollDie();
    else WholeBodyDie();
    _isDie = true;
    SetMainLayer(int(AnimationType::Die));
    StartRoutine(LateDie());
}

Routine EnemyAnimator::StopGetDamage() {
    co_await WaitSeconds{GET_DAMAGE_TIME};
    // A body that died meanwhile keeps its death pose instead of going back to aiming.
    if (_isDie) co_return;
    // This writes the layer directly, so CurrentAnimation still reads GetDamage until the next
    // request.
    SetMainLayer(int(AnimationType::Shoot));
}

// The animator goes off first so that it no longer poses the bones, and the enemy's own box goes
// off so that it does not collide with them. The bodies are collected and pushed in a second pass,
// once each bone is dynamic and its joints are on.
void EnemyAnimator::RagdollDie() {
    if (Animator* a = _animator.get()) a->setEnabled(false);
    if (auto* box = gameObject().GetComponent<BoxCollider>()) box->setEnabled(false);
    std::vector<Rigidbody*> bodies;
    for (auto& r : _bones) {
        GameObject* bone = r.get();
        if (!bone) continue;
        if (auto* box = bone->GetComponent<BoxCollider>()) box->setEnabled(true);
        if (auto* rb = bone->GetComponent<Rigidbody>()) {
            rb->setIsKinematic(false);
            bodies.push_back(rb);
        }
        for (Joint* j : bone->GetComponents<Joint>()) j->setEnabled(true);
    }
    // One draw for all bones, so the body flies off as one piece.
    float r = float(Random::Range(-6, 6));
    // With _pushForce 2 and a draw of -4 the impulse is (-8, 14, 30). The offsets outweigh the
    // lowest draw, so a positive force sends the body up and towards +z.
    for (Rigidbody* rb : bodies) rb->AddForce(_pushForce * glm::vec3(r, r + 11, r + 19), ForceMode::Impulse);
}

void EnemyAnimator::WholeBodyDie() {
    Rigidbody* rb = PushBody();
    // Without a body there is no push, but the rest of the death goes on.
    if (!rb) return;
    // Constraints are lifted before the push so that the body can tumble freely.
    rb->setConstraints(RigidbodyConstraints::FreezeNone);
    int f = int(_pushForce);
    float a = float(Random::Range(-f, f));
    // A force of 5 gives an impulse of (a, 5, -15) with a between -5 and 4, mostly towards -z.
    rb->AddForce({a, _pushForce, -3 * _pushForce}, ForceMode::Impulse);
}

Routine EnemyAnimator::LateDie() {
    co_await WaitSeconds{LATE_DIE_TIME};
    if (_withParts) SpawnParts();
    // The fireball and the sound start under this object and the body is it or holds it, so all
    // three are there: a repeated death request (a boss's) ends here before the body goes.
    ParticleSystem& boom = *_boomParticles;
    AudioSource& sound = *_sourseExplouseion;
    // Both outlive the body they sat on.
    boom.transform().SetParent(nullptr, true);
    sound.transform().SetParent(nullptr, true);
    // The body lingers for DESTROY_BODY_DELAY, so it goes about 1.2 s after the death, when the
    // fireball is already playing.
    rs::Destroy(_destroyObj.get(), DESTROY_BODY_DELAY);
    Level* level = Level::CurrentLevel.get();
    std::string slot = level && level->SoundList ? level->SoundList->EnemyExplosion : std::string("EnemyExplosion");
    sound.PlayOneShot(SoundList::Clip(slot));
    rs::Destroy(&sound.gameObject(), SOUND_LIFETIME);
    if (!boom.gameObject().activeSelf()) boom.gameObject().SetActive(true);
    // Flash, smoke and sparks sit on children of the fireball.
    for (ParticleSystem* p : boom.gameObject().GetComponentsInChildren<ParticleSystem>()) p->Play();
    CameraShake::Shake(boom.transform().position());
    rs::Destroy(&boom.gameObject(), PARTICLES_LIFETIME);
}

void EnemyAnimator::SpawnParts() {
    glm::vec3 origin = transform().position();
    // Released bones move apart from this object, so the first bone tells better where the body
    // lies by now.
    if (!_bones.empty())
        if (GameObject* first = _bones.front().get()) origin = first->transform().position();
    origin += glm::vec3(0, 1, 0);
    // The spread grows with the index: the first part draws b from -25 to 24, the next from -26 to
    // 25. Values from -2 to 2 become 3, so each part gets some sideways push. For b = 12 and c =
    // 1, d is 1.2 and the impulse is (1.2, 2.1, 1).
    int i = 0;
    for (auto& r : _parts) {
        GameObject* tpl = r.get();
        int b = Random::Range(-25 - i, 25 + i);
        ++i;
        if (b >= -2 && b <= 2) b = 3;
        float d = float(b) / 10.0f;
        float c = float(Random::Range(1, i + 1));
        // The check follows the draws, so an empty slot still widens the spread for the parts
        // after it.
        if (!tpl) continue;
        // The four drawn numbers do not form a unit quaternion, hence the normalize.
        glm::quat rot = glm::normalize(glm::quat(c, d, d, c));  // w, x, y, z
        GameObject* part = Instantiate(*tpl, origin, rot);
        if (!part->activeSelf()) part->SetActive(true);
        if (!_material.empty() && part->transform().childCount() > 0)
            if (auto* mr = part->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()) mr->material = _material;
        part->transform().SetParent(nullptr, true);
        if (auto* rb = part->GetComponent<Rigidbody>()) rb->AddForce({d, (d + 3) / 2, (c + 1) / 2}, ForceMode::Impulse);
        rs::Destroy(part, PARTS_LIFETIME);
    }
}

}  // namespace rs
