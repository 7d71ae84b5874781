/*
 * Drives the jumping boss's animation with two flags, _isJump and the inherited _isDie. A jump
 * request raises _isJump and starts the routine that later slows the animation; touching a solid
 * untagged collider lowers it and, for a living boss, runs the landing effects. Death is handled
 * ahead of the airborne check, so it gets through where other requests are dropped.
 */
#include "game/bosses/BossManagerAniamtion.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/Tag.h"
#include "game/level/Weapon.h"
#include "game/track/CameraShake.h"

namespace rs {
RS_REGISTER(BossManagerAniamtion)

void BossManagerAniamtion::Reflect(TypeBuilder<BossManagerAniamtion>& t) {
    t.Base<EnemyAnimator>()
        .Required(RS_FIELD(_flyAnimation))
        .Required(RS_FIELD(_landDust))
        .Required(RS_FIELD(_landWeapons));
}

void BossManagerAniamtion::Start() {
    // Not the base start-up: the boss has no ragdoll to prepare.
    _rigidbody = gameObject().GetComponent<Rigidbody>();
    if (Animator* a = _animator.get()) a->SetFloat(SPEED_JUMP_MULTIPLIER, 1);
    _flyAnimation->Stop();
}

void BossManagerAniamtion::OnCollisionEnter(const Collision& collision) {
    if (!collision.collider || collision.collider->isTrigger()) return;
    if (!collision.collider->gameObject().CompareTag(Tag::Untagged)) return;
    // The flag is cleared right after this test, so one leap gives one landing however many
    // contacts follow, and a contact without a leap gives none.
    if (_isJump && !_isDie) Land();
    _isJump = false;
}

void BossManagerAniamtion::Land() {
    ++_landings;
    // A heavy landing stops dead: every leap covers the same ground, however the last one ended.
    if (Rigidbody* rb = _rigidbody.get()) rb->setVelocity({0, rb->velocity().y, 0});
    glm::vec3 at = transform().position();
    GameObject* fx = Instantiate(*_landDust, at, glm::quat(1, 0, 0, 0));
    // A template kept inactive gives an inactive copy, which has to be switched on before its
    // particles can play.
    if (!fx->activeSelf()) fx->SetActive(true);
    for (ParticleSystem* p : fx->GetComponentsInChildren<ParticleSystem>()) p->Play();
    rs::Destroy(fx, DUST_LIFETIME);
    CameraShake::Shake(at, LAND_SHAKE);
    for (auto& w : _landWeapons) w->ShootOnce();
}

void BossManagerAniamtion::PlayAnimation(AnimationType animation) {
    if (animation == AnimationType::GetDamage) return;
    if (animation == AnimationType::Die) {
        // Repeats for every request: the boss's destroyer asks once, an explosion may ask again.
        if (Rigidbody* rb = _rigidbody.get()) {
            // Constraints come off before the push, as a frozen axis would not respond to it.
            rb->setConstraints(RigidbodyConstraints::FreezeNone);
            rb->AddForce({-4, -_pushForce, 3 * _pushForce}, ForceMode::Impulse);
        }
        // The run summary counts bosses beaten.
        if (!_isDie)
            if (Engine* e = Engine::Current()) e->report()["bosses_killed"] = e->report().value("bosses_killed", 0) + 1;
        // Set after the count above, so a second death request pushes the body again without
        // counting the boss twice.
        _isDie = true;
        CurrentAnimation = animation;
        SetMainLayer(int(AnimationType::Die));
        StartRoutine(LateDie());
        return;
    }
    if (_isJump) return;
    EnemyAnimator::PlayAnimation(animation);
    _flyAnimation->Stop();
    if (animation != AnimationType::Jump || _isDie) return;
    _isJump = true;
    StartRoutine(SlowJumpAnimation());
}

Routine BossManagerAniamtion::SlowJumpAnimation() {
    if (Animator* a = _animator.get()) a->SetFloat(SPEED_JUMP_MULTIPLIER, 1);
    _flyAnimation->Play();
    co_await WaitSeconds{FAST_JUMP_TIME};
    // After 0.4 s the multiplier drops from 1 to 0.5, so the rest of the jump plays at half speed;
    // the next jump starts by restoring 1.
    if (Animator* a = _animator.get()) a->SetFloat(SPEED_JUMP_MULTIPLIER, SLOW_JUMP_SPEED);
}

}  // namespace rs
