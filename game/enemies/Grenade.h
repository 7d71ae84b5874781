#pragma once
// Grenade: what a thrown grenade does on impact. The object is also an enemy Bullet (tagged
// "EnemyBullet", thrown, so it passes through enemies): a direct hit on the hero costs a life
// through the hero's own rule. Landing anywhere else it bursts: the blast effect, and for a
// moment a trigger sphere tagged "EnemyBullet" that hurts a hero standing inside it. A grenade
// that never lands bursts when its fuse runs out.
#include "engine/reflect/Reflect.h"

namespace rs {

class Grenade : public Component {
    RS_COMPONENT(Grenade)
public:
    static constexpr float BLAST_LIFETIME = 0.15f;

    Ref<GameObject> _blast;    // template of the burst effect (particles, sound)
    float _hurtRadius = 1.6f;
    float _fuse = 3.0f;

    static void Reflect(TypeBuilder<Grenade>& t) {
        t.Required(RS_FIELD(_blast)).Field(RS_FIELD(_hurtRadius)).Field(RS_FIELD(_fuse));
    }

    bool Exploded() const { return _exploded; }
    // The hurt volume of the burst, while it lasts.
    GameObject* HurtZone() const { return _hurt.get(); }
    void Explode(bool hurt);

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Routine Fuse();

    bool _exploded = false;
    Ref<GameObject> _hurt;
};

}  // namespace rs
