/*
 * Answers scene queries by passing them to the physics world and turning the collider ids in its
 * results into components. Ray results go through ToHit, and overlap results look up each id
 * themselves; either way an id without a component is left out or counts as no hit. Layer and
 * trigger settings are reached after PhysicsSystem::Get(), because that call is what loads the
 * stored settings.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"

namespace rs {
namespace {

// Collide and UseGlobal are the only values that can give true; UseGlobal follows the engine-wide
// setting at the moment of the query.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers());
}

// Returns false and leaves out untouched when the id has no component. The rigidbody may be null
// on success, so callers must check it separately.
bool ToHit(const phys::RaycastHit& h, RaycastHit& out) {
    Collider* c = PhysicsSystem::Get().FindCollider(h.collider);
    if (!c) return false;
    out.collider = c;
    out.rigidbody = c->attachedRigidbody();
    out.transform = &c->transform();
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
    return true;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    phys::RaycastHit h;
    // The cast keeps the mask's bits: AllLayers is -1 and becomes 0xFFFFFFFF. On a miss, hit keeps
    // whatever the caller had in it.
    if (!world().Raycast(origin, direction, maxDistance, &h, std::uint32_t(layerMask), HitTriggers(q))) return false;
    // If the collider found has no component the whole query reports a miss; nothing further along
    // the ray is tried.
    return ToHit(h, hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastEach(std::span<const glm::vec3> origins, const glm::vec3& direction,
                                             float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // One slot per origin, at the same index. With three origins of which only the second hits,
    // slots 0 and 2 keep a null collider.
    std::vector<RaycastHit> out(origins.size());
    std::vector<phys::RaycastHit> hits =
        world().RaycastEach(origins, direction, maxDistance, std::uint32_t(layerMask), HitTriggers(q));
    // Needs the world to return no more hits than there are origins, in the same order, since i
    // indexes both lists.
    for (std::size_t i = 0; i < hits.size(); ++i)
        if (hits[i].collider && !ToHit(hits[i], out[i])) out[i] = RaycastHit{};
    return out;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    for (const phys::RaycastHit& h :
         world().RaycastAll(origin, direction, maxDistance, std::uint32_t(layerMask), HitTriggers(q))) {
        RaycastHit r;
        // Skipping an unresolved hit keeps the others in the world's order, so the list stays
        // nearest first.
        if (ToHit(h, r)) out.push_back(r);
    }
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& position, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    // Ids without a component are skipped, so the result holds no null pointers.
    std::vector<Collider*> out;
    for (phys::ColliderId id : world().OverlapSphere(position, radius, std::uint32_t(layerMask), HitTriggers(q)))
        if (Collider* c = PhysicsSystem::Get().FindCollider(id)) out.push_back(c);
    return out;
}

std::vector<ColliderBounds> Physics::OverlapBounds(const glm::vec3& min, const glm::vec3& max, int layerMask,
                                                   QueryTriggerInteraction q) {
    std::vector<ColliderBounds> out;
    for (const phys::BoundsHit& h : world().OverlapBounds(min, max, std::uint32_t(layerMask), HitTriggers(q)))
        if (Collider* c = PhysicsSystem::Get().FindCollider(h.collider)) out.push_back({c, h.min, h.max, h.pose});
    return out;
}

bool Physics::RaycastCollider(const Collider& collider, const glm::vec3& origin, const glm::vec3& direction,
                              RaycastHit& hit, float maxDistance) {
    phys::RaycastHit h;
    // A zero physicsId is tested first, so a collider that has none gives false before the world
    // is asked.
    if (!collider.physicsId() || !world().RaycastCollider(collider.physicsId(), origin, direction, maxDistance, &h))
        return false;
    return ToHit(h, hit);
}

glm::vec3 Physics::gravity() { return world().gravity(); }
void Physics::setGravity(const glm::vec3& g) { world().SetGravity(g); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsSystem::Get();  // settings load first, so they do not undo this
    phys::PhysicsLayers::SetCollide(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Loads the settings before the table is read, so that the first call does not answer from the
    // state before loading.
    PhysicsSystem::Get();
    // The table holds which layers collide, the opposite of what is asked here, hence the
    // negation.
    return !phys::PhysicsLayers::Collide(a, b);
}

void Physics::Simulate(float dt) { PhysicsSystem::Get().Step(dt); }
phys::PhysicsWorld& Physics::world() { return PhysicsSystem::Get().world(); }
bool Physics::queriesHitTriggers() { return PhysicsSystem::Get()._queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool hit) { PhysicsSystem::Get()._queriesHitTriggers = hit; }

int LayerMask::NameToLayer(std::string_view name) {
    // Layer names also need the settings loaded, even when this lookup is the first use of
    // physics.
    PhysicsSystem::Get();
    return phys::PhysicsLayers::FromName(name);
}

std::string LayerMask::LayerToName(int layer) {
    PhysicsSystem::Get();
    return phys::PhysicsLayers::Name(layer);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Known names on layers 0 and 3 give 1 | 8 = 9. An unknown name yields -1 and must be skipped,
    // as a shift by a negative count is undefined. Repeated names change nothing.
    int mask = 0;
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

}  // namespace rs
