/*
 * Fires the gun from animation clip events instead of a timer. The hero's entry subscribes a
 * handler to _shootEvent, either SingleShot directly or ShootOfQueue, which replaces itself with
 * SingleShot when the volley ends. Clip events can still arrive after a death, so both handlers
 * check _isDie before they fire.
 */
#include "game/enemies/EnemyShooter.h"

#include "engine/physics/Collider.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyDestroyer.h"
#include "game/level/AnimationEventListener.h"
#include "game/level/Level.h"
#include "game/level/SoundList.h"
#include "game/level/Tag.h"
#include "game/level/Gun.h"

namespace rs {
RS_REGISTER(EnemyShooter)

void EnemyShooter::Reflect(TypeBuilder<EnemyShooter>& t) {
    t.Required(RS_FIELD(_gun))
        .Required(RS_FIELD(_enemyDestroyer))
        .Required(RS_FIELD(_animator))
        .Required(RS_FIELD(_shootEvent))
        .Field(RS_FIELD(_queueLength));
}

void EnemyShooter::Start() {
    Ref<EnemyShooter> self(this);
    _enemyDestroyer->ActionDie += [self] {
        if (EnemyShooter* s = self.get()) s->_isDie = true;
    };
    Level* level = Level::CurrentLevel.get();
    _gun->SetAudioClip(SoundList::Clip(level && level->SoundList ? level->SoundList->EnemyShoot : "EnemyShoot"));
}

// Each token is kept in _tokens so that OnDestroy can detach the handler from the listener, which
// is a separate component.
ActionToken EnemyShooter::Subscribe(void (EnemyShooter::*handler)()) {
    Ref<EnemyShooter> self(this);
    ActionToken t = _shootEvent->Action += [self, handler] {
        if (EnemyShooter* s = self.get()) (s->*handler)();
    };
    _tokens.push_back(t);
    return t;
}

void EnemyShooter::OnTriggerEnter(Collider& other) {
    // Only the hero's solid body counts, not its trigger volumes. _isShoot keeps a later entry
    // from adding a second SingleShot, which would double the shots per event.
    if (_isShoot || !other.gameObject().CompareTag(Tag::Player) || other.isTrigger()) return;
    if (_queueLength <= 0) {
        Subscribe(&EnemyShooter::SingleShot);
        _animator->PlayAnimation(AnimationType::Shoot);
        _isShoot = true;
        return;
    }
    _animator->PlayAnimation(AnimationType::Shoot);
    _animator->PlayAnimation(AnimationType::Queue);
    _queueToken = Subscribe(&EnemyShooter::ShootOfQueue);
}

void EnemyShooter::SingleShot() {
    if (_isDie) return;
    _gun->ShootOnce();
}

void EnemyShooter::ShootOfQueue() {
    if (!_isDie)
        _gun->ShootOnce();
    // The test uses the value before the decrement. A _queueLength of 1 is seen as 1, 0 and -1 on
    // successive events, so the third shot ends the volley.
    int q = _queueLength;
    _queueLength = q - 1;
    if (q >= 0) return;
    // The volley is over: from the next clip event on, one shot per event.
    Subscribe(&EnemyShooter::SingleShot);
    _animator->PlayAnimation(AnimationType::Shoot);
    _shootEvent->Action -= _queueToken;
    _queueToken = 0;
}

void EnemyShooter::OnTrigger(Collider& inputCollider, int) {
    if (!inputCollider.gameObject().CompareTag(Tag::Player)) return;
    _animator->PlayAnimation(AnimationType::Stay);
}

void EnemyShooter::OnDestroy() {
    // The enemy's parts go down together, in no set order.
    if (AnimationEventListener* l = _shootEvent.get())
        for (ActionToken t : _tokens) l->Action -= t;
    _tokens.clear();
}

}  // namespace rs
