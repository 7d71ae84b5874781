#include "game/enemies/EnemyDestroyer.h"

#include "engine/physics/BoxCollider.h"
#include "game/data/PlayerData.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/level/AnimationType.h"
#include "game/level/Bullet.h"
#include "game/level/Level.h"
#include "game/level/Tag.h"

#include <exception>

namespace rs {
RS_REGISTER(EnemyDestroyer)

void EnemyDestroyer::Reflect(TypeBuilder<EnemyDestroyer>& t) {
    t.Field(RS_FIELD(_countLifes))
        .Required(RS_FIELD(_animator))
        .Field(RS_FIELD(_dieThrowPlayerEnter));
}

void EnemyDestroyer::Start() {
    Level* level = Level::CurrentLevel.get();
    _heroDamage = level ? level->HeroData().DamageCount() : 0;
    // The record is looked up at the kill: a reset of the saved state replaces the singleton.
    ActionDie += [] { PlayerData::GetPlayerData().AddKill(); };
    _startCountLifes = float(_countLifes);
}

void EnemyDestroyer::OnTriggerContact(Collider& other) {
    const GameObject& o = other.gameObject();
    if (o.tag().empty()) return;
    if (o.CompareTag(Tag::Bullet)) {
        // A failure while a hit is handled leaves the enemy as the last completed step left it.
        try {
            // The dead hero carries the bullet tag too, but no Bullet.
            const Bullet* bullet = o.GetComponent<Bullet>();
            if (!bullet || bullet->IsEnemy()) return;
            if (_countLifes < 1) return;
            _countLifes -= _heroDamage;
            ActionGetDamage.Invoke(_countLifes, _startCountLifes != 0 ? float(_countLifes) / _startCountLifes : 0.0f);
            _animator->PlayAnimation(AnimationType::GetDamage);
            if (_countLifes >= 1) return;
            Die(true);
        } catch (const std::exception&) {
        }
        return;
    }
    if (o.CompareTag(Tag::Player) && _dieThrowPlayerEnter) Die(false);
}

void EnemyDestroyer::Destroy() {
    if (_isDead) return;
    _countLifes = 0;
    ActionGetDamage.Invoke(0, 0.0f);
    _animator->PlayAnimation(AnimationType::GetDamage);
    Die(true);
}

void EnemyDestroyer::Die(bool disableCollider) {
    if (_isDead) return;
    _isDead = true;
    if (disableCollider)
        if (auto* box = gameObject().GetComponent<BoxCollider>()) box->setEnabled(false);
    _animator->PlayAnimation(AnimationType::Die);
    ActionDie.Invoke();
}

}  // namespace rs
