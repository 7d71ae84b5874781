#include "game/enemies/DroneAnimator.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/Level.h"
#include "game/level/SoundList.h"
#include "game/track/CameraShake.h"

namespace rs {
RS_REGISTER(DroneAnimator)

namespace {
constexpr float SOUND_LIFETIME = 5.0f;
constexpr float PARTICLES_LIFETIME = 3.0f;
}  // namespace

void DroneAnimator::PlayAnimation(AnimationType animation) {
    // A second solid contact in the same step must not blow it up twice.
    if (animation != AnimationType::Die || _isDie) return;
    _isDie = true;
    ParticleSystem& boom = *_boomParticles;
    boom.transform().SetParent(nullptr, true);
    if (!boom.gameObject().activeSelf()) boom.gameObject().SetActive(true);
    // Flash, smoke and sparks sit on children of the fireball.
    for (ParticleSystem* p : boom.gameObject().GetComponentsInChildren<ParticleSystem>()) p->Play();
    CameraShake::Shake(boom.transform().position());
    rs::Destroy(&boom.gameObject(), PARTICLES_LIFETIME);
    AudioSource& sound = *_sourseExplouseion;
    sound.transform().SetParent(nullptr, true);
    Level* level = Level::CurrentLevel.get();
    std::string slot = level && level->SoundList ? level->SoundList->EnemyExplosion : std::string("EnemyExplosion");
    sound.PlayOneShot(SoundList::Clip(slot));
    rs::Destroy(&sound.gameObject(), SOUND_LIFETIME);
    rs::Destroy(_destroyObj.get());
}

}  // namespace rs
