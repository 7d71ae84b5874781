#include "game/enemies/Grenade.h"

#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/Tag.h"
#include "game/track/CameraShake.h"

namespace rs {
RS_REGISTER(Grenade)

void Grenade::Start() { StartRoutine(Fuse()); }

Routine Grenade::Fuse() {
    co_await WaitSeconds{_fuse};
    Explode(true);
    rs::Destroy(&gameObject());
}

void Grenade::OnTriggerEnter(Collider& other) {
    if (_exploded) return;
    const GameObject& o = other.gameObject();
    if (o.CompareTag(Tag::Player)) {
        // The hero's body took the hit itself; its trigger volumes (firing zone, sides) do not count.
        if (!other.isTrigger()) Explode(false);
        return;
    }
    bool ground = !other.isTrigger() && (o.CompareTag(Tag::Untagged) || o.CompareTag(Tag::Road));
    if (ground) Explode(true);
}

void Grenade::Explode(bool hurt) {
    if (_exploded) return;
    _exploded = true;
    glm::vec3 at = transform().position();
    GameObject* fx = Instantiate(*_blast, at, glm::quat(1, 0, 0, 0));
    if (!fx->activeSelf()) fx->SetActive(true);
    for (ParticleSystem* p : fx->GetComponentsInChildren<ParticleSystem>()) p->Play();
    rs::Destroy(fx, 3.0f);
    CameraShake::Shake(at, 0.5f);
    if (!hurt) return;
    GameObject* zone = GameObject::Create("GrenadeBlast");
    zone->setTag(Tag::EnemyBullet);
    zone->transform().setPosition(at);
    auto* sphere = zone->AddComponent<SphereCollider>();
    sphere->setRadius(_hurtRadius);
    sphere->setIsTrigger(true);
    _hurt = zone;
    rs::Destroy(zone, BLAST_LIFETIME);
    // The grenade itself is done; the Bullet beside it removes the object when it ends on the
    // ground, and a fused burst removes it in Fuse.
}

}  // namespace rs
