/*
 * Turns the hero's state changes into animator parameters, sounds, particles and small physics
 * effects. PlayAnimation is the entry point: it runs the side effects of the requested state, then
 * writes the state's number into the integer parameter of the chosen layer. Two timed routines run
 * beside it, one shaping the jump speed and one ending the double fire rate, and their stored ids
 * let a repeated request replace the running one. Once the death state has been played, further
 * requests are ignored.
 */
#include "game/level/ManagerAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/Level.h"
#include "game/level/SoundList.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(ManagerAnimation)

void ManagerAnimation::Reflect(TypeBuilder<ManagerAnimation>& t) {
    t.Needs<Rigidbody>()
        .Required(RS_FIELD(_animator))
        .Field(RS_FIELD(_upForce))
        .Field(RS_FIELD(_dieParticles))
        .Field(RS_FIELD(_flyAnimation))
        .Field(RS_FIELD(_speedShoot))
        .Field(RS_FIELD(_audio))
        .Field(RS_FIELD(_platformRun))
        .Field(RS_FIELD(_list));
}

AudioSource* ManagerAnimation::Audio() const { return _audio.get(); }

rs::SoundList* ManagerAnimation::List() const {
    // The component's own list wins over the level's. Null comes back when neither exists, so
    // callers fall back to fixed clip names.
    if (auto* l = _list.get()) return l;
    Level* level = Level::CurrentLevel.get();
    return level ? level->SoundList.get() : nullptr;
}

void ManagerAnimation::Start() {
    _animator->SetFloat(SPEED_JUMP_MULTIPLIER, 0.2f);
    _animator->SetFloat(SPEED_SHOOT_MULTIPLIER, _2xMode ? _speedShoot * 2 : _speedShoot);
    if (AudioSource* src = _audio.get()) {
        rs::SoundList* list = List();
        std::string name = _platformRun ? (list ? list->PlatformRun : "PlatformRun") : (list ? list->HeroRun : "HeroRun");
        src->setClip(SoundList::Clip(name));
        // Only prepares the loop; the sound begins with the first Run request.
        src->setLoop(true);
    }
}

void ManagerAnimation::SetRateValue(float value) {
    _speedShoot = value;
    _animator->SetFloat(SPEED_SHOOT_MULTIPLIER, _2xMode ? _speedShoot * 2 : _speedShoot);
}

void ManagerAnimation::PlayAnimation(AnimationType type, LayerType layerType) {
    if (_palyDieAnimation) return;
    Animator* a = _animator.get();
    switch (type) {
        case AnimationType::Run:
            // The isPlaying test keeps repeated Run requests from restarting the loop.
            if (AudioSource* src = _audio.get(); src && !src->isPlaying()) src->Play();
            if (ParticleSystem* fly = _flyAnimation.get()) fly->Stop();
            break;
        case AnimationType::Jump:
            if (AudioSource* src = _audio.get()) {
                rs::SoundList* list = List();
                src->PlayOneShot(SoundList::Clip(list ? list->HeroJump : "HeroJump"));
            }
            // A second jump 0.6 s after the first must drop the old routine, or that one would
            // slow the clip after 0.4 s instead of a full second.
            if (_jumpRoutine) StopRoutine(_jumpRoutine);
            _jumpRoutine = StartRoutine(SlowJump());
            break;
        case AnimationType::GetDamage:
            transform().setEulerAngles(glm::vec3(0));
            // Returns before the animator writes, so both layers keep their current state.
            return;
        case AnimationType::Die:
            // Blocks later calls only; this one still goes on to write Die below.
            _palyDieAnimation = true;
            if (ParticleSystem* ps = _dieParticles.get()) ps->Play();
            if (AudioSource* src = _audio.get()) src->Stop();
            // Triggers waiting for "Player" (finish, pickups, enemies) no longer see the body.
            gameObject().setTag(Tag::Bullet);
            break;
        case AnimationType::GetDamageMine:
            {
                Rigidbody& rb = _rigidbody.get();
                glm::vec3 v = rb.velocity();
                // Clearing the vertical speed first makes the impulse lift the hero equally
                // whether it was falling or rising.
                rb.setVelocity({v.x, 0, v.z});
                rb.AddForce({0, _upForce, 0}, ForceMode::Impulse);
            }
            break;
        default: break;
    }
    if (!a) return;
    a->SetInteger(layerType == LayerType::MainLayer ? MAIN_LAYER_NAME : HAND_LAYER_NAME, int(type));
    // Written last so that double fire overrides whatever hand state was just set.
    if (_2xMode) a->SetInteger(HAND_LAYER_NAME, int(AnimationType::Shoot));
}

Routine ManagerAnimation::SlowJump() {
    _animator->SetFloat(SPEED_JUMP_MULTIPLIER, 0.8f);
    if (ParticleSystem* fly = _flyAnimation.get()) fly->Play();
    co_await WaitSeconds{1.0f};
    _animator->SetFloat(SPEED_JUMP_MULTIPLIER, 0.1f);
    _jumpRoutine = 0;
}

void ManagerAnimation::ShootingSpeed2XPlay(int time) {
    if (_2xMode) {
        // Time is replaced, not added: a 5 s bonus taken with 3 s left ends in 5 s, not 8.
        StopRoutine(_2xModeTimer);
    } else {
        _animator->SetFloat(SPEED_SHOOT_MULTIPLIER, _speedShoot * 2);
        _2xMode = true;
    }
    _2xModeTimer = StartRoutine(End2XMode(time));
}

Routine ManagerAnimation::End2XMode(int time) {
    co_await WaitSeconds{float(time)};
    // Reads the base rate now, so a SetRateValue made during the bonus is kept.
    _animator->SetFloat(SPEED_SHOOT_MULTIPLIER, _speedShoot);
    _2xMode = false;
    _2xModeTimer = 0;
}

}  // namespace rs
