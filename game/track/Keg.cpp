/*
 * Adds a blast with reach to the mine's explosion. A touch or a neighbouring keg calls BlowUp,
 * which raises CrashAction, drops the item, starts Push if _isPhysicInfluence is set, and leaves
 * effect, sound and removal to Mine. Push gathers what is in range, acts on bodies and enemies,
 * then waits before it sets off other kegs.
 */
#include "game/track/Keg.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/data/PlayerData.h"
#include "game/enemies/EnemyDestroyer.h"
#include "game/level/Tag.h"
#include "game/track/Droper.h"

#include <algorithm>

namespace rs {
RS_REGISTER(Keg)

void Keg::Reflect(TypeBuilder<Keg>& t) {
    t.Base<Mine>()
        .Field(RS_FIELD(_droper))
        .Field(RS_FIELD(_isPhysicInfluence))
        .Field(RS_FIELD(_otherBlowUp))
        .Field(RS_FIELD(_force))
        .Field(RS_FIELD(_range));
}

void Keg::OnTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    if (o.CompareTag(Tag::Player) || o.CompareTag(Tag::Bullet) || o.CompareTag(Tag::Enemy)) BlowUp();
}

void Keg::BlowUp() {
    // Ends the chain: two kegs in range of each other would otherwise keep setting each other off.
    if (_isBlowUp) return;
    CrashAction.Invoke();
    _isBlowUp = true;
    _collider->setEnabled(false);
    if (Droper* d = _droper.get()) d->DropItem();
    if (_isPhysicInfluence) StartRoutine(Push());
    PlayerData::GetPlayerData().AddAchieveValue(AchieveType::KegBlowUp, 1);
    // Removal comes 5 s later, which leaves Push time for its 0.1 s wait.
    Mine::BlowUp();
}

Routine Keg::Push() {
    glm::vec3 centre = transform().position();
    // An object may have several colliders in range (an enemy's box and its hull): it is pushed,
    // killed or remembered once.
    std::vector<Rigidbody*> bodies;
    std::vector<EnemyDestroyer*> enemies;
    // Refs, because kegs are used after the wait and may be gone by then; the raw pointers above
    // are used before it.
    std::vector<Ref<Keg>> kegs;
    auto add = [](auto& list, auto* item) {
        if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    };
    for (Collider* c : Physics::OverlapSphere(centre, _range)) {
        GameObject& o = c->gameObject();
        Rigidbody* rb = o.GetComponent<Rigidbody>();
        if (!rb) rb = c->attachedRigidbody();
        add(bodies, rb);
        EnemyDestroyer* e = o.GetComponent<EnemyDestroyer>();
        // The collider may sit on a child, with the enemy component on the body's object.
        if (!e && rb) e = rb->gameObject().GetComponent<EnemyDestroyer>();
        add(enemies, e);
        if (Keg* k = o.GetComponent<Keg>(); k && k != this &&
                                            std::none_of(kegs.begin(), kegs.end(), [k](auto& r) { return r.get() == k; }))
            kegs.emplace_back(k);
    }
    for (Rigidbody* rb : bodies) {
        glm::vec3 u = rb->transform().position() - centre;
        u = glm::length(u) > 1e-5f ? glm::normalize(u) : glm::vec3(0, 1, 0);
        // The outward part has length 1 whatever the distance; _force scales only the lift, so 10
        // adds 2 upwards.
        rb->AddForce(u + glm::vec3(0, 0.2f * _force, 0), ForceMode::Impulse);
    }
    for (EnemyDestroyer* e : enemies) e->Destroy();
    if (!_otherBlowUp) co_return;
    co_await WaitSeconds{CHAIN_DELAY};
    for (auto& r : kegs)
        if (Keg* k = r.get(); k && k->_isPhysicInfluence) k->BlowUp();
}

}  // namespace rs
