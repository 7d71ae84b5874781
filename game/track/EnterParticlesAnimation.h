#pragma once
// EnterParticlesAnimation: on a zone's trigger. Plays a particle burst just ahead of the hero
// when the hero enters the zone (or, with _inMode off, when it leaves it).
#include "engine/reflect/Reflect.h"

namespace rs {

class ParticleSystem;

class EnterParticlesAnimation : public Component {
    RS_COMPONENT(EnterParticlesAnimation)
public:
    Ref<ParticleSystem> _particles;
    float _zDelta = 0;
    bool _inMode = true;

    static void Reflect(TypeBuilder<EnterParticlesAnimation>& t);

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void PlayAt(Collider& other);
};

}  // namespace rs
