/*
 * Sorts each trigger contact into passing on, vanishing without effects, or ending with impact
 * effects. The checks run in order, so the exceptions must stay ahead of the general ending.
 * Whichever contact ends the bullet sets _spent, and later ones return at once.
 */
#include "game/level/Bullet.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/AudioSourses.h"
#include "game/level/Level.h"
#include "game/level/SoundList.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(Bullet)

void Bullet::Reflect(TypeBuilder<Bullet>& t) {
    t.Needs<Rigidbody>()
            .Field(RS_FIELD(_finishParticles))
            .Required(RS_FIELD(_mainParticles))
            .Field(RS_FIELD(_isEnemy))
            .Field(RS_FIELD(_throwEnemy));
}


void Bullet::OnTriggerEnter(Collider& other) {
    if (_spent) return;  // already removed this frame; later contacts of the same step mean nothing
    const GameObject& o = other.gameObject();
    if (!other.isTrigger() && o.CompareTag(Tag::Untagged) && o.layer() == PASS_THROUGH_LAYER) return;
    // Tested before _throwEnemy, so an enemy's bullet ends on an enemy even with that flag set.
    if (_isEnemy && o.CompareTag(Tag::Enemy)) {
        _spent = true;
        Destroy(&gameObject());
        return;
    }
    // Barrels and enemies stop the bullet even when their collider is a trigger; a trigger with
    // another tag does not.
    bool target = o.CompareTag(Tag::Barrel) || o.CompareTag(Tag::Enemy);
    if ((other.isTrigger() || o.CompareTag(Tag::Bullet)) && !target) return;
    if (_throwEnemy && o.CompareTag(Tag::Enemy)) return;

    _spent = true;
    _mainParticles->Stop();
    if (ParticleSystem* p = _finishParticles.get()) {
        // Detached first, because a burst still parented to the bullet would be destroyed with it.
        p->transform().SetParent(nullptr, true);
        p->Play();
        Destroy(&p->gameObject(), 0.5f);
    }
    _rigidbody->setVelocity(glm::vec3(0));
    if (Level* level = Level::CurrentLevel.get())
        if (auto* sources = level->AudioSourses.get(); sources && level->SoundList)
            if (AudioSource* src = sources->SourseBullet.get()) src->PlayOneShot(SoundList::Clip(level->SoundList->BulletHit));
    Destroy(&gameObject());
}

}  // namespace rs
