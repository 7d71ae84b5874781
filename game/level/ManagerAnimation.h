#pragma once
// ManagerAnimation: drives the hero's two animator layers (body and hands), its running sound,
// jump trail and death effect. The fire rate is the shooting clip's speed, "SpeedShoot".
#include "engine/reflect/Needed.h"
#include "engine/reflect/Reflect.h"
#include "game/level/AnimationType.h"

namespace rs {

class Animator;
class ParticleSystem;
class AudioSource;
class SoundList;
class Rigidbody;

class ManagerAnimation : public Component {
    RS_COMPONENT(ManagerAnimation)
public:
    enum class LayerType : int { MainLayer = 0, HandLayer = 1 };

    static constexpr const char* MAIN_LAYER_NAME = "MainLayer";
    static constexpr const char* HAND_LAYER_NAME = "HandLayer";
    static constexpr const char* SPEED_JUMP_MULTIPLIER = "SpeedJump";
    static constexpr const char* SPEED_SHOOT_MULTIPLIER = "SpeedShoot";

    Ref<Animator> _animator;
    float _upForce = 4;
    Ref<ParticleSystem> _dieParticles;
    Ref<ParticleSystem> _flyAnimation;
    float _speedShoot = 1;
    Ref<AudioSource> _audio;
    bool _platformRun = false;
    Ref<rs::SoundList> _list;

    static void Reflect(TypeBuilder<ManagerAnimation>& t);

    void PlayAnimation(AnimationType type, LayerType layerType);
    void ShootingSpeed2XPlay(int time);
    // Sets the base fire rate; copied into "SpeedShoot" at once, so the order of the level's
    // start and ours does not matter.
    void SetRateValue(float value);
    AudioSource* Audio() const;
    bool Is2XMode() const { return _2xMode; }
    bool DieAnimationPlayed() const { return _palyDieAnimation; }

    void Start() override;

private:
    Routine SlowJump();
    Routine End2XMode(int time);
    rs::SoundList* List() const;

    Needed<Rigidbody> _rigidbody{this};
    bool _palyDieAnimation = false;
    bool _2xMode = false;
    RoutineId _2xModeTimer = 0;
    RoutineId _jumpRoutine = 0;
};

}  // namespace rs
