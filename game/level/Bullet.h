#pragma once
// Bullet: a projectile. It ends on what it hits (with its impact effect and sound) and passes
// through pickups, other bullets and plain scenery on layer 3. Damage is the target's business.
#include "engine/reflect/Needed.h"
#include "engine/reflect/Reflect.h"

namespace rs {

class ParticleSystem;
class Rigidbody;

class Bullet : public Component {
    RS_COMPONENT(Bullet)
public:
    static constexpr int PASS_THROUGH_LAYER = 3;

    Ref<ParticleSystem> _finishParticles;
    Ref<ParticleSystem> _mainParticles;
    bool _isEnemy = false;
    bool _throwEnemy = false;

    static void Reflect(TypeBuilder<Bullet>& t);

    bool IsEnemy() const { return _isEnemy; }
    void OnTriggerEnter(Collider& other) override;

private:
    Needed<Rigidbody> _rigidbody{this};
    bool _spent = false;
};

}  // namespace rs
