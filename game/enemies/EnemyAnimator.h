#pragma once
// EnemyAnimator: drives an enemy's state machine through the integer "MainLayer" and carries
// out its death: a ragdoll of its bones or a push of its whole body, then, 1.1 s later, the
// explosion (debris, particles, sound) and the removal of the body. Variants override
// PlayAnimation.
#include "engine/reflect/Reflect.h"
#include "game/level/AnimationType.h"

#include <string>
#include <vector>

namespace rs {

class Animator;
class AudioSource;
class ParticleSystem;
class Rigidbody;

class EnemyAnimator : public Component {
    RS_COMPONENT(EnemyAnimator)
public:
    static constexpr const char* MAIN_LAYER_NAME = "MainLayer";
    static constexpr const char* SPEED_NAME = "Speed";
    static constexpr float GET_DAMAGE_TIME = 0.3f;
    static constexpr float LATE_DIE_TIME = 1.1f;

    Ref<Animator> _animator;
    float _pushForce = 1;
    Ref<ParticleSystem> _boomParticles;
    Ref<GameObject> _destroyObj;
    Ref<AudioSource> _sourseExplouseion;
    bool _isRagdoll = false;
    std::vector<Ref<GameObject>> _bones;
    bool _withParts = false;
    std::vector<Ref<GameObject>> _parts;
    std::string _material;  // optional material name for the debris

    AnimationType CurrentAnimation = AnimationType::Stay;

    static void Reflect(TypeBuilder<EnemyAnimator>& t);

    virtual void PlayAnimation(AnimationType animation);
    void SetSpeed(float speed);
    bool IsDie() const { return _isDie; }
    Rigidbody* Body() const;

    void Start() override;

protected:
    void SetMainLayer(int value);
    // The body a whole-body death pushes; the move variant has none of its own (see there).
    virtual Rigidbody* PushBody();

    // The explosion that follows a death by LATE_DIE_TIME: debris, sound, particles, removal.
    Routine LateDie();

    Ref<Rigidbody> _rigidbody;
    bool _isDie = false;

private:
    Routine StopGetDamage();
    void RagdollDie();
    void WholeBodyDie();
    void SpawnParts();
};

}  // namespace rs
