#pragma once
// GetAnimation: on a pickup. When the hero's body touches it, it plays its sound and particles
// and is gone.
#include "engine/reflect/Reflect.h"
#include "game/level/SoundType.h"

namespace rs {

class ParticleSystem;

class GetAnimation : public Component {
    RS_COMPONENT(GetAnimation)
public:
    Ref<ParticleSystem> _particleSystem;
    SoundType _soundType = SoundType::CrystalCrash;

    static void Reflect(TypeBuilder<GetAnimation>& t);

    void PlayGetAnimation();
    void OnTriggerEnter(Collider& other) override;

private:
    bool _taken = false;
};

}  // namespace rs
