#pragma once
// EnemyDestroyer: an enemy's life counter. Hero bullets take the hero's damage value off its
// lives; at zero (or on Destroy, or when the hero runs into it) it dies: its box collider goes
// off, its animator plays the death, and ActionDie runs — whose first handler reports the kill
// to the player record. Drones and bosses derive from it.
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"
#include "game/level/LevelEnemy.h"

namespace rs {

class EnemyAnimator;

class EnemyDestroyer : public Component, public CountedEnemy {
    RS_COMPONENT(EnemyDestroyer)
public:
    Action<int, float> ActionGetDamage;  // remaining lives, remaining / starting lives
    Action<> ActionDie;

    int _countLifes = 3;
    Ref<EnemyAnimator> _animator;
    bool _dieThrowPlayerEnter = true;

    static void Reflect(TypeBuilder<EnemyDestroyer>& t);

    int CountLifes() const { return _countLifes; }
    float StartCountLifes() const { return _startCountLifes; }
    int HeroDamage() const { return _heroDamage; }
    bool IsDead() const { return _isDead; }
    // Kills the enemy at once (explosions, collapsing structures).
    void Destroy();

    bool CountsTowardsLevel() const override { return enabled(); }
    void Start() override;
    void OnTriggerEnter(Collider& other) override { OnTriggerContact(other); }

protected:
    // Drones override how a contact is classified.
    virtual void OnTriggerContact(Collider& other);
    // Collider off, death animation, ActionDie. Runs once: a second explosion or crash reaching
    // an enemy that is already dying must not count a second kill.
    void Die(bool disableCollider);

    float _startCountLifes = 0;
    int _heroDamage = 0;
    bool _isDead = false;
};

}  // namespace rs
