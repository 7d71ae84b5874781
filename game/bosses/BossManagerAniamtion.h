#pragma once
// BossManagerAniamtion: the jumping boss's animation driver. It never shows the hurt pose, keeps
// its jump going while airborne (only a death interrupts it), plays the jump at full speed for
// the take-off and at half speed once in the air, and dies with a push of its own before the
// shared explosion. A landing stops it dead, raises dust, shakes the camera and fires the landing
// weapons (the shock wave the hero has to step out of).
#include "engine/reflect/Reflect.h"
#include "game/enemies/EnemyAnimator.h"

#include <vector>

namespace rs {

class ParticleSystem;
class Weapon;

class BossManagerAniamtion : public EnemyAnimator {
    RS_COMPONENT(BossManagerAniamtion)
public:
    static constexpr const char* SPEED_JUMP_MULTIPLIER = "SpeedJump";
    static constexpr float FAST_JUMP_TIME = 0.4f;  // seconds of take-off at full speed
    static constexpr float SLOW_JUMP_SPEED = 0.5f;
    static constexpr float DUST_LIFETIME = 4.0f;
    static constexpr float LAND_SHAKE = 1.4f;  // a landing shakes harder than a keg

    Ref<ParticleSystem> _flyAnimation;
    Ref<GameObject> _landDust;               // optional template played where it lands
    std::vector<Ref<Weapon>> _landWeapons;   // each fires once per landing

    static void Reflect(TypeBuilder<BossManagerAniamtion>& t);

    void PlayAnimation(AnimationType animation) override;
    bool IsJump() const { return _isJump; }
    int Landings() const { return _landings; }

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Routine SlowJumpAnimation();
    void Land();

    bool _isJump = false;
    int _landings = 0;
};

}  // namespace rs
