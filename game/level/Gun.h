/*
 * Declares a weapon with single and repeating fire, where ShootWait only switches the repeat on or
 * off and the physics step does the firing.
 */
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "game/level/Weapon.h"

namespace rs {

class AudioSource;
class ParticleSystem;

// Gun: fires copies of its bullet template from the back point towards the muzzle point.
class Gun : public Weapon {
    RS_COMPONENT(Gun)
public:
    Ref<GameObject> _bullet;
    Ref<ParticleSystem> _muzzleFlash;
    // Seconds waited after each automatic shot, so a larger value fires more slowly.
    float _rateFire = 0.5f;
    float _bulletVelocity = 40;
    float _bulletLifeTime = 1.5f;
    Ref<GameObject> _muzzlePoint;
    Ref<GameObject> _backPoint;
    Ref<AudioSource> _audio;
    bool _ignoreZAxis = false;
    bool isActive = false;
    // True from the start of an automatic cycle until its wait ends; ShootOnce ignores it.
    bool isShoot = false;

    static void Reflect(TypeBuilder<Gun>& t);

    void ShootWait(bool shoot) override { isActive = shoot; }
    void ShootOnce() override;
    void SetAudioClip(AudioClipPtr clip);

    void FixedUpdate() override;

private:
    GameObject* Spawn(glm::vec3& direction);
    Routine AutoCycle();
};

}  // namespace rs
