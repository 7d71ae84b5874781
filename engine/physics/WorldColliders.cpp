// PhysicsWorld's collider operations. A collider on a body is part of the body's Bullet object
// (or follows it, for a trigger on a solid body); a static collider has an object of its own.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/WorldImpl.h"

#include <algorithm>

namespace rs::phys {

// Bad vectors and poses are replaced rather than refused, so the caller gets an id either way. The
// record is filled in and its shape built before it is registered; after that it either joins its
// body through RebuildBody or gets an object of its own.
ColliderId PhysicsWorld::AddCollider(const ColliderDesc& desc, bool mayWait) {
    // Anything but a static collider that may wait first puts the waiting ones in.
    Impl& m = desc.body || !mayWait ? *_m : _m.deferred();
    auto c = std::make_unique<ColliderRec>();
    c->id = m.nextCollider++;
    c->desc = desc;
    if (!CheckPose(c->desc.pose, "collider pose", c->id)) c->desc.pose = Pose{};
    if (!CheckFinite(c->desc.shape.center, "collider centre", c->id)) c->desc.shape.center = glm::vec3(0);
    if (!CheckFinite(c->desc.shape.size, "collider size", c->id)) c->desc.shape.size = glm::vec3(1);
    if (!CheckFinite(c->desc.shape.scale, "collider scale", c->id)) c->desc.shape.scale = glm::vec3(1);
    // Layers stay within 0 to 31, so 40 is stored as 31.
    c->desc.layer = std::clamp(c->desc.layer, 0, 31);
    BodyRec* b = m.body(desc.body);
    // An unknown body id is cleared, which makes the collider static for every later lookup of its
    // body.
    if (!b) c->desc.body = 0;
    m.BuildShape(*c);
    ColliderRec& ref = *c;
    m.colliderById[c->id] = c.get();
    m.colliders.emplace(c->id, std::move(c));
    if (b) {
        // Ids only grow, so appending the newest one keeps the body's list in id order, which the
        // binary search in SetColliderBody depends on.
        b->colliders.push_back(ref.id);
        m.RebuildBody(*b);
    } else {
        m.AddOwnObject(ref, nullptr, mayWait);
    }
    return ref.id;
}

// Returns the contact events that end with this collider, or none for an unknown id. They are
// gathered first, while the record can still be found by id.
std::vector<ContactEvent> PhysicsWorld::RemoveCollider(ColliderId id) {
    ColliderRec* c = _m->collider(id);
    if (!c) return {};
    auto ended = _m->EndContactsOf(id);
    _m->RemoveOwnObject(*c);
    BodyId bid = c->desc.body;
    BodyRec* b = _m->body(bid);
    if (b) std::erase(b->colliders, id);
    // Keep the record until the body no longer points at its shape.
    auto keep = std::move(_m->colliders[id]);
    _m->colliders.erase(id);
    _m->colliderById.erase(id);
    if (b) _m->RebuildBody(*b);
    return ended;
}

bool PhysicsWorld::HasCollider(ColliderId id) const { return _m->collider(id) != nullptr; }

// Setting the current state again does nothing. When switching off, contacts are ended before the
// flag changes; the flag changes before the rebuild, so the rebuild works from the new state.
std::vector<ContactEvent> PhysicsWorld::SetColliderEnabled(ColliderId id, bool on) {
    ColliderRec* c = _m->collider(id);
    if (!c || c->enabled == on) return {};
    std::vector<ContactEvent> ended;
    if (!on) ended = _m->EndContactsOf(id);
    c->enabled = on;
    if (BodyRec* b = _m->body(c->desc.body)) {
        _m->RebuildBody(*b);
    } else if (on) {
        _m->AddOwnObject(*c, nullptr);
    } else {
        _m->RemoveOwnObject(*c);
    }
    return ended;
}

bool PhysicsWorld::ColliderEnabled(ColliderId id) const {
    ColliderRec* c = _m->collider(id);
    return c && c->enabled;
}

void PhysicsWorld::SetColliderPose(ColliderId id, const Pose& p) {
    ColliderRec* c = _m->collider(id);
    if (!c || !CheckPose(p, "collider pose", id)) return;
    c->desc.pose = p;
    if (BodyRec* b = _m->body(c->desc.body)) {
        _m->RebuildBody(*b);
    } else if (c->object) {
        c->object->setWorldTransform(Bt(p));
        // With both transforms equal, no motion is interpolated from the old place to the new one.
        c->object->setInterpolationWorldTransform(c->object->getWorldTransform());
        // Refreshes the broadphase box now, so queries made before the next step look for the
        // collider at its new pose.
        _m->world.updateSingleAabb(c->object.get());
    }
}

// One non-finite value rejects the whole description, and the collider keeps its old shape.
void PhysicsWorld::SetColliderShape(ColliderId id, const ShapeDesc& s) {
    ColliderRec* c = _m->collider(id);
    if (!c || !CheckFinite(s.center, "collider centre", id) || !CheckFinite(s.size, "collider size", id) ||
        !CheckFinite(s.scale, "collider scale", id) || !CheckFinite(s.radius, "collider radius", id) ||
        !CheckFinite(s.height, "collider height", id))
        return;
    // The old shape stays alive until Bullet no longer refers to it.
    auto oldShape = std::move(c->shape);
    auto oldWrap = std::move(c->wrap);
    c->desc.shape = s;
    _m->BuildShape(*c);
    if (BodyRec* b = _m->body(c->desc.body)) {
        _m->RebuildBody(*b);
    } else if (c->enabled) {
        // Bullet holds a plain pointer to the object, so it must leave the world before it is
        // destroyed. Static colliders that were still waiting are already in the world here,
        // because each use of _m-> adds them first.
        if (c->object) _m->world.removeCollisionObject(c->object.get());
        c->object.reset();
        _m->AddOwnObject(*c, nullptr);
    }
}

std::vector<ContactEvent> PhysicsWorld::SetColliderTrigger(ColliderId id, bool trigger) {
    ColliderRec* c = _m->collider(id);
    if (!c || c->desc.isTrigger == trigger) return {};
    auto ended = _m->EndContactsOf(id);
    c->desc.isTrigger = trigger;
    if (BodyRec* b = _m->body(c->desc.body)) _m->RebuildBody(*b);
    else if (c->enabled) _m->AddOwnObject(*c, nullptr);
    return ended;
}

void PhysicsWorld::SetColliderMaterial(ColliderId id, const Material& mat) {
    ColliderRec* c = _m->collider(id);
    if (!c || !CheckFinite(mat.friction, "friction", id) || !CheckFinite(mat.bounciness, "bounciness", id)) return;
    c->desc.material = mat;
    if (c->object) {
        c->object->setFriction(mat.friction);
        c->object->setRestitution(mat.bounciness);
    }
    // A Bullet body has a single friction and restitution for all its colliders, and here they
    // follow the first compound child. With children 4 and 7, a new material on 7 is stored in its
    // record but leaves the body's values alone.
    if (BodyRec* b = _m->body(c->desc.body); b && !b->info.children.empty() && b->info.children.front() == c) {
        b->rb->setFriction(mat.friction);
        b->rb->setRestitution(mat.bounciness);
    }
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
    ColliderRec* c = _m->collider(id);
    // Clamping comes before the comparison, so asking for 40 when the layer is already 31 changes
    // nothing.
    layer = std::clamp(layer, 0, 31);
    if (!c || c->desc.layer == layer) return;
    c->desc.layer = layer;
    if (BodyRec* b = _m->body(c->desc.body)) _m->RebuildBody(*b);
    else if (c->enabled) _m->AddOwnObject(*c, nullptr);
}

// Moves a collider to another body, or makes it static when the body id is 0 or unknown. The pose
// is in the new body's frame, or in world space for a static collider.
std::vector<ContactEvent> PhysicsWorld::SetColliderBody(ColliderId id, BodyId body, const Pose& pose) {
    ColliderRec* c = _m->collider(id);
    if (!c || !CheckPose(pose, "collider pose", id)) return {};
    BodyRec* nb = _m->body(body);
    if (!nb) body = 0;
    // Staying on the same body is just a pose change, so no contacts are ended.
    if (c->desc.body == body) {
        SetColliderPose(id, pose);
        return {};
    }
    auto ended = _m->EndContactsOf(id);
    BodyRec* ob = _m->body(c->desc.body);
    _m->RemoveOwnObject(*c);
    if (ob) std::erase(ob->colliders, id);
    c->desc.body = body;
    c->desc.pose = pose;
    // The old body is rebuilt only after the collider has left its list and its record names the
    // new owner, so the rebuild no longer includes it.
    if (ob) _m->RebuildBody(*ob);
    if (nb) {
        // Inserts at the sorted position, as an older collider may join a body holding newer ones:
        // 3 going into {1, 5} gives {1, 3, 5}.
        auto it = std::lower_bound(nb->colliders.begin(), nb->colliders.end(), id);
        nb->colliders.insert(it, id);
        _m->RebuildBody(*nb);
    } else if (c->enabled) {
        _m->AddOwnObject(*c, nullptr);
    }
    return ended;
}

// Returns 0 both for a static collider and for an unknown id; HasCollider tells them apart.
BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
    ColliderRec* c = _m->collider(id);
    return c ? c->desc.body : 0;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    ColliderRec* c = _m->collider(id);
    return c && c->desc.isTrigger;
}

int PhysicsWorld::ColliderLayer(ColliderId id) const {
    ColliderRec* c = _m->collider(id);
    return c ? c->desc.layer : 0;
}

std::uint64_t PhysicsWorld::ColliderUser(ColliderId id) const {
    ColliderRec* c = _m->collider(id);
    return c ? c->desc.user : 0;
}

std::uint64_t PhysicsWorld::BodyUser(BodyId id) const {
    BodyRec* b = _m->body(id);
    return b ? b->desc.user : 0;
}

Pose PhysicsWorld::ColliderWorldPose(ColliderId id) const {
    ColliderRec* c = _m->collider(id);
    if (!c) return {};
    // An attached collider's pose is relative to its body: with an unrotated body at (10, 0, 0), a
    // local position of (0, 1, 0) gives (10, 1, 0). A static collider's pose is already in world
    // space.
    if (BodyRec* b = _m->body(c->desc.body)) return Gl(b->rb->getWorldTransform() * Bt(c->desc.pose));
    return c->desc.pose;
}

}  // namespace rs::phys
