#pragma once
// Keg: an explosive barrel. The hero, a hero bullet or an enemy sets it off; it may drop an
// item, push every body in range away, kill the enemies in range and, 0.1 s later, set off the
// kegs next to it. It explodes once, so a chain runs through a cluster once, a link per 0.1 s.
#include "game/track/Mine.h"

namespace rs {

class Droper;

class Keg : public Mine {
    RS_COMPONENT(Keg)
public:
    static constexpr float CHAIN_DELAY = 0.1f;

    Ref<Droper> _droper;
    bool _isPhysicInfluence = false;
    bool _otherBlowUp = false;
    float _force = 1;
    float _range = 3;

    static void Reflect(TypeBuilder<Keg>& t);

    bool IsBlowUp() const { return _isBlowUp; }
    void BlowUp() override;

    void OnTriggerEnter(Collider& other) override;

private:
    Routine Push();

    bool _isBlowUp = false;
};

}  // namespace rs
