#pragma once
// Mine: explodes when the hero or a hero bullet touches it (the hero's lives component takes its
// own damage). Keg derives from it; both share the explosion: effect, model gone, collider off,
// sound, and the object removed 5 s later.
#include "engine/core/Action.h"
#include "engine/reflect/Needed.h"
#include "engine/reflect/Reflect.h"

namespace rs {

class BoxCollider;
class ParticleSystem;

class Mine : public Component {
    RS_COMPONENT(Mine)
public:
    static constexpr float REMOVE_DELAY = 5.0f;

    Action<> CrashAction;  // raised when a keg explodes
    Ref<ParticleSystem> _boomParticle;
    Ref<GameObject> _destroyMineMash;

    static void Reflect(TypeBuilder<Mine>& t);

    virtual void BlowUp();
    bool Exploded() const { return _exploded; }

    void OnTriggerEnter(Collider& other) override;

protected:
    Needed<BoxCollider> _collider{this};
    bool _exploded = false;
};

}  // namespace rs
