#include "game/track/Mine.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/PlayerData.h"
#include "game/level/AudioSourses.h"
#include "game/level/Level.h"
#include "game/level/SoundList.h"
#include "game/level/Tag.h"
#include "game/track/CameraShake.h"

namespace rs {
RS_REGISTER(Mine)

void Mine::Reflect(TypeBuilder<Mine>& t) {
    t.Needs<BoxCollider>().Required(RS_FIELD(_boomParticle)).Required(RS_FIELD(_destroyMineMash));
}

void Mine::OnTriggerEnter(Collider& other) {
    // Two touches in one physics step (the hero and its own bullet) set off and count one mine.
    if (_exploded) return;
    const GameObject& o = other.gameObject();
    if (!o.CompareTag(Tag::Player) && !o.CompareTag(Tag::Bullet)) return;
    PlayerData::GetPlayerData().AddAchieveValue(AchieveType::MinesBlowUp, 1);
    BlowUp();
}

void Mine::BlowUp() {
    _exploded = true;
    // Once only (a keg checks too), so the mesh is still there to remove.
    GameObject& fx = _boomParticle->gameObject();
    if (!fx.activeSelf()) fx.SetActive(true);
    for (ParticleSystem* each : fx.GetComponentsInChildren<ParticleSystem>()) each->Play();
    rs::Destroy(_destroyMineMash.get());
    _collider->setEnabled(false);
    if (Level* level = Level::CurrentLevel.get())
        if (auto* sources = level->AudioSourses.get(); sources && level->SoundList)
            if (AudioSource* src = sources->SourseMine.get()) src->PlayOneShot(SoundList::Clip(level->SoundList->MineExplosion));
    CameraShake::Shake(transform().position());
    rs::Destroy(&gameObject(), REMOVE_DELAY);
}

}  // namespace rs
