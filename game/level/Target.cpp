/*
 * Takes damage from hero bullets, shrinks the health bar and handles death exactly once. A trigger
 * contact is filtered down to a real hero bullet and passed to TakeDamage, which can also be
 * called directly. Awake records the starting lives, against which the bar is measured.
 */
#include "game/level/Target.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/PlayerData.h"
#include "game/level/AudioSourses.h"
#include "game/level/Bullet.h"
#include "game/level/Level.h"
#include "game/level/SoundList.h"
#include "game/level/Tag.h"

#include <algorithm>

namespace rs {
RS_REGISTER(Target)

void Target::Reflect(TypeBuilder<Target>& t) {
    t.Field(RS_FIELD(_lifes))
        .Field(RS_FIELD(_counted))
        .Required(RS_FIELD(_healthFill))
            .Required(RS_FIELD(_model))
            .Required(RS_FIELD(_hitParticles))
            .Required(RS_FIELD(_dieParticles));
}


void Target::OnTriggerEnter(Collider& other) {
    if (_dead || !other.gameObject().CompareTag(Tag::Bullet)) return;
    // The dead hero also carries the bullet tag; only a real hero bullet hurts.
    Bullet* b = other.gameObject().GetComponent<Bullet>();
    if (!b || b->IsEnemy()) return;
    Level* level = Level::CurrentLevel.get();
    // Without a current level a bullet takes one life.
    TakeDamage(level ? level->HeroData().DamageCount() : 1);
}

void Target::TakeDamage(int damage) {
    if (_dead) return;
    _lifes -= damage;
    _hitParticles->Play();
    if (_maxLifes > 0) {
        glm::vec3 s = _healthFill->transform().localScale();
        // With 3 lives at the start, one point of damage scales the bar to 2/3; overkill to -1 is
        // held at 0, since a negative scale would flip it.
        _healthFill->transform().setLocalScale({std::max(0.0f, float(_lifes) / float(_maxLifes)), s.y, s.z});
    }
    if (_lifes > 0) return;
    // Set before the effects and the kill report, so further hits return early and cannot count
    // the kill twice.
    _dead = true;
    gameObject().setTag(Tag::EnmeyPart);  // no longer a target for the hero's zone or bullets
    for (Collider* c : gameObject().GetComponents<Collider>()) c->setEnabled(false);
    _model->SetActive(false);
    _dieParticles->Play();
    if (Level* level = Level::CurrentLevel.get())
        if (auto* sources = level->AudioSourses.get(); sources && level->SoundList)
            if (AudioSource* src = sources->SourseMine.get())
                src->PlayOneShot(SoundList::Clip(_counted ? level->SoundList->EnemyExplosion : level->SoundList->MineExplosion));
    if (_counted) PlayerData::GetPlayerData().AddKill();
    // The delay leaves the object in place for 1.5 s, so that the burst can be seen after the
    // model is hidden.
    Destroy(&gameObject(), 1.5f);
}

}  // namespace rs
