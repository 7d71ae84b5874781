#pragma once
// Target: a simple stationary enemy to shoot. Counted by the level like any enemy; hero bullets
// take the hero's damage off its lives, and at zero it bursts and reports a kill.
#include "engine/reflect/Reflect.h"

namespace rs {

class ParticleSystem;

class Target : public Component {
    RS_COMPONENT(Target)
public:
    int _lifes = 3;
    bool _counted = true;                 // counted by the level and killed for the kill star (a keg is not)
    Ref<GameObject> _model;               // hidden when it dies
    Ref<GameObject> _healthFill;          // the bar above it, scaled in x by the lives left
    Ref<ParticleSystem> _hitParticles;    // sparks on every hit
    Ref<ParticleSystem> _dieParticles;    // the burst at death

    static void Reflect(TypeBuilder<Target>& t);

    int Lifes() const { return _lifes; }
    bool IsDead() const { return _dead; }
    void TakeDamage(int damage);

    void Awake() override { _maxLifes = _lifes; }
    void OnTriggerEnter(Collider& other) override;

private:
    bool _dead = false;
    int _maxLifes = 0;
};

}  // namespace rs
